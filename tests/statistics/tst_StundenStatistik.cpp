#include "FixtureDb.h"
#include "KeptRecorder.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/pages/RecordingPageSurface.h"
#include "statistics/StundenStatistik.h"
#include "statistics/StundenStatistikReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace StundenStatistik;

namespace {
const QString kYear2000From = "#01/01/2000#";
const QString kYear2000To = "#12/31/2000#";

QString ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<no file>");
}

}

// QSOs per weekday and hour without the window: the query with its filters, the counts, the
// grid's texts and the report.
class tst_StundenStatistik : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;
    QTemporaryDir m_dir;
    QList<PageRecord> m_records;

    std::vector<QStringList> grid(const QString &frequenz = QString(),
                                  const QString &betriebsart = QString())
    {
        const Table table = Count(m_db->path(), Sql(kYear2000From, kYear2000To, frequenz, betriebsart));
        return GridTexts(&table);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<FixtureDb>();
        // 2.1.2000 and 31.12.2000 are Sundays; 1.1.2000 a Saturday, the first day of the period.
        m_db->insertQso({{"Datum", "02.01.2000"}, {"Zeit", "00:30:00"}, {"Frequenz", "7 MHz"},
                         {"Betriebsart", "SSB"}});
        m_db->insertQso({{"Datum", "31.12.2000"}, {"Zeit", "23:59:00"}, {"Frequenz", "7 MHz"},
                         {"Betriebsart", "CW"}});
        m_db->insertQso({{"Datum", "01.01.2000"}, {"Zeit", "10:00:00"}, {"Frequenz", "14 MHz"},
                         {"Betriebsart", "SSB"}});
        m_db->insertQso({{"Datum", "31.12.1999"}, {"Zeit", "10:00:00"}});
        m_db->insertQso({{"Datum", "01.01.2001"}, {"Zeit", "10:00:00"}});
        m_db->insertQso({{"Datum", "05.05.2000"}, {"Zeit", DbValue::Null()}});
        m_records.clear();
        SetPageSurfaceFactory([this](PageTarget, QSizeF) -> std::unique_ptr<PageSurface> {
            return std::make_unique<KeptRecorder>(m_records);
        });
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7), Qt::LocalTime));
    }
    void cleanup()
    {
        SetPageSurfaceFactory(nullptr);
        SetClockOverride(std::nullopt);
        m_db.reset();
    }

    void theQueryTakesFiltersAsLiterals()
    {
        QCOMPARE(Sql(kYear2000From, kYear2000To, "7' MHz", "SSB"),
                 QString("SELECT Datum, Zeit FROM tblLogbuch WHERE (((Datum) Between "
                         "#01/01/2000# And #12/31/2000#) AND ((Frequenz)='7'' MHz') AND "
                         "((Betriebsart)='SSB'));"));
    }

    // Sunday 00:30 in row 00 - 01, 23:59 in row 23 - 24; both ends of the period; a QSO
    // without a time is not counted; sums always written.
    void countsLandInTheirCells()
    {
        const std::vector<QStringList> g = grid();
        QCOMPARE(g.size(), size_t(26));
        QCOMPARE(g[0], (QStringList{"UTC", "So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "Summe"}));
        QCOMPARE(g[1], (QStringList{"00 - 01", "1", "", "", "", "", "", "", "1"}));
        QCOMPARE(g[11], (QStringList{"10 - 11", "", "", "", "", "", "", "1", "1"}));
        QCOMPARE(g[24], (QStringList{"23 - 24", "1", "", "", "", "", "", "", "1"}));
        QCOMPARE(g[2], (QStringList{"01 - 02", "", "", "", "", "", "", "", "0"}));
        QCOMPARE(g[25], (QStringList{"Summe", "2", "0", "0", "0", "0", "0", "1", "3"}));
        for (int r = 1; r < 25; ++r)
            QVERIFY(IsSumCell(r, 8) && !IsSumCell(r, 3));
        QVERIFY(IsSumCell(25, 1) && !IsSumCell(0, 8) && !IsSumCell(25, 0));
    }

    void filtersCombineAndMatchLiterally_data()
    {
        QTest::addColumn<QString>("frequenz");
        QTest::addColumn<QString>("betriebsart");
        QTest::addColumn<QString>("total");
        QTest::newRow("frequency") << "7 MHz" << "" << "2";
        QTest::newRow("mode") << "" << "SSB" << "2";
        QTest::newRow("both") << "7 MHz" << "SSB" << "1";
        QTest::newRow("a quote") << "7' MHz" << "" << "0";
        QTest::newRow("a star") << "*" << "" << "0";
    }
    void filtersCombineAndMatchLiterally()
    {
        QFETCH(QString, frequenz);
        QFETCH(QString, betriebsart);
        QFETCH(QString, total);
        ScriptedResponder responder;
        QCOMPARE(grid(frequenz, betriebsart)[25][8], total);
    }

    // The walk reads a day and a time exactly as the engine's Format(Datum,'w') and
    // Format(Zeit,'hh') read them in a grouped query: odd stored texts, a value that names no
    // time but is a number of its own, blanks, a day in the time field, Null.
    void theWalkCountsAsTheGroupedQuery_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("zeit");
        QTest::newRow("plain") << "'2000-03-05'" << "'12:00:00'";
        QTest::newRow("day with a time") << "'2000-03-05 13:14:15'" << "'7:05'";
        QTest::newRow("T between") << "'2000-03-06T23:00:00'" << "'08:00'";
        QTest::newRow("bad time after the day") << "'2000-03-06 25:00:00'" << "'08:00'";
        QTest::newRow("day and time in the time") << "'2000-03-07'" << "'2000-03-07 14:00:00'";
        QTest::newRow("a day in the time") << "'2000-03-07'" << "'2000-03-07'";
        QTest::newRow("German day in the time") << "'2000-03-07'" << "'07.03.2000 15:30'";
        QTest::newRow("blanks") << "' 2000-03-08 '" << "'  09:00:00 '";
        QTest::newRow("hour as it stands") << "'2000-03-08'" << "'14'";
        QTest::newRow("number out of range") << "'2000-03-08'" << "'99'";
        QTest::newRow("hour 25") << "'2000-03-08'" << "'25:00:00'";
        QTest::newRow("whole number") << "'2000-03-08'" << "5";
        QTest::newRow("empty time") << "'2000-03-08'" << "''";
        QTest::newRow("trailing letter") << "'2000-03-08'" << "'12:00:00x'";
        QTest::newRow("umlaut") << "'2000-03-08'" << "'ä1:00'";
        QTest::newRow("no such day") << "'2000-02-30'" << "'12:00:00'";
        QTest::newRow("Null day") << "NULL" << "'12:00:00'";
        QTest::newRow("day as a number") << "'2'" << "'12:00:00'";
    }
    void theWalkCountsAsTheGroupedQuery()
    {
        QFETCH(QString, datum);
        QFETCH(QString, zeit);
        m_db->exec(QString("INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, QslAb, QslAn) VALUES "
                           "('DL1ABC', %1, %2, 'N', 'K')").arg(datum, zeit));
        for (const auto &[von, bis] : {std::pair(kYear2000From, kYear2000To),
                                       std::pair(QString("#01/01/0100#"), QString("#12/31/9999#"))}) {
            Table expected;
            Database db = OpenDatabase(m_db->path(), false, true);
            Recordset rs = db.OpenRecordset(
                "SELECT Format(Datum,'w') AS Tag, Format(Zeit,'hh') AS Stunde, Count(IndexLogbuch) "
                "AS AnzahlQso FROM tblLogbuch WHERE Datum Between " + von + " And " + bis
                + " GROUP BY Format(Datum,'w'), Format(Zeit,'hh')");
            for (; !rs.Eof(); rs.MoveNext()) {
                bool dayOk = false, hourOk = false;
                const int day = rs.Fields("Tag").toStringOrEmpty().toInt(&dayOk);
                const int hour = rs.Fields("Stunde").toStringOrEmpty().toInt(&hourOk);
                if (dayOk && hourOk && day >= 1 && day <= 7 && hour >= 0 && hour <= 23)
                    expected.n[size_t(hour)][size_t(day - 1)] += rs.Fields("AnzahlQso").toLongLong();
            }
            const Table table = Count(m_db->path(), Sql(von, bis, "", ""));
            QCOMPARE(GridTexts(&table), GridTexts(&expected));
        }
    }

    // Sums are not bounded by 16 bits.
    void sumsAboveThe16BitRange()
    {
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                   "INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, QslAb, QslAn) "
                   "SELECT 'DL1ABC', '2000-03-05', '12:00:00', 'N', 'K' FROM n");
        const std::vector<QStringList> g = grid();
        QCOMPARE(g[13][1], QString("40000"));
        QCOMPARE(g[13][8], QString("40000"));
        QCOMPARE(g[25][1], QString("40002"));
        QCOMPARE(g[25][8], QString("40003"));
    }

    // Before the first fill: headings and hour bands, nothing else.
    void anUnfilledGrid()
    {
        const std::vector<QStringList> g = GridTexts(nullptr);
        QCOMPARE(g[0][8], QString("Summe"));
        QCOMPARE(g[25], (QStringList{"Summe", "", "", "", "", "", "", "", ""}));
        QCOMPARE(g[5], (QStringList{"04 - 05", "", "", "", "", "", "", "", ""}));
    }

    void reportFiles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("text") << "1";
        QTest::newRow("csv") << "5";
        QTest::newRow("html") << "2";
    }
    void reportFiles()
    {
        QFETCH(QString, type);
        const QString file = m_dir.filePath("stunden." + type);
        QVERIFY(OutputHourStatistics(type, file, grid(), {" Alle Daten", "", "SSB"}));
        const QStringList lines = ReadFile(file).split("\r\n");
        if (type == "1") {
            QCOMPARE(lines.mid(0, 6), (QStringList{"Anzahl Qso pro Wochentag und Uhrzeit", "",
                                                   "Zeitraum    : Kein Filter",
                                                   "Frequenz    : Kein Filter",
                                                   "Betriebsart : SSB", ""}));
            QCOMPARE(lines[6], QString("UTC            So.      Mo.      Di.      Mi.      Do.      "
                                       "Fr.      Sa.    Summe"));
            const QString one = QString(8, ' ') + "1";
            QCOMPARE(lines[7], "00 - 01  " + one + QString(54, ' ') + one);
            QCOMPARE(lines[31], QString("Summe            2        0        0        0        0        "
                                        "0        1        3"));
            // 81 characters before the trailing blanks are cut.
            QCOMPARE(lines[7].size(), 81);
            QCOMPARE(lines[32], QString());
            QCOMPARE(lines[33], QString(22, ' ') + "********** Ende der Liste  **********");
            QCOMPARE(lines.size(), 35);
        } else if (type == "5") {
            QCOMPARE(lines[0], QString("Anzahl Qso pro Wochentag und Uhrzeit;"));
            QCOMPARE(lines[2], QString("Zeitraum    : Kein Filter;"));
            for (int r = 6; r < 32; ++r)
                QCOMPARE(lines[r].count(';'), 9);
            QCOMPARE(lines[7], QString("00 - 01;1;;;;;;;1;"));
            QVERIFY(lines[33].endsWith("********** Ende der Liste  **********;"));
        } else {
            const QString html = lines.join("\n");
            QVERIFY(html.contains("<FONT Size=4 Face=\"Courier New\"> Anzahl Qso pro Wochentag und "
                                  "Uhrzeit</FONT><BR>"));
            QVERIFY(html.contains("<FONT Size=2 Face=\"Courier New\"> Betriebsart : SSB</FONT><BR>"));
            QCOMPARE(html.count("<TR>"), 26);
            QCOMPARE(html.count("<TD>"), 26 * 9);
            QVERIFY(html.contains("<TD><FONT Size=2 Face=\"Courier New\"> 00 - 01  </FONT></TD>"
                                  "<TD><FONT Size=2 Face=\"Courier New\">         1</FONT></TD>"));
            QVERIFY(!html.contains("Ende der Liste"));
            QVERIFY(html.endsWith("</BODY>\n</HTML>\n"));
        }
    }

    // On the printer: one page in Courier New, the foot at the bottom margin.
    void reportOnOnePage()
    {
        QVERIFY(OutputHourStatistics("3", QString(), grid(), {"Jahr 2000", "7 MHz", ""}));
        QStringList texts;
        int lastPage = 0;
        for (const PageRecord &r : m_records) {
            if (r.kind == PageRecord::Text) {
                texts << r.text;
                lastPage = r.page;
                QCOMPARE(r.fontName, QString("Courier New"));
            }
            QVERIFY(r.kind != PageRecord::NewPage);
        }
        QCOMPARE(lastPage, 1);
        QCOMPARE(texts[1], QString("Zeitraum    : Jahr 2000"));
        QCOMPARE(texts[2], QString("Frequenz    : 7 MHz"));
        QCOMPARE(texts[3], QString("Betriebsart : Kein Filter"));
        QCOMPARE(texts.last(), QString("Seite 1"));
    }
};

MURVEX_TEST(tst_StundenStatistik)
#include "tst_StundenStatistik.moc"
