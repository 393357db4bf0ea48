#pragma once
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QWidget>

// Every caption of a window fits its control: labels, buttons and tabs that are not hidden,
// and every control in a titled frame stands inside the frame's contents, below the title
// and the border line under it (the first row of the contents). For a label that is the
// rectangle its text is laid out in. Call on the shown window through QVERIFY-using tests
// (it fails the running test).
inline void VerifyCaptionsFit(QWidget *window)
{
    for (QGroupBox *frame : window->findChildren<QGroupBox *>()) {
        if (frame->title().isEmpty() || !frame->isVisibleTo(window))
            continue;
        const QRect inside = frame->contentsRect();
        for (QWidget *control : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->isHidden() || control->isWindow())
                continue;
            const auto *label = qobject_cast<QLabel *>(control);
            const QRect box = label ? label->contentsRect().translated(label->pos())
                                    : control->geometry();
            const QString where = frame->title() + " / " + control->objectName() + " "
                                  + (label ? label->text() : QString());
            QVERIFY2(box.top() > inside.top() && inside.contains(box),
                     qPrintable(where + " is cut by its frame"));
        }
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || label->isHidden())
            continue;
        // A wrapping label shows its whole text when the lines, laid out at its width, fit
        // its height; any other needs its one line's width.
        const QRect inside = label->contentsRect();
        const bool fits = label->wordWrap()
            ? label->fontMetrics()
                      .boundingRect(inside, Qt::TextWordWrap | label->alignment(), label->text())
                      .height()
                  <= inside.height()
            : label->sizeHint().width() <= label->width() + 1;
        QVERIFY2(fits, qPrintable(label->text() + " is cut off"));
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isHidden() || button->text().isEmpty())
            continue;
        // A check box's or option's caption stands beside its indicator.
        const bool indicator = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        QVERIFY2(indicator ? button->sizeHint().width() <= button->width()
                           : button->fontMetrics().horizontalAdvance(button->text().remove('&')) <
                                 button->width(),
                 qPrintable(button->text() + " is cut off"));
    }
    for (QTabBar *tabs : window->findChildren<QTabBar *>())
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(tabs->fontMetrics().horizontalAdvance(tabs->tabText(i).remove('&')) <
                         tabs->tabRect(i).width(),
                     qPrintable(tabs->tabText(i) + " is cut off"));
}
