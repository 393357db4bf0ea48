#include "platform/widgets/FormBuilder.h"

#include "platform/widgets/ComboBoxFill.h"
#include "platform/widgets/MsgBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QFontMetrics>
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

int FormBuilder::FrameTitleShift(const QWidget *parent)
{
    const auto *frame = qobject_cast<const QGroupBox *>(parent);
    if (!frame || frame->title().isEmpty())
        return 0;
    // The first row of the frame's contents holds its border line, the next one the line's
    // light edge: the controls start below both.
    return qMax(0, frame->contentsRect().top() + 2 - Twips(kFrameTitleBand));
}

void FormBuilder::place(QWidget *control, const QString &name, int left, int top, int width,
                        int height, const QString &caption, const QString &toolTip)
{
    control->setObjectName(name);
    control->setGeometry(Twips(left), Twips(top) + FrameTitleShift(control->parentWidget()),
                         Twips(width), Twips(height));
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
    if (auto *box = qobject_cast<QComboBox *>(control))
        ShowEntriesWhole(box);
}

void FormBuilder::FitWrappedCaption(QLabel *label)
{
    label->setWordWrap(true);
    QFont font = label->font();
    if (font.pointSizeF() <= 0)
        return; // a font in pixels: left as it is
    while (font.pointSizeF() > 6.0) {
        const QFontMetrics metrics(font);
        const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 10000),
                                                  Qt::TextWordWrap, label->text());
        if (needed.height() <= label->height())
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
}

void FormBuilder::FitTitle(QWidget *window)
{
    const int needed = TitleWidth(window->windowTitle());
    const int extra = needed - window->width();
    if (extra <= 0)
        return;
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->move(child->x() + extra / 2, child->y());
    window->setFixedWidth(needed);
}

void FormBuilder::FitCaption(QWidget *control)
{
    const int needed = control->sizeHint().width();
    if (needed > control->width())
        control->resize(needed, control->height());
}
