#include "TestRunner.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FormBuilder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The grid's per-cell alignment, the text of a rectangular selection and the keys it reports
// to its owner.
class tst_FlexGridCells : public QObject {
    Q_OBJECT

    // A 4 x 4 grid, headings in row 0 and column 0, cells "r/c"; the user may select.
    static void Fill(FlexGrid &grid)
    {
        grid.setRows(4);
        grid.setCols(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                grid.setTextMatrix(r, c, QString("%1/%2").arg(r).arg(c));
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    }
    static Qt::Alignment Shown(const FlexGrid &grid, int row, int col)
    {
        const QModelIndex index = grid.model()->index(row - 1, col - 1);
        return grid.model()->data(index, Qt::TextAlignmentRole).value<Qt::Alignment>();
    }
    static void ClickCell(FlexGrid &grid, int row, int col, Qt::KeyboardModifiers keys = {})
    {
        const QRect rect = grid.visualRect(grid.model()->index(row - 1, col - 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, rect.center());
    }

private slots:
    void cellAlignmentBeforeColumnAlignment()
    {
        FlexGrid grid;
        Fill(grid);
        grid.setColAlignment(2, Qt::AlignHCenter);
        grid.setCellAlignment(1, 2, Qt::AlignRight | Qt::AlignBottom);
        grid.setCellAlignment(2, 1, Qt::AlignRight);
        QCOMPARE(grid.CellAlignment(1, 2), Qt::AlignRight | Qt::AlignBottom);
        QCOMPARE(Shown(grid, 1, 2), Qt::AlignRight | Qt::AlignBottom);
        // The column's alignment where the cell has none; vertically centred without a
        // vertical part.
        QCOMPARE(Shown(grid, 2, 2), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(Shown(grid, 2, 1), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(Shown(grid, 3, 3), Qt::AlignLeft | Qt::AlignVCenter);
        // A heading cell takes its alignment too.
        grid.setCellAlignment(0, 3, Qt::AlignRight);
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole)
                     .value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        // Outside the grid nothing is kept; Clear takes the cells' alignments as well.
        grid.setCellAlignment(9, 9, Qt::AlignRight);
        QCOMPARE(grid.CellAlignment(9, 9), Qt::AlignLeft | Qt::AlignVCenter);
        grid.Clear();
        QCOMPARE(Shown(grid, 1, 2), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    // The selection as the user makes it: a click, then Shift+click or Shift with the arrows.
    void clipIsTheSelectedRectangle()
    {
        FlexGrid grid;
        Fill(grid);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Before any click: the current cell, the first that scrolls.
        QCOMPARE(grid.Clip(), QString("1/1"));
        ClickCell(grid, 2, 1);
        QCOMPARE(grid.Clip(), QString("2/1"));
        ClickCell(grid, 3, 3, Qt::ShiftModifier);
        QCOMPARE(grid.Clip(), QString("2/1\t2/2\t2/3\r\n3/1\t3/2\t3/3"));
        // Selected from the bottom right to the top left: the same rectangle order.
        ClickCell(grid, 3, 2);
        QTest::keyClick(&grid, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(&grid, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(grid.Clip(), QString("2/1\t2/2\r\n3/1\t3/2"));
        // Empty cells keep their places.
        grid.setRedraw(false);
        grid.setTextMatrix(2, 2, QString());
        grid.setRedraw(true);
        grid.selectionModel()->select(QItemSelection(grid.model()->index(1, 0), grid.model()->index(1, 2)),
                                      QItemSelectionModel::ClearAndSelect);
        QCOMPARE(grid.Clip(), QString("2/1\t\t2/3"));
    }

    void keysGoToTheOwner_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("shift");
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier)
                                     << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("C") << int(Qt::Key_C) << 0 << 0;
        // Only Shift, Ctrl and Alt are passed on.
        QTest::newRow("keypad Insert") << int(Qt::Key_Insert)
                                       << int(Qt::ControlModifier | Qt::KeypadModifier)
                                       << int(Qt::ControlModifier);
    }
    void keysGoToTheOwner()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, shift);
        FlexGrid grid;
        Fill(grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        ClickCell(grid, 1, 1);
        QGuiApplication::clipboard()->setText("vorher");
        QSignalSpy spy(&grid, &FlexGrid::KeyDown);
        QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The modifier keys come first, each as a key of its own.
        QVERIFY(!spy.isEmpty());
        QCOMPARE(spy.last()[0].toInt(), key);
        QCOMPARE(spy.last()[1].value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(shift));
        // The view's own copy of the current cell does not happen.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
    }

    // What a column needs for its widest text, headings included, with the cell's margins.
    void colTextWidth()
    {
        FlexGrid grid;
        Fill(grid);
        const int text = ToTwips(grid.fontMetrics().horizontalAdvance("1/1"));
        QVERIFY(grid.ColTextWidth(1) > text);
        QVERIFY(grid.ColTextWidth(1) < text + 300);
        grid.setTextMatrix(2, 2, "1234567890");
        QVERIFY(grid.ColTextWidth(2) > ToTwips(grid.fontMetrics().horizontalAdvance("1234567890")));
        grid.setTextMatrix(0, 3, "eine lange Überschrift");
        QVERIFY(grid.ColTextWidth(3) > grid.ColTextWidth(2));
        QCOMPARE(grid.ColTextWidth(9), 0);   // outside the grid
    }

    // The arrow keys still move through the cells.
    void navigationStays()
    {
        FlexGrid grid;
        Fill(grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        ClickCell(grid, 1, 1);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.Clip(), QString("2/1"));
    }
};
MURVEX_TEST(tst_FlexGridCells)
#include "tst_FlexGridCells.moc"
