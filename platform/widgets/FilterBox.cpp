#include "platform/widgets/FilterBox.h"

#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/MenuIcons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

QComboBox *AddFilterBox(FormBuilder &form, const QString &name, int left, int top, int width,
                        const QString &toolTip, QWidget *parent)
{
    auto *box = form.add<QComboBox>(name, left, top, width, 315, QString(), toolTip, parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A completion taken with Enter would report `activated` as if the user had picked it.
    box->setCompleter(nullptr);
    return box;
}

QToolButton *AddClearFilterButton(FormBuilder &form, const QString &name, int left, int top,
                                  const QString &toolTip, QWidget *parent)
{
    auto *button = form.add<QToolButton>(name, left, top, 315, 315, QString(), toolTip, parent);
    button->setIcon(ClearFilterIcon());
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void EmptyFilterBox(QComboBox *box)
{
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void ClearFilterOnClick(QToolButton *button, QWidget *field, std::function<void()> then)
{
    QObject::connect(button, &QToolButton::clicked, button,
                     [field = QPointer<QWidget>(field), then = std::move(then)] {
        if (auto *box = qobject_cast<QComboBox *>(field))
            EmptyFilterBox(box);
        else if (auto *text = qobject_cast<QLineEdit *>(field))
            text->clear();
        if (then)
            then();
    });
}
