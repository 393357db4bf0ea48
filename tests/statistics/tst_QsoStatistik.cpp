#include "FixtureDb.h"
#include "TestRunner.h"

#include "platform/db/Db.h"
#include "statistics/QsoStatistik.h"

#include <QTest>

// The groups the evaluations count in memory are the groups their grouped queries give:
// the same texts, counts, bands and order, also for frequencies written in several ways, days
// stored with a time, weeks across the turn of a year and texts that name no day.
class tst_QsoStatistik : public QObject {
    Q_OBJECT

    // The groups as text: "value|band|qso" per group.
    static QStringList texts(const std::vector<QsoStatistik::GroupCount> &groups)
    {
        QStringList rows;
        for (const QsoStatistik::GroupCount &g : groups)
            rows << g.value.toStringOrEmpty() + '|' + g.band + '|' + QString::number(g.qso);
        return rows;
    }

    // The groups of the evaluation's own query.
    static QStringList queried(const QString &path, int auswertung, const QString &von,
                               const QString &bis)
    {
        Database db = OpenDatabase(path, false, true);
        Recordset rs = db.OpenRecordset(QsoStatistik::Sql(auswertung, von, bis), dbOpenDynaset);
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext())
            rows << rs.Fields(0).toStringOrEmpty() + '|'
                        + (auswertung == QsoStatistik::ProBand ? rs.Fields("Band").toStringOrEmpty()
                                                               : QString())
                        + '|' + rs.Fields("QSO").toString();
        return rows;
    }

    static void fill(const FixtureDb &db)
    {
        db.exec("DELETE FROM tblLogbuch");
        // Frequencies in several spellings (the first in table order names the group), one
        // without a band, one missing; two bands sharing a sort number.
        db.exec("UPDATE tblFrequenzen SET Sortiertfolge = 3 WHERE Frequenz = '14 MHz'");
        const char *const rows[][2] = {
            {"2000-01-01", "7 mhz"}, {"2000-01-01", "7 MHz"}, {"2000-01-02", "7 MHZ"},
            {"1999-12-31", "14 MHz"}, {"2000-12-31", "14 mhz"}, {"2001-01-01", "3,5 MHz"},
            {"2004-12-31", "5 MHz"}, {"2005-01-01 12:30", "7 MHz"}, {"2005-01-01", NULL},
            {"1998-06-15", "1,8 MHz"}, {"2000-02-29", "7 MHz"}, {"2000-01-08", "7 mhz"},
        };
        for (const auto &row : rows)
            db.exec(QString("INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, Frequenz) VALUES "
                            "('DL1ABC', '%1', '12:00:00', %2)")
                        .arg(row[0], row[1] ? "'" + QString(row[1]) + "'" : QString("NULL")));
    }

private slots:
    void groupsAsTheQueryGivesThem_data()
    {
        QTest::addColumn<int>("auswertung");
        QTest::addColumn<bool>("dayWithoutDate");
        for (int a = QsoStatistik::ProBand; a <= QsoStatistik::ProJahr; ++a) {
            const QString name = QsoStatistik::AuswertungTexte()[a];
            QTest::newRow(qPrintable(name)) << a << false;
            QTest::newRow(qPrintable(name + ", a day's text that names no day")) << a << true;
        }
    }
    void groupsAsTheQueryGivesThem()
    {
        QFETCH(int, auswertung);
        QFETCH(bool, dayWithoutDate);
        FixtureDb db(FixtureDb::WithSeed);
        fill(db);
        if (dayWithoutDate)
            db.exec("INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, Frequenz) VALUES "
                    "('DL1ABC', '2000-13-45', '12:00:00', '7 MHz')");
        for (const auto &[von, bis] : {std::pair{"#01/01/1900#", "#12/31/2099#"},
                                       std::pair{"#01/01/2000#", "#12/31/2000#"},
                                       std::pair{"#01/01/2030#", "#12/31/2030#"}}) {
            const QStringList expected = queried(db.path(), auswertung, von, bis);
            QCOMPARE(texts(QsoStatistik::Count(db.path(), auswertung, von, bis)), expected);
        }
    }

    // The figures themselves, for the two walks that make their groups: the first spelling
    // of a frequency names its group, bands of one sort number come in frequency order, weeks
    // begin on Sunday and week 1 holds 1 January.
    void bandsAndWeeks()
    {
        FixtureDb db(FixtureDb::WithSeed);
        fill(db);
        const QString von = "#01/01/1900#", bis = "#12/31/2099#";
        QCOMPARE(texts(QsoStatistik::Count(db.path(), QsoStatistik::ProBand, von, bis)),
                 (QStringList{"1,8 MHz|160 m|1", "3,5 MHz|80 m|1", "14 MHz|20 m|2",
                              "7 mhz|40 m|6"}));
        QCOMPARE(texts(QsoStatistik::Count(db.path(), QsoStatistik::ProWoche, von, bis)),
                 (QStringList{"1998/25||1", "1999/53||1", "2000/01||2", "2000/02||2", "2000/10||1",
                              "2000/54||1", "2001/01||1", "2004/53||1", "2005/01||2"}));
    }
};

MURVEX_TEST(tst_QsoStatistik)
#include "tst_QsoStatistik.moc"
