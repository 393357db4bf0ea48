#include "TestRunner.h"

#include "platform/pages/ListRows.h"
#include "platform/widgets/ListView.h"

#include <QCollator>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {
QString keys(const ListView &list)
{
    QStringList out;
    for (int i = 0; i < list.rowCount(); ++i)
        out << list.rowKey(i);
    return out.join(',');
}
}

class tst_ListRows : public QObject {
    Q_OBJECT
private slots:
    // Keys ending in a number are kept as prefix and number; every key must come back as it
    // was given and be found by its own text only ("IL007" is not "IL7").
    void keysComeBackAsGiven()
    {
        const QStringList given{"",      "IL1",        "IL0",          "IL007", "IL7",
                                "OK01",  "IL-5",       "IP4294967295", "IP4294967296",
                                "12",    "B-07",       "DKäö3",        "X99999999999",
                                "IL1 ",  "٣"};
        ListRows rows;
        for (const QString &key : given) {
            rows.BeginRow(key);
            rows.AddText(key);
            rows.EndRow();
        }
        QCOMPARE(rows.Size(), int(given.size()));
        for (int i = 0; i < given.size(); ++i) {
            QCOMPARE(rows.Key(i), given[i]);
            QCOMPARE(rows.FindKey(given[i]), i);
        }
        QCOMPARE(rows.FindKey(u"IL2"), -1);
        QCOMPARE(rows.FindKey(u"IL01"), -1);
        QCOMPARE(rows.FindKey(u"ZZ1"), -1);

        // A key given as prefix and number is the same key as its text.
        ListRows numbered;
        numbered.BeginRow(u"IL", 4711);
        numbered.EndRow();
        numbered.BeginRow(u"IL", -3);
        numbered.EndRow();
        numbered.BeginRow(u"X1", 2);
        numbered.EndRow();
        QCOMPARE(numbered.Key(0), QString("IL4711"));
        QCOMPARE(numbered.FindKey(u"IL4711"), 0);
        QCOMPARE(numbered.Key(1), QString("IL-3"));
        QCOMPARE(numbered.FindKey(u"IL-3"), 1);
        QCOMPARE(numbered.FindKey(u"X12"), 2);
    }

    void cellsShowTheirTexts_data()
    {
        QTest::addColumn<int>("kind");   // 0 digits day, 1 dotted day, 2 time
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<QString>("text");
        QTest::newRow("day as yyyymmdd") << 0 << QList<int>{2024, 3, 5} << "20240305";
        QTest::newRow("day as dd.mm.yyyy") << 1 << QList<int>{2024, 3, 5} << "05.03.2024";
        QTest::newRow("early year padded") << 0 << QList<int>{5, 1, 2} << "00050102";
        QTest::newRow("early year dotted") << 1 << QList<int>{5, 12, 31} << "31.12.0005";
        QTest::newRow("digits kept as stored") << 1 << QList<int>{2024, 2, 30} << "30.02.2024";
        QTest::newRow("time") << 2 << QList<int>{7, 5} << "07:05";
        QTest::newRow("time at the end of the day") << 2 << QList<int>{23, 59} << "23:59";
        QTest::newRow("midnight") << 2 << QList<int>{0, 0} << "00:00";
    }
    void cellsShowTheirTexts()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, parts);
        QFETCH(QString, text);
        ListRows rows;
        rows.BeginRow(u"IL1");
        rows.AddText(u"DL1ABC");
        if (kind == 2)
            rows.AddTime(parts[0], parts[1]);
        else
            rows.AddDay(parts[0], parts[1], parts[2],
                        kind == 0 ? ListRows::DayForm::Digits : ListRows::DayForm::Dotted);
        rows.AddText(u"SSB");
        rows.EndRow();
        QCOMPARE(rows.Row(0).cells, (QStringList{"DL1ABC", text, "SSB"}));
        QCOMPARE(rows.Cell(0, 3), QString());
        // Read in place, each cell shows the same text; a scratch text used before is
        // overwritten, not added to.
        QString scratch = QStringLiteral("left over from an earlier cell");
        for (int position = 0; position < 4; ++position)
            QCOMPARE(rows.CellView(0, position, scratch).toString(), rows.Cell(0, position));
    }

    // A row whose producer failed half-way is no row: the next row or the list that takes
    // the rows drops it.
    void unfinishedRowsAreDropped()
    {
        ListRows rows;
        rows.BeginRow(u"IL1");
        rows.AddText(u"a");
        rows.EndRow();
        rows.BeginRow(u"IL2");
        rows.AddText(u"half");
        rows.BeginRow(u"IL3");
        rows.AddText(u"c");
        rows.EndRow();
        rows.BeginRow(u"IL4");
        rows.AddText(u"half");
        QCOMPARE(rows.Size(), 2);

        ListView list;
        list.addColumn("A", 1000);
        list.addRow("IL0", "first");
        list.appendRows(std::move(rows));
        QCOMPARE(keys(list), QString("IL0,IL1,IL3"));
        QCOMPARE(list.rows()->row(2).cells, QStringList{"c"});
        QCOMPARE(list.rows()->findKey("IL4"), -1);
    }

    // Rows appended to a filled list bring their own texts: each cell keeps its text.
    void rowsAppendedToAFilledListKeepTheirTexts()
    {
        ListView list;
        list.addColumn("A", 1000);
        list.addColumn("B", 1000);
        list.appendRows({{"K1", {"a", "b"}}, {"K2", {"", "a"}}});
        ListRows more;
        more.BeginRow(u"K3");
        more.AddText(u"c");
        more.AddText(u"b");
        more.EndRow();
        more.BeginRow(u"K4");
        more.EndRow();   // no cells: an empty cell 0
        list.appendRows(std::move(more));
        QCOMPARE(list.rowCount(), 4);
        QCOMPARE(list.rows()->row(0).cells, (QStringList{"a", "b"}));
        QCOMPARE(list.rows()->row(1).cells, (QStringList{"", "a"}));
        QCOMPARE(list.rows()->row(2).cells, (QStringList{"c", "b"}));
        QCOMPARE(list.rows()->row(3).cells, QStringList{""});
        QCOMPARE(list.rows()->findKey("K3"), 2);
    }

    // A cell set past a row's cells makes the row longer and leaves its neighbours alone.
    void settingACellPastTheRowsCells()
    {
        ListView list;
        for (const char *caption : {"A", "B", "C"})
            list.addColumn(caption, 1000);
        list.appendRows({{"K1", {"a"}}, {"K2", {"x", "y", "z"}}});
        list.setCell(0, 2, "c");
        list.setCell(1, 0, "a");
        QCOMPARE(list.rows()->row(0).cells, (QStringList{"a", "", "c"}));
        QCOMPARE(list.rows()->row(1).cells, (QStringList{"a", "y", "z"}));
    }

    // Days kept as values and days given as text sort together by the text they show, and
    // the sort follows the rows added one by one as well.
    void valuesAndTextsSortTogether()
    {
        ListView list;
        list.addColumn("Rufzeichen", 1300);
        list.addColumn("DatumSort", 0);
        list.addColumn("Datum", 1000);
        ListRows rows;
        const QList<QList<int>> days{{2024, 3, 15}, {2024, 1, 2}, {1999, 12, 31}};
        for (int i = 0; i < days.size(); ++i) {
            rows.BeginRow(u"IL", i + 1);
            rows.AddText(u"DL1ABC");
            rows.AddDay(days[i][0], days[i][1], days[i][2], ListRows::DayForm::Digits);
            rows.AddDay(days[i][0], days[i][1], days[i][2], ListRows::DayForm::Dotted);
            rows.EndRow();
        }
        list.appendRows(std::move(rows));
        list.appendRows({{"IL4", {"dl1abc", "20231201", "01.12.2023"}}});
        list.headingClick(2);
        QCOMPARE(keys(list), QString("IL3,IL4,IL2,IL1"));
        list.addRow(ListRow{"IL5", {"DK0X", "20240201", "01.02.2024"}});
        QCOMPARE(keys(list), QString("IL3,IL4,IL2,IL5,IL1"));
        list.headingClick(2);
        QCOMPARE(keys(list), QString("IL1,IL5,IL2,IL4,IL3"));
        // The calls: "DL1ABC" and "dl1abc" are equal and keep their order.
        list.headingClick(0);
        QCOMPARE(keys(list), QString("IL5,IL1,IL2,IL4,IL3"));
        list.headingClick(0);
        QCOMPARE(keys(list), QString("IL1,IL2,IL4,IL3,IL5"));
    }

    // A list of a whole logbook: its buffers are blocks mapped on their own. Its rows put in
    // a new order show the cells they were built with.
    void rowsOfAWholeLogbookMoveWithTheirCells()
    {
        const int count = 250000;
        const auto call = [](int i) { return QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')); };
        ListRows rows;
        rows.Reserve(count, 4);
        for (int i = 0; i < count; ++i) {
            rows.BeginRow(u"IL", i);
            rows.AddNumber(i);
            rows.AddText(call(i));
            rows.AddDay(2000 + i % 20, 1 + i % 12, 1 + i % 28, ListRows::DayForm::Dotted);
            rows.AddText(i % 2 ? u"SSB" : u"CW");
            rows.EndRow();
        }
        // A row whose producer failed half-way is no row of the new order.
        rows.BeginRow(u"IL", count);
        rows.AddText(u"halb");
        std::vector<int> order(count);
        for (int i = 0; i < count; ++i)
            order[size_t(i)] = int((qint64(i) * 7919) % count);
        rows.Reorder(order);
        QCOMPARE(rows.Size(), count);
        ListRows taken;
        taken.BeginRow(u"X1");
        taken.EndRow();
        taken.Append(ListRows(rows));
        QCOMPARE(taken.Size(), count + 1);
        QCOMPARE(taken.Row(count).key, rows.Row(count - 1).key);
        QCOMPARE(taken.Row(count).cells, rows.Row(count - 1).cells);
        for (int at = 0; at < count; at += 7) {
            const int i = order[size_t(at)];
            QCOMPARE(rows.Key(at), QStringLiteral("IL%1").arg(i));
            QCOMPARE(rows.Row(at).cells,
                     (QStringList{QString::number(i), call(i),
                                  QStringLiteral("%1.%2.%3")
                                      .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                      .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                      .arg(2000 + i % 20),
                                  i % 2 ? "SSB" : "CW"}));
        }
        QCOMPARE(rows.FindKey(u"IL7919"), 1);
    }

    // Large blocks given back are handed out again, whole or cut to a smaller size, and serve
    // to their last byte.
    void largeBlocksGivenBackServeAgain()
    {
        const size_t size = LargePages::kLargeBlock + 12345;
        char *first = static_cast<char *>(LargePages::Allocate(size));
        first[size - 1] = 'x';
        LargePages::Free(first, size);
        char *again = static_cast<char *>(LargePages::Allocate(size));
        QCOMPARE(again, first);
        LargePages::Free(again, size);
        const size_t larger = 4 * LargePages::kLargeBlock;
        char *big = static_cast<char *>(LargePages::Allocate(larger));
        std::fill_n(big, larger, 'y');
        LargePages::Free(big, larger);
        for (const size_t bytes : {size, LargePages::kLargeBlock, larger, larger + 1}) {
            char *block = static_cast<char *>(LargePages::Allocate(bytes));
            std::fill_n(block, bytes, 'z');
            QCOMPARE(block[bytes - 1], 'z');
            LargePages::Free(block, bytes);
        }
    }

    // A column whose texts are mostly new (calls, names) keeps each as its own text instead of
    // looking it up; its cells still show their texts, sort with the locale's rules (equal
    // texts keep their order) and move into a filled list, and keys are still found.
    void mostlyNewTextsShowAndSortAsShared()
    {
        const int count = 12000;   // well past the texts a column is judged by
        std::vector<QStringList> cells;
        for (int i = 0; i < count; ++i) {
            QString call = QStringLiteral("C%1").arg((i * 7919) % count, 5, 10, QLatin1Char('0'));
            if (i >= 9000 && i < 9010)
                call = cells[size_t(i - 9000)][0].toLower();   // equal to earlier texts
            if (i == 9010)
                call.clear();
            cells.push_back({call, i % 2 ? "SSB" : "CW", QString::number(i % 7)});
        }
        auto build = [&] {
            ListRows rows;
            for (int i = 0; i < count; ++i) {
                rows.BeginRow(u"IL", i);
                for (const QString &cell : cells[size_t(i)])
                    rows.AddText(cell);
                rows.EndRow();
            }
            return rows;
        };
        const ListRows rows = build();
        for (int i = 0; i < count; ++i)
            QCOMPARE(rows.Row(i).cells, cells[size_t(i)]);
        QCOMPARE(rows.FindKey(u"IL11999"), 11999);

        ListView list;
        for (const char *caption : {"Rufzeichen", "Betriebsart", "Zahl"})
            list.addColumn(caption, 1000);
        list.addRow("IL-1", "C99999");   // a filled list: the rows join its texts
        list.appendRows(build());
        QCOMPARE(list.rowCount(), count + 1);
        for (int i = 0; i < count; i += 997)
            QCOMPARE(list.rows()->row(i + 1).cells, cells[size_t(i)]);
        list.setCell(5, 0, "DL1ABC");
        QCOMPARE(list.cell(5, 0), QString("DL1ABC"));
        QCOMPARE(list.cell(6, 0), cells[5][0]);
        list.setCell(5, 0, cells[4][0]);

        // The same sorts on the texts themselves: first by the mode, then by the call.
        std::vector<int> expected(size_t(count) + 1);
        std::iota(expected.begin(), expected.end(), -1);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        auto sortExpected = [&](int position, bool ascending) {
            auto text = [&](int i) {
                return i >= 0 ? cells[size_t(i)][position] : QString(position ? "" : "C99999");
            };
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const int order = collator.compare(text(a), text(b));
                return ascending ? order < 0 : order > 0;
            });
            QStringList out;
            for (int i : expected)
                out << QStringLiteral("IL%1").arg(i);
            return out.join(',');
        };
        list.headingClick(1);
        QCOMPARE(keys(list), sortExpected(1, true));
        list.headingClick(0);
        QCOMPARE(keys(list), sortExpected(0, true));
        list.headingClick(0);
        QCOMPARE(keys(list), sortExpected(0, false));
        const auto at = std::find(expected.begin(), expected.end(), 9005);
        QCOMPARE(list.rows()->findKey("IL9005"), int(at - expected.begin()));
    }

    // Stored texts handed over as UTF-8 show as Qt decodes them, also past a first byte that
    // is no ASCII; a text equal to one given as UTF-16 (or repeated from the row before, or
    // met again among many others) shows its own characters, never a neighbour's.
    void utf8TextsShowAsDecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ASCII") << QByteArray("DL1ABC");
        QTest::newRow("umlaut") << QByteArray("M\xc3\xbcnchen");
        QTest::newRow("Latin-1 byte, no UTF-8") << QByteArray("\xc3");
        QTest::newRow("broken sequence") << QByteArray("ab\xe2\x82");
        QTest::newRow("blank only") << QByteArray(" ");
    }
    void utf8TextsShowAsDecoded()
    {
        QFETCH(QByteArray, bytes);
        const QString decoded = QString::fromUtf8(bytes);
        ListRows rows;
        // A column of few texts, one of many, one whose texts are all new.
        for (int i = 0; i < 6000; ++i) {
            rows.BeginRow(u"IL", i);
            const QByteArray many = QByteArray::number(i % 500);
            const QByteArray fresh = "C" + QByteArray::number(i);
            rows.AddUtf8(i % 3 ? QUtf8StringView(bytes) : QUtf8StringView("SSB"));
            rows.AddUtf8(i % 7 ? QUtf8StringView(many) : QUtf8StringView(bytes));
            rows.AddUtf8(i % 11 ? QUtf8StringView(fresh) : QUtf8StringView(bytes));
            if (i % 2)
                rows.AddText(decoded);
            else
                rows.AddUtf8(bytes);
            rows.EndRow();
        }
        // The single character U+00C3 as UTF-16 is not the byte 0xC3.
        rows.BeginRow(u"IL", 6000);
        rows.AddText(QString(QChar(0xc3)));
        rows.AddUtf8(bytes);
        rows.EndRow();
        for (int i = 0; i < 6000; ++i) {
            const QStringList cells = rows.Row(i).cells;
            QCOMPARE(cells.at(0), i % 3 ? decoded : QString("SSB"));
            QCOMPARE(cells.at(1), i % 7 ? QString::number(i % 500) : decoded);
            QCOMPARE(cells.at(2), i % 11 ? QStringLiteral("C%1").arg(i) : decoded);
            QCOMPARE(cells.at(3), decoded);
        }
        QCOMPARE(rows.Row(6000).cells, (QStringList{QString(QChar(0xc3)), decoded}));
    }

    // Rows read in another order than the list's are put at their places as they come:
    // rows held before stay in front, places no row came to are dropped, a row past the
    // places and a row begun without a place come after them, a row left half-way is no row,
    // and every row keeps its cells.
    void rowsComeToTheirPlaces()
    {
        ListRows rows;
        rows.BeginRow(u"X1");
        rows.AddText(u"before");
        rows.EndRow();
        const int count = 5000;
        rows.BeginPlacing(count);
        std::vector<int> places(count);
        for (int i = 0; i < count; ++i)
            places[size_t(i)] = int((qint64(i) * 7919) % count);
        QStringList expected(count + 2);
        for (int i = 0; i < count; ++i) {
            const int place = places[size_t(i)];
            if (place % 1000 == 17)
                continue;   // gone between the two reads
            rows.PlaceNextRow(place);
            rows.BeginRow(u"IL", place);
            rows.AddUtf8(QByteArray::number(place % 13));
            rows.AddText(QStringLiteral("C%1").arg(place));
            rows.EndRow();
            expected[place] = QStringLiteral("IL%1").arg(place);
        }
        rows.PlaceNextRow(count + 1);   // added since the order was read
        rows.BeginRow(u"IL", 99999);
        rows.AddText(u"new");
        rows.EndRow();
        expected[count + 1] = "IL99999";
        for (const int number : {88888, 88889}) {   // no place named
            rows.BeginRow(u"IL", number);
            rows.AddText(u"newer");
            rows.EndRow();
            expected << QStringLiteral("IL%1").arg(number);
        }
        rows.PlaceNextRow(3);
        rows.BeginRow(u"IL", 77777);
        rows.AddText(u"half");
        rows.EndPlacing();
        expected.removeAll(QString());
        expected.prepend("X1");
        QStringList keys;
        for (int i = 0; i < rows.Size(); ++i)
            keys << rows.Key(i);
        QCOMPARE(keys, expected);
        QCOMPARE(rows.Row(0).cells, QStringList{"before"});
        for (int i = 1; i <= count - 5; i += 97) {
            const int place = rows.Key(i).mid(2).toInt();
            QCOMPARE(rows.Row(i).cells,
                     (QStringList{QString::number(place % 13), QStringLiteral("C%1").arg(place)}));
        }
        QCOMPARE(rows.Row(rows.Size() - 1).cells, QStringList{"newer"});
        QCOMPARE(rows.FindKey(u"IL77777"), -1);
        // Rows ended after the placing are rows as any.
        rows.BeginRow(u"IL", 5);
        rows.AddText(u"after");
        rows.EndRow();
        QCOMPARE(rows.Key(rows.Size() - 1), QString("IL5"));
    }
};
MURVEX_TEST(tst_ListRows)
#include "tst_ListRows.moc"
