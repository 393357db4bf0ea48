#pragma once
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QWidget>

// Every entry of each selection box of a shown window reads whole: in the closed box, where
// the style draws it in the box's field one pixel in from each side, and in the open list.
inline void VerifyEntriesWhole(QWidget *window)
{
    QCoreApplication::processEvents(); // the boxes measure their entries when events run
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (!box->isVisibleTo(window) || box->count() == 0)
            continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        option.subControls = QStyle::SC_All;
        const int field = box->style()
                              ->subControlRect(QStyle::CC_ComboBox, &option,
                                               QStyle::SC_ComboBoxEditField, box)
                              .width();
        for (int row = 0; row < box->count(); ++row)
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(row)) <= field - 2,
                     qPrintable(box->objectName() + ": " + box->itemText(row)
                                + " is cut off in the box"));
        box->showPopup();
        QAbstractItemView *view = box->view();
        const int inside = view->viewport()->width();
        for (int row = 0; row < box->count(); ++row) {
            const QModelIndex entry = box->model()->index(row, box->modelColumn());
            QVERIFY2(view->sizeHintForIndex(entry).width() <= inside,
                     qPrintable(box->objectName() + ": " + box->itemText(row)
                                + " is cut off in the list"));
        }
        box->hidePopup();
    }
}

// Every caption of a window fits its control: labels, buttons and tabs that are not hidden,
// and every control in a titled frame stands inside the frame's contents, below the title
// and the border line under it (the first row of the contents). For a label that is the
// rectangle its text is laid out in. Every entry of a selection box reads whole. Call on the
// shown window through QVERIFY-using tests (it fails the running test).
inline void VerifyCaptionsFit(QWidget *window)
{
    VerifyEntriesWhole(window);
    if (QTest::currentTestFailed())
        return;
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
