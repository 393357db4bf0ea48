#include "TestRunner.h"

#include "awards/QsoKey.h"
#include "awards/ReportRowOrder.h"
#include "awards/SquaresReport.h"
#include "awards/ZonesReport.h"
#include "AwardsFixture.h"
#include "platform/db/Db.h"
#include "ReportChecks.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace ReportChecks;

// The award reports put their rows in order in memory: the order must be the one the engine's
// ORDER BY gives, values of every kind and ties included.
class tst_ReportRowOrder : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The QSL managers (each row's name) in the order the engine sorts the rows by `order`.
    static QStringList EngineOrder(const QString &order)
    {
        Database db = OpenDatabase(Settings().PathDB(), false, true);
        Recordset rs = db.OpenRecordset("SELECT QslVia FROM tblLogbuch ORDER BY " + order);
        QStringList names;
        for (; !rs.Eof(); rs.MoveNext())
            names << rs.Fields(0).toString();
        return names;
    }

    // The QSL managers of the report's lines, in the order written.
    static QStringList ReportOrder(const QString &file)
    {
        QStringList names;
        for (const QString &line : QString::fromUtf8(ReadAll(file)).split("\r\n")) {
            const qsizetype at = line.indexOf(QLatin1String("Mgr"));
            if (at >= 0)
                names << line.mid(at, 6);
        }
        return names;
    }

private slots:
    // Calls in one case-blind field, and days and times of every kind the engine may hold in
    // two fields as written: Null, numbers, texts, shorter texts that begin longer ones.
    void keysOrderAsTheEngine_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("case-blind calls")
            << QStringList{"'dl1abc'", "'DL1ABC'", "'DL1AB'", "'DL_1'", "'DLA'", "'dl1abd'",
                           "'DL1ABC '", "''", "NULL"}
            << QStringList(9, "'2003-01-01'") << QStringList(9, "'10:00:00'");
        QTest::newRow("letters beyond ASCII")
            << QStringList{"'Ä'", "'a'", "'ä'", "'z'", "'" + QString(QChar(0xE000)) + "'",
                           "'" + QString::fromUtf8("\xF0\x9F\x98\x80") + "'", "'Z'"}
            << QStringList(7, "'2003-01-01'") << QStringList(7, "'10:00:00'");
        QTest::newRow("values of every kind")
            << QStringList(9, "'DL1ABC'")
            << QStringList{"'2003-01-01'", "NULL", "5", "-2.5", "0", "'kaputt'", "''",
                           "5.0", "'2003-01'"}
            << QStringList{"'10:00:00'", "'09:00:00'", "NULL", "12", "'10:00'", "'1'",
                           "'10:00:00'", "-1", "'10:00:00'"};
        QTest::newRow("ties keep the order read")
            << QStringList{"'DL2B'", "'dl1a'", "'DL2B'", "'DL1A'", "'dl2b'", "'DL1A'"}
            << QStringList(6, "'2003-01-01'") << QStringList(6, "'10:00:00'");
    }
    void keysOrderAsTheEngine()
    {
        QFETCH(QStringList, calls);
        QFETCH(QStringList, days);
        QFETCH(QStringList, times);
        AwardsFixture f;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const qint64 id = f.db.insertQso();
            f.db.exec(QString("UPDATE tblLogbuch SET CallRuft = %1, Datum = %2, Zeit = %3, "
                              "QslVia = 'Mgr%4' WHERE IndexLogbuch = %5")
                          .arg(calls[i], days[i], times[i])
                          .arg(i, 2, 10, QChar('0'))
                          .arg(id));
        }
        Database db = OpenDatabase(Settings().PathDB(), false, true);
        Recordset rs = db.OpenRecordset("SELECT CallRuft, Datum, Zeit, QslVia FROM tblLogbuch");
        ReportRowOrder order;
        std::string key;
        for (; !rs.Eof(); rs.MoveNext()) {
            key.clear();
            AppendOrderKey(key, rs.Fields(0).Value(), true);
            AppendOrderKey(key, rs.Fields(1).Value(), false);
            AppendOrderKey(key, rs.Fields(2).Value(), false);
            order.Add({}, key, rs.Bookmark());
        }
        QStringList names;
        for (const ReportRowOrder::Block &block : order.Blocks())
            for (const DbBookmark row : block.rows) {
                rs.SetBookmark(row);
                names << rs.Fields(3).toString();
            }
        QCOMPARE(names, EngineOrder("CallRuft, Datum, Zeit"));
    }

    // A logbook entered out of order, with repeated days and times: the reports list the QSOs
    // of a block as the engine orders them.
    void reportsOrderAsTheEngine()
    {
        AwardsFixture f;
        QRandomGenerator random(40);
        const QStringList zones = {"7", "07", " 7", "14", "14", "3", "7a"};
        const QStringList calls = {"DL1AAA", "dl1aaa", "DK2BBB", "DL1AA", "DJ3CCC"};
        const QStringList locators = {"JO62AB", "jo62CD", "JO62XY", "JN58TD", "JO01AA"};
        for (int i = 0; i < 120; ++i) {
            const qint64 id = f.db.insertQso();
            f.db.exec(QString("UPDATE tblLogbuch SET CallRuft = '%1', Locator = '%2', "
                              "CqZone = '%3', Datum = '2003-0%4-01', Zeit = '1%5:00:00', "
                              "QslVia = 'Mgr%6' WHERE IndexLogbuch = %7")
                          .arg(calls[random.bounded(int(calls.size()))],
                               locators[random.bounded(int(locators.size()))],
                               zones[random.bounded(int(zones.size()))])
                          .arg(random.bounded(1, 4))
                          .arg(random.bounded(3))
                          .arg(i, 3, 10, QChar('0'))
                          .arg(id));
        }
        const QString zonesFile = m_dir.filePath("zonen.txt");
        QVERIFY(ZonesReport::Output("1", zonesFile, ZoneKind::Cq(), AwardFilters{},
                                    Settings().PathDB()));
        QCOMPARE(ReportOrder(zonesFile), EngineOrder("Val(CqZone), CqZone, Datum, Zeit"));
        const QString squaresFile = m_dir.filePath("mittelfelder.txt");
        QVERIFY(SquaresReport::Output("1", squaresFile, AwardFilters{}, Settings().PathDB()));
        QCOMPARE(ReportOrder(squaresFile), EngineOrder("Left(Locator, 4), CallRuft, Datum, Zeit"));
    }
};
MURVEX_TEST(tst_ReportRowOrder)
#include "tst_ReportRowOrder.moc"
