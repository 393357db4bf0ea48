#include "TestRunner.h"

#include "awards/SquaresEvaluation.h"
#include "FixtureDb.h"
#include "platform/db/Db.h"

#include <QTest>

// The squares evaluation counts equal QSOs once, as the engine's DISTINCT over the seven
// fields would: case-blind where the logbook's fields are, Null equal to Null, numbers by
// value, and the first of equal QSOs giving the square, taken as stored. Each case is checked
// against the expected squares and against that query's rows on the same logbook.
class tst_SquaresEvaluation : public QObject {
    Q_OBJECT

    static QString squares(const QList<SquaresEvaluation::Square> &list)
    {
        QStringList parts;
        for (const SquaresEvaluation::Square &square : list)
            parts << square.mittelfeld + ":" + QString::number(square.qsos);
        return parts.join(' ');
    }

private slots:
    void equalQsos_data()
    {
        // Rows as SQL values of (CallRuft, CallVerkehrtMit, Datum, Zeit, Frequenz, Betriebsart,
        // Locator), in the order they are stored.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        const QString base = "'2000-03-01', '12:00:00', '7 MHz', 'SSB'";
        QTest::newRow("calls differ in case")
            << QStringList{"'DL1AAA', 'DK0XX', " + base + ", 'JO62AB'",
                           "'dl1aaa', 'dk0xx', " + base + ", 'JO62AB'"}
            << "JO62:1";
        QTest::newRow("frequency and mode differ in case")
            << QStringList{"'DL1AAA', 'DK0XX', '2000-03-01', '12:00:00', '7 MHz', 'SSB', 'JO62AB'",
                           "'DL1AAA', 'DK0XX', '2000-03-01', '12:00:00', '7 mhz', 'ssb', 'JO62AB'"}
            << "JO62:1";
        QTest::newRow("locators differ in case, the first one's square counts")
            << QStringList{"'DL1AAA', 'DK0XX', " + base + ", 'jo62ab'",
                           "'DL1AAA', 'DK0XX', " + base + ", 'JO62AB'",
                           "'DL1AAA', 'DK0XX', " + base + ", 'Jo62Ab'"}
            << "jo62:1";
        QTest::newRow("squares as stored, in case-blind order")
            << QStringList{"'DL1AAA', 'DK0XX', " + base + ", 'jo62ab'",
                           "'DL2BBB', 'DK0XX', " + base + ", 'JO62AB'",
                           "'DL3CCC', 'DK0XX', " + base + ", 'JN58TD'",
                           "'DL3CCC', 'DK0XX', " + base + ", 'JO01AA'",
                           "'DL4DDD', 'DK0XX', " + base + ", 'jo01aa'"}
            << "JN58:1 JO01:1 jo01:1 JO62:1 jo62:1";
        QTest::newRow("letters beyond A to Z keep their case")
            << QStringList{"'DL1AAA', 'DÄ0XX', " + base + ", 'JO62AB'",
                           "'DL1AAA', 'Dä0XX', " + base + ", 'JO62AB'"}
            << "JO62:2";
        QTest::newRow("Null equals Null")
            << QStringList{"'DL1AAA', NULL, NULL, NULL, NULL, NULL, 'JO62AB'",
                           "'DL1AAA', NULL, NULL, NULL, NULL, NULL, 'JO62AB'"}
            << "JO62:1";
        QTest::newRow("Null is not the empty text")
            << QStringList{"'DL1AAA', NULL, NULL, NULL, NULL, NULL, 'JO62AB'",
                           "'DL1AAA', '', NULL, NULL, '', NULL, 'JO62AB'"}
            << "JO62:2";
        QTest::newRow("time compares with its case")
            << QStringList{"'DL1AAA', 'DK0XX', '2000-03-01', 'x', '7 MHz', 'SSB', 'JO62AB'",
                           "'DL1AAA', 'DK0XX', '2000-03-01', 'X', '7 MHz', 'SSB', 'JO62AB'"}
            << "JO62:2";
        QTest::newRow("numbers by value")
            << QStringList{"'DL1AAA', 'DK0XX', '2000-03-01', 12, '7 MHz', 'SSB', 'JO62AB'",
                           "'DL1AAA', 'DK0XX', '2000-03-01', '12', '7 MHz', 'SSB', 'JO62AB'",
                           "'DL1AAA', 'DK0XX', '2000-03-01', 12.5, '7 MHz', 'SSB', 'JO62AB'",
                           "'DL1AAA', 'DK0XX', '2000-03-01', '12.5', '7 MHz', 'SSB', 'JO62AB'",
                           "'DL1AAA', 'DK0XX', '2000-03-01', '12.50x', '7 MHz', 'SSB', 'JO62AB'"}
            << "JO62:3";
        QTest::newRow("fields do not run into each other")
            << QStringList{"'DL1AAA', 'AB', " + base + ", 'JO62AB'",
                           "'DL1AAAA', 'B', " + base + ", 'JO62AB'"}
            << "JO62:2";
    }
    void equalQsos()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        FixtureDb db;
        for (const QString &row : rows)
            db.exec("INSERT INTO tblLogbuch (CallRuft, CallVerkehrtMit, Datum, Zeit, Frequenz, "
                    "Betriebsart, Locator) VALUES (" + row + ")");
        const SquaresEvaluation result = SquaresEvaluation::Run(db.path(), QString());
        QCOMPARE(squares(result.Squares()), expected);

        // The engine's own distinct QSOs, each counted in the square of its locator as stored.
        Database reference = OpenDatabase(db.path(), false, true);
        Recordset rs = reference.OpenRecordset(
            "SELECT DISTINCT CallRuft, CallVerkehrtMit, Datum, Zeit, Frequenz, Betriebsart, "
            "Locator FROM tblLogbuch WHERE CallRuft >= 'D' AND CallRuft < 'E' AND Locator >= 'J' "
            "AND Locator < 'K';");
        QMap<QString, qint32> engine;
        for (; !rs.Eof(); rs.MoveNext())
            ++engine[rs.Fields("Locator").toString().left(4)];
        QMap<QString, qint32> evaluated;
        for (const SquaresEvaluation::Square &square : result.Squares())
            evaluated.insert(square.mittelfeld, square.qsos);
        QCOMPARE(evaluated, engine);
    }
};
MURVEX_TEST(tst_SquaresEvaluation)
#include "tst_SquaresEvaluation.moc"
