#include "TestRunner.h"

#include "FixtureDb.h"
#include "logbook/clsQsoListen.h"
#include "platform/widgets/ListView.h"
#include "ScriptedResponder.h"

#include <QHeaderView>
#include <QTest>

namespace {
QString keys(const ListView &list)
{
    QStringList out;
    for (int i = 0; i < list.rowCount(); ++i)
        out << list.rowKey(i);
    return out.join(',');
}

QString captions(const ListView &list)
{
    QStringList out;
    for (int i = 0; i < list.columnCount(); ++i)
        out << QString("%1 %2").arg(list.column(i).caption).arg(list.column(i).widthTwips);
    return out.join(", ");
}

QString rowCells(const ListView &list, int row)
{
    QStringList out;
    for (int i = 0; i < list.columnCount(); ++i)
        out << list.cell(row, i);
    return out.join('|');
}

QString il(qint64 nr)
{
    return "IL" + QString::number(nr);
}

const QString kShared = "Rufzeichen 1300, Qsl via 900, DatumSort 0, Datum 1000, Zeit 600, "
                        "Frequenz 950, Betriebsart 950";
}

class tst_clsQsoListen : public QObject {
    Q_OBJECT
private slots:
    void columnsByListType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("cells");
        QTest::newRow("call") << "QsoZumCall" << ", Qsl-Status 1900"
                              << "DL1ABC||20240315|15.03.2024|07:05|7 MHz|SSB|Direkt erhalten";
        QTest::newRow("square") << "QsoZumLocator" << ", RST 550"
                                << "DL1ABC||20240315|15.03.2024|07:05|7 MHz|SSB|57";
        QTest::newRow("dok") << "QsoZumDok" << ", RST 550, In Qso mit 1200"
                             << "DL1ABC||20240315|15.03.2024|07:05|7 MHz|SSB|57|DE0XQZ";
        QTest::newRow("zone") << "QsoZurZone" << ""
                              << "DL1ABC||20240315|15.03.2024|07:05|7 MHz|SSB";
        QTest::newRow("later") << "QsoSpäterBearbeiten" << ", RST 550, In Qso mit 1300"
                               << "DL1ABC||20240315|15.03.2024|07:05|7 MHz|SSB|57|DE0XQZ";
        QTest::newRow("cards to make") << "QslNochZuErstellen" << ", RST 550, In Qso mit 1300"
                                       << "DL1ABC||20240315|15.03.2024|07:05|7 MHz|SSB|57|DE0XQZ";
    }
    void columnsByListType()
    {
        QFETCH(QString, type);
        QFETCH(QString, extra);
        QFETCH(QString, cells);
        FixtureDb db;
        const QString ab = type == "QsoSpäterBearbeiten" ? "S" : "N";
        const qint64 nr = db.insertQso({{"Datum", "15.03.2024"}, {"Zeit", "07:05:59"},
                                        {"QslVia", DbValue()}, {"QslAb", ab}, {"QslAn", "D"},
                                        {"Rapport", "57"}, {"Locator", "JO31AB"},
                                        {"Dok", "X-99"}, {"CqZone", "14"}});
        clsQsoListen query;
        query.setPathDB(db.path());
        query.setListType(type);
        query.setGridInLists(true);
        query.setSearchCall("DL1ABC");
        query.setSelMittelfeld("JO31");
        query.setSelDok("X-99");
        query.setSelZoneType("Cq");
        query.setSelZone(14);
        ListView list;
        query.LoadListView(&list);
        QCOMPARE(captions(list), kShared + extra);
        QVERIFY(list.isColumnHidden(2));
        QVERIFY(list.headersVisible());
        QVERIFY(list.gridLines());
        QCOMPARE(keys(list), il(nr));
        QCOMPARE(rowCells(list, 0), cells);
        QCOMPARE(query.SearchResultCount(), 1);
    }

    // Texts come whole whatever they hold and whatever the row before held.
    void cellsComeAsStored()
    {
        FixtureDb db;
        const QString longVia = QString("Manager ").repeated(40) + "Ä";
        const qint64 a = db.insertQso({{"Datum", "15.03.2024"}, {"Zeit", "07:05:59"},
                                       {"QslVia", longVia}, {"QslAn", "D"},
                                       {"Frequenz", "7 MHz"}, {"Betriebsart", "SSB"}});
        const qint64 b = db.insertQso({{"Datum", "16.03.2024"}, {"Zeit", "23:59:00"},
                                       {"QslVia", "DÖ1XYZ 📻"}, {"QslAn", DbValue()},
                                       {"Frequenz", "14,2"}, {"Betriebsart", "CW"}});
        const qint64 c = db.insertQso({{"Datum", "17.03.2024"}, {"Zeit", "00:00:00"},
                                       {"QslVia", ""}, {"QslAn", "D"},
                                       {"Frequenz", "2 m"}, {"Betriebsart", "FM"}});
        clsQsoListen query;
        query.setPathDB(db.path());
        query.setListType("QsoZumCall");
        query.setSearchCall("DL1ABC");
        ListView list;
        query.LoadListView(&list);
        QCOMPARE(keys(list), QStringList({il(a), il(b), il(c)}).join(','));
        QCOMPARE(rowCells(list, 0),
                 "DL1ABC|" + longVia + "|20240315|15.03.2024|07:05|7 MHz|SSB|Direkt erhalten");
        QCOMPARE(rowCells(list, 1), QString("DL1ABC|DÖ1XYZ 📻|20240316|16.03.2024|23:59|14,2|CW|"));
        QCOMPARE(rowCells(list, 2), QString("DL1ABC||20240317|17.03.2024|00:00|2 m|FM|Direkt erhalten"));
    }

    void emptyResult_data()
    {
        QTest::addColumn<bool>("info");
        QTest::newRow("without information row") << false;
        QTest::newRow("with information row") << true;
    }
    void emptyResult()
    {
        QFETCH(bool, info);
        FixtureDb db;
        db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"}});
        clsQsoListen query;
        query.setPathDB(db.path());
        query.setListType("QsoZumCall");
        query.setGridInLists(true);
        query.setShowInfoWhenBlank(info);
        ListView list;
        query.setSearchCall("DL1ABC");
        query.LoadListView(&list);
        QCOMPARE(query.SearchResultCount(), 1);

        query.setSearchCall("DK0NIX");
        query.LoadListView(&list);
        QCOMPARE(query.SearchResultCount(), 0);
        QVERIFY(!list.headersVisible());
        QVERIFY(!list.gridLines());
        if (!info) {
            QCOMPARE(list.columnCount(), 0);
            QCOMPARE(list.rowCount(), 0);
        } else {
            QCOMPARE(captions(list), QString("Hinweis zum Suchergebnis 4000"));
            QCOMPARE(list.rowCount(), 1);
            QCOMPARE(list.cell(0, 0), QString("Keine passenden Qso's gefunden !!!"));
            QCOMPARE(list.rowKey(0), QString());
        }
    }

    void baseCallSearchFindsEveryForm_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("worked");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");   // indexes into the QSOs below
        QTest::newRow("base call, any form") << true << false << false << "ea8/dl1abc" << "0,1,2";
        QTest::newRow("base call with suffix") << true << false << false << "DL1ABC/MM" << "0,1,2";
        QTest::newRow("exact call only") << false << false << false << "DL1ABC/P" << "1";
        QTest::newRow("call case ignored") << false << false << false << "dl1abc" << "0";
        QTest::newRow("base call prefix") << true << false << true << "DL1" << "0,1,2,3";
        QTest::newRow("empty prefix lists every call") << false << false << true << ""
                                                << "0,1,2,3,4";
        QTest::newRow("wildcard typed in prefix") << false << false << true << "DL?A" << "0,1";
        QTest::newRow("worked base call") << true << true << false << "OH2/DE0XQZ" << "0,1,3";
        QTest::newRow("worked exact") << false << true << false << "DE0XQZ/P" << "3";
        QTest::newRow("empty worked prefix skips Null")
            << true << true << true << "" << "0,1,3,4";
        QTest::newRow("quote matched literally") << false << false << false << "O'HARA" << "4";
    }
    void baseCallSearchFindsEveryForm()
    {
        QFETCH(bool, extended);
        QFETCH(bool, worked);
        QFETCH(bool, prefix);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        FixtureDb db;
        QList<qint64> nr;
        nr << db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"},
                            {"CallVerkehrtMit", "DE0XQZ"}, {"CallVerkehrtMitSelect", "DE0XQZ"}});
        nr << db.insertQso({{"CallRuft", "DL1ABC/P"}, {"CallSelect", "DL1ABC"},
                            {"CallVerkehrtMit", "OH2/DE0XQZ"}, {"CallVerkehrtMitSelect", "DE0XQZ"}});
        nr << db.insertQso({{"CallRuft", "EA8/DL1ABC"}, {"CallSelect", "DL1ABC"},
                            {"CallVerkehrtMit", "DK5XX"},
                            {"CallVerkehrtMitSelect", DbValue()}});
        nr << db.insertQso({{"CallRuft", "DL1XYZ"}, {"CallSelect", "DL1XYZ"},
                            {"CallVerkehrtMit", "DE0XQZ/P"}, {"CallVerkehrtMitSelect", "DE0XQZ"}});
        nr << db.insertQso({{"CallRuft", "O'HARA"}, {"CallSelect", "O'HARA"},
                            {"CallVerkehrtMit", "X"}, {"CallVerkehrtMitSelect", ""}});
        clsQsoListen query;
        query.setPathDB(db.path());
        query.setListType("QsoZumCall");
        query.setSearchExtended(extended);
        query.setSearchWorkedCall(worked);
        query.setSearchPrefix(prefix);
        query.setSearchCall(search);
        ListView list;
        query.LoadListView(&list);
        QStringList want;
        for (const QString &i : expected.split(','))
            want << il(nr[i.toInt()]);
        QStringList got = keys(list).split(',');
        got.sort();
        want.sort();
        QCOMPARE(got, want);
        QCOMPARE(query.SearchResultCount(), qint32(want.size()));
    }

    void awardListsFilter()
    {
        FixtureDb db;
        const qint64 a = db.insertQso({{"CallRuft", "DL1A"}, {"Locator", "JO31AB"}, {"Dok", "X-99"},
                                       {"CqZone", "14"}, {"ItuZone", "28"}, {"Datum", "01.01.2024"}});
        const qint64 b = db.insertQso({{"CallRuft", "DL1B"}, {"Locator", "jo31cd"}, {"Dok", "x-99"},
                                       {"CqZone", "014"}, {"ItuZone", "28"}, {"Datum", "31.12.2023"},
                                       {"Frequenz", "14 MHz"}, {"Betriebsart", "CW"}});
        const qint64 c = db.insertQso({{"CallRuft", "OH1C"}, {"Locator", "JO31EF"}, {"Dok", "X-99"},
                                       {"CqZone", "14"}, {"ItuZone", "28"}, {"Datum", "05.05.2024"}});
        clsQsoListen query;
        query.setPathDB(db.path());
        ListView list;
        auto run = [&](const QString &type) {
            query.setListType(type);
            query.LoadListView(&list);
            QStringList got = keys(list).split(',', Qt::SkipEmptyParts);
            got.sort();
            return got.join(',');
        };
        auto set = [](std::initializer_list<qint64> nrs) {
            QStringList out;
            for (qint64 n : nrs)
                out << il(n);
            out.sort();
            return out.join(',');
        };
        query.setSelMittelfeld("JO31");
        QCOMPARE(run("QsoZumLocator"), set({a, b}));   // German stations only
        query.setSelDok("X-99");
        QCOMPARE(run("QsoZumDok"), set({a, b}));
        query.setSelZoneType("Cq");
        query.setSelZone(14);
        QCOMPARE(run("QsoZurZone"), set({a, b, c}));   // a zone counts by its number
        query.setSelZoneType("Itu");
        query.setSelZone(28);
        QCOMPARE(run("QsoZurZone"), set({a, b, c}));

        query.setSelJahr("2024");
        QCOMPARE(run("QsoZurZone"), set({a, c}));
        query.setSelFrequenz("7 MHz");
        QCOMPARE(run("QsoZurZone"), set({a, c}));
        query.setSelBetriebsart("CW");
        QCOMPARE(run("QsoZurZone"), QString());
        QCOMPARE(query.SearchResultCount(), 0);
        query.setSelJahr("");
        query.setSelFrequenz("");
        QCOMPARE(run("QsoZumDok"), set({b}));
        QCOMPARE(query.SearchResultCount(), 1);
    }

    void workListsComeSorted()
    {
        FixtureDb db;
        const qint64 a = db.insertQso({{"CallRuft", "DL2B"}, {"QslAb", "N"}, {"Datum", "02.01.2024"}});
        const qint64 b = db.insertQso({{"CallRuft", "DL2B"}, {"QslAb", "N"}, {"Datum", "01.01.2024"},
                                       {"Zeit", "23:00:00"}});
        const qint64 c = db.insertQso({{"CallRuft", "DL2B"}, {"QslAb", "N"}, {"Datum", "01.01.2024"},
                                       {"Zeit", "08:00:00"}});
        const qint64 d = db.insertQso({{"CallRuft", "DA1A"}, {"QslAb", "N"}, {"Datum", "09.09.2025"}});
        const qint64 e = db.insertQso({{"CallRuft", "DA1A"}, {"QslAb", "S"}});
        db.insertQso({{"CallRuft", "DA1A"}, {"QslAb", "B"}});
        clsQsoListen query;
        query.setPathDB(db.path());
        query.setSelFrequenz("80 m");   // ignored by the work lists
        ListView list;
        query.setListType("QslNochZuErstellen");
        query.LoadListView(&list);
        QCOMPARE(keys(list), QStringList({il(d), il(c), il(b), il(a)}).join(','));
        query.setListType("QsoSpäterBearbeiten");
        query.LoadListView(&list);
        QCOMPARE(keys(list), il(e));
    }

    void sortChosenStaysOnRefill()
    {
        FixtureDb db;
        const qint64 a = db.insertQso({{"Datum", "02.01.2024"}, {"Frequenz", "14 MHz"}});
        const qint64 b = db.insertQso({{"Datum", "15.12.2023"}, {"Frequenz", "7 MHz"}});
        const qint64 c = db.insertQso({{"Datum", "01.02.2024"}, {"Frequenz", "10 MHz"}});
        clsQsoListen query;
        query.setPathDB(db.path());
        query.setListType("QsoZumCall");
        query.setSearchCall("DL1ABC");
        ListView list;
        query.LoadListView(&list);
        list.headingClick(3);   // "Datum": oldest first
        QCOMPARE(keys(list), QStringList({il(b), il(a), il(c)}).join(','));
        list.headingClick(3);
        QCOMPARE(keys(list), QStringList({il(c), il(a), il(b)}).join(','));
        const qint64 d = db.insertQso({{"Datum", "01.01.2030"}});
        query.LoadListView(&list);
        QVERIFY(list.sorted());
        QCOMPARE(list.sortKey(), 2);
        QCOMPARE(keys(list), QStringList({il(d), il(c), il(a), il(b)}).join(','));
    }

    void failuresLeaveTheListAsItWas_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("zoneType");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("missingFile");
        QTest::newRow("unknown list type") << "QsoZumLand" << "" << "" << false;
        QTest::newRow("zone type") << "QsoZurZone" << "cq" << "" << false;
        QTest::newRow("year not a number") << "QsoZumDok" << "" << "20x4" << false;
        QTest::newRow("year that would change the statement")
            << "QsoZumLocator" << "" << "2024 OR 1=1" << false;
        QTest::newRow("missing database") << "QsoZumCall" << "" << "" << true;
    }
    void failuresLeaveTheListAsItWas()
    {
        QFETCH(QString, type);
        QFETCH(QString, zoneType);
        QFETCH(QString, year);
        QFETCH(bool, missingFile);
        FixtureDb db;
        db.insertQso();
        db.insertQso();
        clsQsoListen query;
        query.setPathDB(db.path());
        query.setListType("QsoZumCall");
        query.setSearchCall("DL1ABC");
        ListView list;
        query.LoadListView(&list);
        QCOMPARE(query.SearchResultCount(), 2);
        const QString before = keys(list);

        query.setListType(type);
        query.setSelZoneType(zoneType);
        query.setSelJahr(year);
        if (missingFile)
            query.setPathDB(db.folder() + "missing.mdb");
        ScriptedResponder boxes;
        boxes.queue(1);
        query.LoadListView(&list);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("clsQsoListen - LoadListView"));
        QCOMPARE(boxes.boxes().first().icon(), int(Vb::Critical));
        QCOMPARE(keys(list), before);
        QCOMPARE(list.columnCount(), 8);
        QCOMPARE(query.SearchResultCount(), 2);
    }

    void unreadableRowKeepsTheRowsBefore()
    {
        FixtureDb db;
        const qint64 a = db.insertQso({{"Datum", "01.01.2024"}});
        const qint64 b = db.insertQso({{"Datum", "02.01.2024"}});
        db.exec(QString("UPDATE tblLogbuch SET Datum = NULL WHERE IndexLogbuch = %1").arg(b));
        clsQsoListen query;
        query.setPathDB(db.path());
        query.setListType("QsoZumCall");
        query.setSearchCall("DL1ABC");
        ListView list;
        ScriptedResponder boxes;
        boxes.queue(1);
        query.LoadListView(&list);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(list.columnCount(), 8);
        QCOMPARE(keys(list), il(a));
        QCOMPARE(query.SearchResultCount(), 0);
    }
};
MURVEX_TEST(tst_clsQsoListen)
#include "tst_clsQsoListen.moc"
