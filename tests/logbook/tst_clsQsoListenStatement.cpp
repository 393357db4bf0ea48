#include "TestRunner.h"

#include "logbook/clsQsoListen.h"
#include "platform/core/Errors.h"

#include <QTest>

// The statement text each list type runs.
class tst_clsQsoListenStatement : public QObject {
    Q_OBJECT

    // The call list with the search values of the current row of callSearch_data.
    static clsQsoListen callList()
    {
        QFETCH(bool, extended);
        QFETCH(bool, worked);
        QFETCH(bool, prefix);
        QFETCH(QString, call);
        clsQsoListen list;
        list.setListType("QsoZumCall");
        list.setSearchExtended(extended);
        list.setSearchWorkedCall(worked);
        list.setSearchPrefix(prefix);
        list.setSearchCall(call);
        return list;
    }

private slots:
    void callSearch_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("worked");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("expected");
        const QString b = "SELECT * From tblLogbuch WHERE ((";
        QTest::newRow("base call") << true << false << false << "ea8/dl1abc/p"
                                   << b + "CallSelect='DL1ABC'));";
        QTest::newRow("base call prefix") << true << false << true << "dl1a"
                                          << b + "CallSelect Like 'DL1A*'));";
        QTest::newRow("worked base call") << true << true << false << "DL1ABC/QRP"
                                          << b + "CallVerkehrtMitSelect='DL1ABC'));";
        QTest::newRow("worked base call prefix")
            << true << true << true << "PA/DL1" << b + "CallVerkehrtMitSelect Like 'DL1*'));";
        QTest::newRow("calling call as typed") << false << false << false << "dl1abc/p"
                                               << b + "CallRuft='dl1abc/p'));";
        QTest::newRow("calling call prefix") << false << false << true << "DL?A"
                                             << b + "CallRuft Like 'DL?A*'));";
        QTest::newRow("worked call") << false << true << false << "DL1ABC"
                                     << b + "CallVerkehrtMit='DL1ABC'));";
        QTest::newRow("worked call prefix") << false << true << true << ""
                                            << b + "CallVerkehrtMit Like '*'));";
        QTest::newRow("quote doubled") << false << false << false << "O'BRIEN"
                                       << b + "CallRuft='O''BRIEN'));";
    }
    void callSearch()
    {
        QFETCH(QString, expected);
        clsQsoListen list = callList();
        // Award filters do not apply to the call list.
        list.setSelFrequenz("7 MHz");
        list.setSelBetriebsart("SSB");
        list.setSelJahr("2024");
        QCOMPARE(list.Statement(), expected);
    }

    // The call list runs the same search naming only the fields its rows show.
    void callListNamesItsFields_data() { callSearch_data(); }
    void callListNamesItsFields()
    {
        QFETCH(QString, expected);
        const clsQsoListen list = callList();
        expected.replace("SELECT *", "SELECT IndexLogbuch, CallRuft, QslVia, Datum, Zeit, "
                                     "Frequenz, Betriebsart, QslAn");
        QCOMPARE(list.ListStatement(), expected);
    }

    // The other lists run their search over every field.
    void otherListsRunTheirSearch_data()
    {
        QTest::addColumn<QString>("type");
        for (const char *type : {"QsoZumLocator", "QsoZumDok", "QsoZurZone", "QslNochZuErstellen"})
            QTest::newRow(type) << QString(type);
        QTest::newRow("QsoSpäterBearbeiten") << QString("QsoSpäterBearbeiten");
    }
    void otherListsRunTheirSearch()
    {
        QFETCH(QString, type);
        clsQsoListen list;
        list.setListType(type);
        list.setSelMittelfeld("JO31");
        list.setSelDok("X-99");
        list.setSelZoneType("Cq");
        list.setSelZone(14);
        QCOMPARE(list.ListStatement(), list.Statement());
        QVERIFY(list.ListStatement().startsWith("SELECT * "));
    }

    void awardLists_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("zoneType");
        QTest::addColumn<QString>("frequenz");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("expected");
        const QString b = "SELECT * From tblLogbuch ";
        QTest::newRow("square") << "QsoZumLocator" << "" << "" << "" << ""
                                << b + "WHERE (((Left([CallRuft],1))='D') AND "
                                       "((Left([Locator],4))='JO31'));";
        QTest::newRow("square, all filters")
            << "QsoZumLocator" << "" << "7 MHz" << "SSB" << "2024"
            << b + "WHERE (((Left([CallRuft],1))='D') AND ((Left([Locator],4))='JO31') AND "
                   "(Frequenz='7 MHz') AND (Betriebsart='SSB') AND "
                   "((Format(Datum,'yyyy'))=2024));";
        QTest::newRow("dok, mode only")
            << "QsoZumDok" << "" << "" << "CW" << ""
            << b + "WHERE (((Left([CallRuft],1))='D') AND "
                   "(((((DOK)>='X-') AND ((DOK)<'X.') AND ((Left([DOK],2))='X-')) AND "
                   "((Val(Mid([DOK],3,2)))=99))) AND "
                   "(Betriebsart='CW'));";
        QTest::newRow("itu zone") << "QsoZurZone" << "Itu" << "" << "" << ""
                                  << b + "WHERE (((Val([ItuZone]))=14));";
        QTest::newRow("cq zone, year") << "QsoZurZone" << "Cq" << "" << "" << " 1999 "
                                       << b + "WHERE (((Val([CqZone]))=14) AND "
                                              "((Format(Datum,'yyyy'))=1999));";
        QTest::newRow("quote in a filter")
            << "QsoZumDok" << "" << "14'MHz" << "" << ""
            << b + "WHERE (((Left([CallRuft],1))='D') AND "
                   "(((((DOK)>='X-') AND ((DOK)<'X.') AND ((Left([DOK],2))='X-')) AND "
                   "((Val(Mid([DOK],3,2)))=99))) AND "
                   "(Frequenz='14''MHz'));";
    }
    void awardLists()
    {
        QFETCH(QString, type);
        QFETCH(QString, zoneType);
        QFETCH(QString, frequenz);
        QFETCH(QString, mode);
        QFETCH(QString, year);
        QFETCH(QString, expected);
        clsQsoListen list;
        list.setListType(type);
        list.setSelMittelfeld("JO31");
        list.setSelDok("X-99");
        list.setSelZoneType(zoneType);
        list.setSelZone(14);
        list.setSelFrequenz(frequenz);
        list.setSelBetriebsart(mode);
        list.setSelJahr(year);
        list.setSearchCall("DL1ABC");
        QCOMPARE(list.Statement(), expected);
    }

    void workListsIgnoreFilters()
    {
        clsQsoListen list;
        list.setSelFrequenz("7 MHz");
        list.setSelJahr("2024");
        list.setSearchCall("DL1ABC");
        list.setListType("QsoSpäterBearbeiten");
        QCOMPARE(list.Statement(),
                 QString("SELECT * FROM tblLogbuch WHERE QslAb='S' ORDER BY CallRuft, Datum, Zeit;"));
        list.setListType("QslNochZuErstellen");
        QCOMPARE(list.Statement(),
                 QString("SELECT * FROM tblLogbuch WHERE QslAb='N' ORDER BY CallRuft, Datum, Zeit;"));
    }

    void noStatementWithoutValidValues_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("zoneType");
        QTest::addColumn<QString>("year");
        QTest::newRow("unknown list type") << "QsoZumLand" << "Cq" << "";
        QTest::newRow("list type in other case") << "qsozumcall" << "Cq" << "";
        QTest::newRow("zone type") << "QsoZurZone" << "CQ" << "";
        QTest::newRow("year with text") << "QsoZurZone" << "Cq" << "2024) OR (1=1";
        QTest::newRow("year as decimal") << "QsoZumDok" << "" << "2024.5";
        QTest::newRow("negative year") << "QsoZumLocator" << "" << "-1";
    }
    void noStatementWithoutValidValues()
    {
        QFETCH(QString, type);
        QFETCH(QString, zoneType);
        QFETCH(QString, year);
        clsQsoListen list;
        list.setListType(type);
        list.setSelZoneType(zoneType);
        list.setSelJahr(year);
        QVERIFY_THROWS_EXCEPTION(MurvexError, list.Statement());
    }
};
MURVEX_TEST(tst_clsQsoListenStatement)
#include "tst_clsQsoListenStatement.moc"
