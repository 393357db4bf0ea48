#include "TestRunner.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FormBuilder.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

// The grid of the evaluation windows: cells by row and column, sizes in twips, colours as
// stored values, the fixed first row and column as headings that stay in place.
class tst_FlexGrid : public QObject {
    Q_OBJECT

    // A 4 x 3 grid with headings in row 0 and column 0.
    static void Fill(FlexGrid &grid)
    {
        grid.setRows(4);
        grid.setCols(3);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setTextMatrix(r, c, QString("%1/%2").arg(r).arg(c));
        grid.setFixedRows(1);
        grid.setFixedCols(1);
    }
    static QVariant Shown(const FlexGrid &grid, int row, int col, int role = Qt::DisplayRole)
    {
        const int r = row - grid.FixedRows(), c = col - grid.FixedCols();
        if (r < 0 && c < 0)
            return {};
        if (r < 0)
            return grid.model()->headerData(c, Qt::Horizontal, role);
        if (c < 0)
            return grid.model()->headerData(r, Qt::Vertical, role);
        return grid.model()->data(grid.model()->index(r, c), role);
    }

private slots:
    void cellsAndSize()
    {
        FlexGrid grid;
        QCOMPARE(grid.Rows(), 0);
        QCOMPARE(grid.TextMatrix(0, 0), QString());
        Fill(grid);
        QCOMPARE(grid.TextMatrix(2, 1), QString("2/1"));
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.model()->columnCount(), 2);
        QCOMPARE(Shown(grid, 0, 2).toString(), QString("0/2"));   // heading row
        QCOMPARE(Shown(grid, 3, 0).toString(), QString("3/0"));   // heading column
        QCOMPARE(Shown(grid, 3, 2).toString(), QString("3/2"));
        QVERIFY(grid.horizontalHeader()->isVisibleTo(&grid));
        QVERIFY(grid.verticalHeader()->isVisibleTo(&grid));
        // Growing and shrinking keep the cells that stay.
        grid.setRows(2);
        grid.setCols(5);
        QCOMPARE(grid.TextMatrix(1, 2), QString("1/2"));
        QCOMPARE(grid.TextMatrix(1, 4), QString());
        QCOMPARE(grid.TextMatrix(3, 1), QString());
        // Outside the grid nothing is written.
        grid.setTextMatrix(7, 7, "x");
        QCOMPARE(grid.TextMatrix(7, 7), QString());
        grid.Clear();
        QCOMPARE(grid.TextMatrix(1, 2), QString());
        QCOMPARE(grid.Rows(), 2);
    }

    void withoutFixedCells()
    {
        FlexGrid grid;
        Fill(grid);
        grid.setFixedRows(0);
        grid.setFixedCols(0);
        QCOMPARE(grid.model()->rowCount(), 4);
        QVERIFY(!grid.horizontalHeader()->isVisibleTo(&grid));
        QVERIFY(!grid.verticalHeader()->isVisibleTo(&grid));
        grid.setRows(0);
        grid.setCols(0);
        QCOMPARE(grid.model()->rowCount(), 0);
        QCOMPARE(grid.FixedRows(), 0);
    }

    void sizesInTwips()
    {
        FlexGrid grid;
        Fill(grid);
        grid.setColWidth(0, 500);
        grid.setColWidth(2, 360);
        grid.setRowHeight(0, 220);
        grid.setRowHeight(2, 300);
        QCOMPARE(grid.ColWidth(2), 360);
        QCOMPARE(grid.columnWidth(1), Twips(360));
        QCOMPARE(grid.verticalHeader()->width(), Twips(500));
        QCOMPARE(grid.horizontalHeader()->height(), Twips(220));
        QCOMPARE(grid.rowHeight(1), Twips(300));
    }

    void colours()
    {
        FlexGrid grid;
        Fill(grid);
        grid.setCellBackColor(1, 1, 65280);
        grid.setCellBackColor(2, 2, 255);
        QCOMPARE(grid.CellBackColor(1, 1), std::optional<qint32>(65280));
        QCOMPARE(grid.CellBackColor(3, 2), std::nullopt);
        QCOMPARE(Shown(grid, 1, 1, Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
        QCOMPARE(Shown(grid, 2, 2, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!Shown(grid, 3, 2, Qt::BackgroundRole).isValid());
        grid.setColAlignment(2, Qt::AlignHCenter);
        QCOMPARE(Shown(grid, 1, 2, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignHCenter | Qt::AlignVCenter);
    }

    // With redraw off the view hears of nothing until redraw is on again.
    void redrawOff()
    {
        FlexGrid grid;
        Fill(grid);
        int resets = 0;
        connect(grid.model(), &QAbstractItemModel::modelReset, this, [&] { ++resets; });
        grid.setRedraw(false);
        grid.setRows(50);
        for (int r = 1; r < 50; ++r)
            grid.setTextMatrix(r, 1, QString::number(r));
        QCOMPARE(resets, 0);
        grid.setRedraw(true);
        QCOMPARE(resets, 1);
        QCOMPARE(Shown(grid, 49, 1).toString(), QString("49"));
    }

    // The heading row and column stay in place while the cells scroll.
    void fixedCellsStayWhenScrolled()
    {
        FlexGrid grid;
        grid.resize(200, 120);
        grid.setRows(60);
        grid.setCols(30);
        for (int c = 0; c < 30; ++c)
            grid.setTextMatrix(0, c, QString("H%1").arg(c));
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QPoint headerAt = grid.horizontalHeader()->pos();
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        QCOMPARE(grid.horizontalHeader()->pos(), headerAt);
        QVERIFY(grid.verticalHeader()->isVisible());
        grid.setCurrentCell(0, 0);
        QCOMPARE(grid.Row(), 0);
        QCOMPARE(grid.Col(), 0);
        QCOMPARE(grid.verticalScrollBar()->value(), 0);
        QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    }
};

MURVEX_TEST(tst_FlexGrid)
#include "tst_FlexGrid.moc"
