#include "EngineErrors.h"
#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "platform/core/Clock.h"
#include "startup/clsDaten.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <QTest>

namespace {
QStringList Items(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i) + "=" + QString::number(box.itemData(i).toInt());
    return items;
}
}

class tst_clsDaten : public QObject {
    Q_OBJECT
private slots:
    void fillersPutRowsAndIdsIntoTheBox()
    {
        FixtureDb fx;
        fx.exec("INSERT INTO tblEigeneCalls VALUES (3, 'DE0XQZ'), (7, 'DL0ABC');"
                "INSERT INTO tblEigeneDoks VALUES (2, 'A-01');"
                "INSERT INTO tblLocator VALUES (4, 'JN49DA');"
                "INSERT INTO tblStationen VALUES (5, 'Transceiver');"
                "INSERT INTO tblAntennen VALUES (6, 'Dipol'), (8, 'Beam');"
                "INSERT INTO tblFrequenzen VALUES ('14 MHz', '20 m', 5), ('7 MHz', '40 m', 3);"
                "INSERT INTO tblBetriebsarten VALUES ('SSB'), ('CW');"
                "INSERT INTO tblZeitraum VALUES ('000000', '1900-01-01', '2099-12-31', ' Alle Daten', 'Alle'),"
                "('200000', '2000-01-01', '2000-12-31', 'Jahr 2000', 'J 00');");
        clsDaten lists;
        lists.setPathDB(fx.path());
        QComboBox box;
        box.addItem("old");
        lists.LoadComboBoxRufzeichen(&box);
        QCOMPARE(Items(box), QStringList({"DE0XQZ=3", "DL0ABC=7"}));
        lists.LoadComboBoxRufzeichen(&box);   // filling twice leaves each row once
        QCOMPARE(Items(box), QStringList({"DE0XQZ=3", "DL0ABC=7"}));
        QCOMPARE(box.currentIndex(), -1); // the filler selects no entry
        lists.LoadComboBoxDok(&box);
        QCOMPARE(Items(box), QStringList({"A-01=2"}));
        lists.LoadComboBoxLocator(&box);
        QCOMPARE(Items(box), QStringList({"JN49DA=4"}));
        lists.LoadComboBoxStation(&box);
        QCOMPARE(Items(box), QStringList({"Transceiver=5"}));
        lists.LoadComboBoxAntenne(&box);
        QCOMPARE(Items(box), QStringList({"Dipol=6", "Beam=8"}));
        // Lists without ids carry item data 0 and come in the order the table gives.
        lists.LoadComboBoxFrequenz(&box);
        QCOMPARE(Items(box), QStringList({"14 MHz=0", "7 MHz=0"}));
        QVERIFY(!box.itemData(0).isValid());
        lists.LoadComboBoxBetriebsart(&box);
        QCOMPARE(Items(box), QStringList({"SSB=0", "CW=0"}));
        lists.LoadComboBoxZeitraum(&box);
        QCOMPARE(Items(box), QStringList({" Alle Daten=0", "Jahr 2000=0"}));
    }

    void emptyTableGivesEmptyBox()
    {
        FixtureDb fx;
        clsDaten lists;
        lists.setPathDB(fx.path());
        QComboBox box;
        box.addItem("old");
        lists.LoadComboBoxAntenne(&box);
        QCOMPARE(box.count(), 0);
    }

    void missingDatabaseLeavesBoxAsItWas()
    {
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        clsDaten lists;
        lists.setPathDB("/nonexistent/folder/Murvex.mdb");
        QComboBox box;
        box.addItem("old");
        lists.LoadComboBoxFrequenz(&box);
        QCOMPARE(box.count(), 1);
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].title, QString("clsDaten - LoadComboBoxFrequenz"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::InvalidPath)));
        // The year list needs no database.
        lists.setAnzahlJahre(2);
        lists.LoadComboBoxJahr(&box);
        QCOMPARE(box.count(), 2);
    }

    void nullTextStopsTheFillAfterEarlierRows()
    {
        FixtureDb fx;
        fx.exec("INSERT INTO tblBetriebsarten VALUES ('SSB'), (NULL), ('CW');");
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        clsDaten lists;
        lists.setPathDB(fx.path());
        QComboBox box;
        lists.LoadComboBoxBetriebsart(&box);
        QCOMPARE(answers.boxes().size(), 1);
        QVERIFY(answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::InvalidUseOfNull)));
        QCOMPARE(box.count(), 1);
    }

    void yearList_data()
    {
        QTest::addColumn<int>("years");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("expected");
        const QDateTime newYear(QDate(2026, 1, 1), QTime(0, 30), Qt::UTC);
        const QDateTime yearEnd(QDate(2026, 12, 31), QTime(22, 0), Qt::UTC);
        QTest::newRow("five years") << 5 << yearEnd
                                    << QStringList({"2022", "2023", "2024", "2025", "2026"});
        QTest::newRow("one year") << 1 << newYear << QStringList({"2026"});
        QTest::newRow("zero") << 0 << newYear << QStringList();
        QTest::newRow("negative") << -3 << newYear << QStringList();
    }
    void yearList()
    {
        QFETCH(int, years);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, expected);
        SetClockOverride(now);
        clsDaten lists;
        lists.setAnzahlJahre(years);
        QComboBox box;
        box.addItem("old");
        lists.LoadComboBoxJahr(&box);
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        QCOMPARE(items, expected);
        if (!expected.isEmpty())
            QCOMPARE(items.last(), QString::number(ClockNowLocal().date().year()));
    }

    void yearListOutsideTheDateRangeKeepsTheBox()
    {
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        clsDaten lists;
        lists.setAnzahlJahre(5000);
        QComboBox box;
        box.addItem("old");
        lists.LoadComboBoxJahr(&box);
        QCOMPARE(box.count(), 1);
        QCOMPARE(answers.boxes().value(0).title, QString("clsDaten - LoadComboBoxJahr"));
    }

    void periodLookup()
    {
        FixtureDb fx;
        fx.exec("INSERT INTO tblZeitraum VALUES ('000000', '1900-01-01', '2099-12-31', ' Alle Daten', 'Alle'),"
                "('200000', '2000-01-01', '2000-12-31', 'Jahr 2000', 'J 00'),"
                "('2000Q1', '2000-01-01', '2000-03-31', '1. Quartal 2000', 'Q1/00');");
        clsDaten lists;
        QCOMPARE(lists.DatumVon(), QDate(1899, 12, 30));
        lists.setPathDB(fx.path());
        lists.setZeitraum("1. Quartal 2000");
        QCOMPARE(lists.DatumVon(), QDate(2000, 1, 1));
        QCOMPARE(lists.DatumBis(), QDate(2000, 3, 31));
        lists.setZeitraum(" Alle Daten");
        QCOMPARE(lists.DatumVon(), QDate(1900, 1, 1));
        QCOMPARE(lists.DatumBis(), QDate(2099, 12, 31));
    }

    void unknownPeriodLeavesNoValidRange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "Jahr 1999";
        QTest::newRow("without the leading blank") << "Alle Daten";
    }
    void unknownPeriodLeavesNoValidRange()
    {
        QFETCH(QString, name);
        FixtureDb fx;
        fx.exec("INSERT INTO tblZeitraum VALUES ('000000', '1900-01-01', '2099-12-31', ' Alle Daten', 'Alle');");
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        clsDaten lists;
        lists.setPathDB(fx.path());
        lists.setZeitraum(" Alle Daten");
        lists.setZeitraum(name);
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(answers.boxes()[0].title, QString("clsDaten - Zeitraum - Let"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        // No date lies in the range left behind.
        QVERIFY(lists.DatumVon() > lists.DatumBis());
        QVERIFY(lists.DatumVon() > QDate(2099, 12, 31));
        QVERIFY(lists.DatumBis() < QDate(1900, 1, 1));
    }

    void periodWithoutDateShowsErrorBox()
    {
        FixtureDb fx;
        fx.exec("INSERT INTO tblZeitraum VALUES ('2000', '2000-01-01', NULL, 'Halb', 'H');");
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        clsDaten lists;
        lists.setPathDB(fx.path());
        lists.setZeitraum("Halb");
        QCOMPARE(answers.boxes().value(0).title, QString("clsDaten - Zeitraum Let"));
        QVERIFY(answers.boxes().value(0).text.startsWith(ErrorBoxStart(DbError::InvalidUseOfNull)));
        QCOMPARE(lists.DatumVon(), QDate(2000, 1, 1));     // taken before the failure
        QCOMPARE(lists.DatumBis(), QDate(1899, 12, 30));   // keeps its old value
    }

    void starterDatabaseFillsEveryBox()
    {
        FixtureDb fx(FixtureDb::WithSeed);
        fx.usePathDB();
        QComboBox box;
        LookupLists().LoadComboBoxFrequenz(&box);
        QVERIFY(box.findText("7 MHz") >= 0);
        LookupLists().LoadComboBoxBetriebsart(&box);
        QVERIFY(box.findText("SSB") >= 0);
        LookupLists().LoadComboBoxZeitraum(&box);
        QVERIFY(box.findText(" Alle Daten") >= 0);
        LookupLists().LoadComboBoxRufzeichen(&box);
        QVERIFY(box.findText("DE0XQZ") >= 0);
        LookupLists().setZeitraum("Jahr 2026");
        QCOMPARE(LookupLists().DatumVon(), QDate(2026, 1, 1));
        QCOMPARE(fx.count("tblDistrikte", "IndexDistrikt = 22"), 1L);
        QVERIFY(fx.count("tblDoks") > 20);
        QVERIFY(fx.count("tblCallbook") > 0);
        QVERIFY(fx.count("tblLogbuch", "EigenesCall = 1") > 0);
    }
};
MURVEX_TEST(tst_clsDaten)
#include "tst_clsDaten.moc"
