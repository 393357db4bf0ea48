#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {
// A list shaped like the QSO lists: call, hidden "yyyymmdd", "Datum", "Zeit".
void fillQsoLikeList(ListView &list)
{
    list.addColumn("Rufzeichen", 1300);
    list.addColumn("DatumSort", 0);
    list.addColumn("Datum", 1000);
    list.addColumn("Zeit", 600);
    std::vector<ListRow> rows;
    rows.push_back({"IL1", {"dl1abc", "20240315", "15.03.2024", "12:00"}});
    rows.push_back({"IL2", {"DK2XY", "20231201", "01.12.2023", "08:30"}});
    rows.push_back({"IL3", {"Dl1ABC", "20240102", "02.01.2024", "23:59"}});
    rows.push_back({"IL4", {"DA0AA", "20240301", "01.03.2024", "00:05"}});
    list.appendRows(std::move(rows));
}

QString keys(const ListView &list)
{
    QStringList out;
    for (int i = 0; i < list.rowCount(); ++i)
        out << list.rowKey(i);
    return out.join(',');
}

QPoint headingPoint(ListView &list, int position)
{
    return {list.header()->sectionViewportPosition(position) +
                list.header()->sectionSize(position) / 2,
            list.header()->height() / 2};
}
}

class tst_ListView : public QObject {
    Q_OBJECT
private slots:
    void columnsTakeTwipsAlignmentAndHiding()
    {
        ListView list;
        list.addColumn("Rufzeichen", 1300);
        list.addColumn("DatumSort", 0);
        list.addColumn("Punkte", 600, Qt::AlignRight);
        QCOMPARE(list.columnWidth(0), Twips(1300));
        QVERIFY(list.isColumnHidden(1));
        QVERIFY(!list.isColumnHidden(2));
        QCOMPARE(list.columnWidth(2), Twips(600));
        QCOMPARE(list.column(2).widthTwips, 600);
        const auto align = list.rows()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole)
                               .value<Qt::Alignment>();
        QVERIFY(align & Qt::AlignRight);
        list.addRow("IP1", "x");
        const auto cellAlign =
            list.rows()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        QVERIFY(cellAlign & Qt::AlignRight);

        // Columns replaced: a visible column where a hidden one stood shows again.
        list.clearColumns();
        list.clearRows();
        QCOMPARE(list.columnCount(), 0);
        list.addColumn("A", 1500);
        list.addColumn("B", 900);
        QVERIFY(!list.isColumnHidden(1));
        QCOMPARE(list.columnWidth(1), Twips(900));
    }

    void headersAndGridLinesSwitch()
    {
        ListView list;
        list.resize(300, 200);
        fillQsoLikeList(list);
        list.setHeadersVisible(false);
        QVERIFY(!list.headersVisible());
        QVERIFY(list.header()->isHidden());
        list.setHeadersVisible(true);
        QVERIFY(list.headersVisible());

        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage plain = list.viewport()->grab().toImage();
        list.setGridLines(true);
        QVERIFY(list.gridLines());
        const QImage grid = list.viewport()->grab().toImage();
        QVERIFY(plain != grid);
        list.setGridLines(false);
        QCOMPARE(list.viewport()->grab().toImage(), plain);
    }

    void rowsKeepKeysAndCells()
    {
        ListView list;
        list.addColumn("Hinweis zum Suchergebnis", 4000);
        QCOMPARE(list.addRow("", "Keine passenden Qso's gefunden !!!"), 0);
        QCOMPARE(list.rowKey(0), QString());
        QCOMPARE(list.cell(0, 0), QString("Keine passenden Qso's gefunden !!!"));
        list.clearColumns();
        list.clearRows();
        fillQsoLikeList(list);
        QCOMPARE(list.rowCount(), 4);
        QCOMPARE(list.cell(2, 2), QString("02.01.2024"));
        QCOMPARE(list.rows()->findKey("IL4"), 3);
        QCOMPARE(list.rows()->findKey("IL9"), -1);
        list.setCell(0, 3, "12:01");
        QCOMPARE(list.rows()->index(0, 3).data().toString(), QString("12:01"));
    }

    void cellOutsideTheColumnsIsRefused()
    {
        ListView list;
        list.addColumn("A", 1000);
        list.addColumn("B", 1000);
        list.addRow("K1", "a");
        try {
            list.setCell(0, 2, "x");
            QFAIL("no error for a cell beyond the columns");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 380);
        }
        QVERIFY_THROWS_EXCEPTION(MurvexError, list.setCell(1, 1, "x"));
        list.setCell(0, 1, "b");
        QCOMPARE(list.cell(0, 1), QString("b"));
    }

    void headingClicksFollowTheRule_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("sortKey");
        QTest::addColumn<QString>("order");

        QTest::newRow("no click keeps the order added") << QList<int>{} << 0
                                                        << "IL1,IL2,IL3,IL4";
        // Rows with equal cells (case ignored) keep their order.
        QTest::newRow("first click on the first heading sorts descending")
            << QList<int>{0} << 0 << "IL1,IL3,IL2,IL4";
        QTest::newRow("second click on the first heading ascending")
            << QList<int>{0, 0} << 0 << "IL4,IL2,IL1,IL3";
        QTest::newRow("Datum sorts by the date, oldest first")
            << QList<int>{2} << 1 << "IL2,IL3,IL4,IL1";
        QTest::newRow("Datum clicked again, newest first")
            << QList<int>{2, 2} << 1 << "IL1,IL4,IL3,IL2";
        QTest::newRow("another heading after the first sorts ascending")
            << QList<int>{0, 3} << 3 << "IL4,IL2,IL1,IL3";
        QTest::newRow("back to a heading clicked before starts ascending")
            << QList<int>{3, 0} << 0 << "IL4,IL2,IL1,IL3";
        QTest::newRow("third click restores the first direction")
            << QList<int>{3, 3, 3} << 3 << "IL4,IL2,IL1,IL3";
    }
    void headingClicksFollowTheRule()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, sortKey);
        QFETCH(QString, order);
        ListView list;
        fillQsoLikeList(list);
        for (int position : clicks)
            list.headingClick(position);
        QCOMPARE(list.sorted(), !clicks.isEmpty());
        QCOMPARE(list.sortKey(), sortKey);
        QCOMPARE(keys(list), order);
        if (!clicks.isEmpty())
            QCOMPARE(list.lastHeading(), clicks.last());
    }

    void datumWithoutTheRuleSortsItsText()
    {
        ListView list;
        list.setDateSortRule(false);
        fillQsoLikeList(list);
        list.headingClick(2);
        QCOMPARE(list.sortKey(), 2);
        QCOMPARE(keys(list), QString("IL4,IL2,IL3,IL1")); // "01.03.", "01.12.", "02.01.", "15.03."
    }

    // A window names further headings (a count, a share) that sort by the hidden padded
    // column on their left; a heading not named sorts its own text.
    void namedHeadingsSortByTheColumnOnTheirLeft()
    {
        ListView list;
        list.setSortByLeftColumn({"Datum", "Qso's"});
        list.addColumn("Betriebsart", 1600);
        list.addColumn("AnzQso", 0);
        list.addColumn("Qso's", 800, Qt::AlignRight);
        list.addColumn("Rest", 800);
        std::vector<ListRow> rows;
        rows.push_back({"SW1", {"CW", "0000000009", "9", "b"}});
        rows.push_back({"SW2", {"FM", "0000100000", "100.000", "a"}});
        rows.push_back({"SW3", {"SSB", "0000099999", "99.999", "c"}});
        list.appendRows(std::move(rows));
        list.headingClick(2);
        QCOMPARE(list.sortKey(), 1);
        QCOMPARE(keys(list), QString("SW1,SW3,SW2"));
        list.headingClick(2);
        QCOMPARE(keys(list), QString("SW2,SW3,SW1"));
        list.headingClick(3);
        QCOMPARE(list.sortKey(), 3);
        QVERIFY(list.dateSortRule());
        list.setDateSortRule(false);
        QCOMPARE(list.sortByLeftColumn(), QStringList{"Qso's"});
    }

    void headingClickOnTheHeaderSorts()
    {
        ListView list;
        list.resize(400, 200);
        fillQsoLikeList(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, headingPoint(list, 2));
        QCOMPARE(keys(list), QString("IL2,IL3,IL4,IL1"));
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, headingPoint(list, 2));
        QCOMPARE(keys(list), QString("IL1,IL4,IL3,IL2"));
    }

    void sortStaysInForceWhenFilledAgain()
    {
        ListView list;
        fillQsoLikeList(list);
        list.headingClick(3); // "Zeit", ascending
        list.clearRows();
        QVERIFY(list.sorted());
        std::vector<ListRow> rows;
        rows.push_back({"IL7", {"A", "", "", "17:00"}});
        rows.push_back({"IL5", {"B", "", "", "05:00"}});
        list.appendRows(std::move(rows));
        QCOMPARE(keys(list), QString("IL5,IL7"));
        list.addRow(ListRow{"IL6", {"C", "", "", "06:00"}});
        list.appendRows({{"IL4", {"D", "", "", "04:00"}}, {"IL9", {"E", "", "", "09:00"}}});
        QCOMPARE(keys(list), QString("IL4,IL5,IL6,IL9,IL7"));
    }

    void selectionFollowsItsRowWhenSorted()
    {
        ListView list;
        fillQsoLikeList(list);
        list.selectRow(1); // IL2
        list.headingClick(2);
        QCOMPARE(list.rowKey(list.selectedRow()), QString("IL2"));
        list.headingClick(2);
        QCOMPARE(list.rowKey(list.selectedRow()), QString("IL2"));
    }

    void clicksAndDoubleClicksReachTheOwner()
    {
        ListView list;
        list.resize(400, 300);
        fillQsoLikeList(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicked(&list, &ListView::itemClick);
        QSignalSpy doubled(&list, &ListView::dblClick);

        const QRect second = list.visualRect(list.rows()->index(1, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toInt(), 1);
        QCOMPARE(list.selectedRow(), 1);

        // Below the last row: no row click, but the double click still reaches the owner.
        const QPoint empty(10, list.viewport()->height() - 5);
        QVERIFY(!list.indexAt(empty).isValid());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, empty);
        QCOMPARE(clicked.count(), 1);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, empty);
        QCOMPARE(doubled.count(), 1);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(doubled.count(), 2);
    }
};
MURVEX_TEST(tst_ListView)
#include "tst_ListView.moc"
