#pragma once
#include "DrawnTexts.h"
#include "platform/widgets/PathLabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QWidget>

// Where the drawn texts of one entry fall short of it: "" when they show it whole, from its
// start to its end, in what is shown of them (not cut, not shortened); else what is wrong.
inline QString EntryShortfall(const QString &entry, const std::vector<DrawnText> &drawn)
{
    if (drawn.empty())
        return QStringLiteral("not drawn");
    QString text;
    qreal width = 0;
    for (const DrawnText &part : drawn) {
        if (!part.whole())
            return QStringLiteral("cut off at %1 .. %2, shown %3 .. %4")
                .arg(part.run.left()).arg(part.run.right())
                .arg(part.shown.left()).arg(part.shown.right());
        text += part.text;
        width += part.run.width();
    }
    // Glyphs drawn without their characters are known by their width in their font.
    if (text.isEmpty() ? width < QFontMetricsF(drawn.front().font).horizontalAdvance(entry) - 0.5
                       : text != entry)
        return QStringLiteral("shortened to \"%1\"").arg(text);
    return QString();
}

// Every entry of a selection box's open list reads whole, measured on what Qt draws, page by
// page.
inline void VerifyOpenListWhole(QComboBox *box)
{
    QAbstractItemView *view = box->view();
    QVERIFY2(view->isVisible(), qPrintable(box->objectName() + ": the list is not open"));
    QWidget *inside = view->viewport();
    std::vector<bool> seen(size_t(box->count()), false);
    for (int first = 0; first < box->count(); ++first) {
        if (seen[size_t(first)])
            continue;
        view->scrollTo(box->model()->index(first, box->modelColumn()),
                       QAbstractItemView::PositionAtTop);
        const std::vector<DrawnText> page = DrawnTexts(inside);
        for (int row = first; row < box->count(); ++row) {
            const QRect place = view->visualRect(box->model()->index(row, box->modelColumn()));
            if (row > first && (place.top() < 0 || place.bottom() > inside->height()))
                continue;
            seen[size_t(row)] = true;
            std::vector<DrawnText> drawn;
            for (const DrawnText &part : page)
                if (place.contains(QPoint(place.center().x(), qRound(part.run.center().y()))))
                    drawn.push_back(part);
            const QString wrong = box->itemText(row).isEmpty()
                ? QString()
                : EntryShortfall(box->itemText(row), drawn);
            QVERIFY2(wrong.isEmpty(), qPrintable(box->objectName() + ": " + box->itemText(row)
                                                 + " in the list: " + wrong));
        }
    }
}

// Every entry of each selection box of a shown window reads whole, measured on what Qt draws:
// in the closed box (a hidden stand-in of the box's size, font and kind shows each entry in
// turn, leaving the window's boxes and their handlers alone) and in the open list, page by
// page.
inline void VerifyEntriesWhole(QWidget *window)
{
    QCoreApplication::processEvents(); // the boxes measure their entries when events run
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (!box->isVisibleTo(window) || box->count() == 0)
            continue;
        QComboBox standIn(box->parentWidget());
        if (box->testAttribute(Qt::WA_SetStyle))
            standIn.setStyle(box->style());
        standIn.setStyleSheet(box->styleSheet());
        standIn.setFont(box->font());
        standIn.setEditable(box->isEditable());
        standIn.setFrame(box->hasFrame());
        standIn.setIconSize(box->iconSize());
        standIn.setGeometry(box->geometry());
        for (int row = 0; row < box->count(); ++row) {
            standIn.clear();
            standIn.addItem(box->itemIcon(row), box->itemText(row));
            const QString wrong = EntryShortfall(box->itemText(row), DrawnTexts(&standIn));
            QVERIFY2(wrong.isEmpty(), qPrintable(box->objectName() + ": " + box->itemText(row)
                                                 + " in the box: " + wrong));
        }

        box->showPopup();
        VerifyOpenListWhole(box);
        box->hidePopup();
        if (QTest::currentTestFailed())
            return;
    }
}

// Whether a label shows its one-line text: a plain label needs the width of its text; a path
// label, which shortens a path to its width and shows it whole as its tool tip, draws what
// it shows inside its border.
inline bool LabelShowsItsText(QLabel *label)
{
    if (!qobject_cast<PathLabel *>(label))
        return label->sizeHint().width() <= label->width() + 1;
    const QRectF inside = label->contentsRect();
    for (const DrawnText &part : DrawnTexts(label))
        if (!part.whole() || !inside.contains(part.run))
            return false;
    return true;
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
            : LabelShowsItsText(label);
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
