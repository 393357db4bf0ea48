#include "platform/FormBuilder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(Twips(widthTwips), Twips(heightTwips));
    dialog->setProperty("BorderStyle", 3);
}

void FormBuilder::clientSize(int widthTwips, int heightTwips)
{
    m_form->resize(Twips(widthTwips), Twips(heightTwips));
}

void FormBuilder::place(QWidget *control, const QString &name, int left, int top, int width,
                        int height, const QString &caption, const QString &toolTip)
{
    control->setObjectName(name);
    control->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    if (!caption.isEmpty()) {
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(caption);
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(caption);
        else if (auto *group = qobject_cast<QGroupBox *>(control))
            group->setTitle(caption);
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(caption);
    }
    if (!toolTip.isEmpty())
        control->setToolTip(toolTip);
}

void FormBuilder::FitCaption(QWidget *control)
{
    const int needed = control->sizeHint().width();
    if (needed > control->width())
        control->resize(needed, control->height());
}
