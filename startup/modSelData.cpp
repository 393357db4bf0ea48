#include "startup/modSelData.h"

#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

void SelData(QWidget *field)
{
    if (!field || !Settings().SelectData())
        return;
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(field))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

namespace {
class SelDataOnFocus : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            auto *field = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, field, [field] { SelData(field); });
        }
        return false;
    }
};
}

void InstallSelData(QWidget *field)
{
    static SelDataOnFocus filter;
    field->installEventFilter(&filter);
}
