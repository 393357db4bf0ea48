#include "EngineErrors.h"
#include "FixtureDb.h"
#include "TestRunner.h"

#include "platform/db/Db.h"
#include "platform/db/detail/Connection.h"

#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <sqlite3.h>

// The SQL texts that the program runs, each against a small fixture with the rows the
// original engine returns for it.
namespace {

struct Qso {
    const char *call, *callSelect, *worked, *workedSelect, *freq, *mode, *date, *time, *dok,
        *locator, *cq, *itu, *qslAb, *qslAbDate, *qslAn, *op, *rem1, *rem2;
};

// null pointers stand for Null fields.
const Qso kQsos[] = {
    // 1
    {"DL1ABC", "DL1ABC", "DE0XQZ", "DE0XQZ", "7 MHz", "SSB", "01.01.2000", "10:15:00", "A-01",
     "JO31AB", "14", "28", "N", nullptr, "B", "", "", ""},
    // 2
    {"DL2XYZ/p", "DL2XYZ", "DE0XQZ", "DE0XQZ", "14 MHz", "CW", "02.01.2000", "23:59:59", "a-02",
     "JO32", "14", "28", "B", nullptr, "D", "", "", ""},
    // 3 (a listener's entry: the calling station worked DL1ABC)
    {"OE1AAA", "OE1AAA", "DL1ABC", "DL1ABC", "7 MHz", "SSB", "31.12.2000", "23:05:00", "",
     "JN78", "15", "28", "S", nullptr, "K", "", "", ""},
    // 4
    {"DL1ABC", "DL1ABC", "DE0XQZ", "DE0XQZ", "7 MHz", "CW", "15.03.2001", "06:00:00", "A-01", "",
     "", "", "B", "20.03.2001", "K", "O'Brien", "100% sicher", "a_b"},
    // 5
    {"DF5XX", "DF5XX", "DE0XQZ", "DE0XQZ", "3,5 MHz", "SSB", "01.01.2001", "12:00:00", "B-01",
     "JO40", "14", "29", "N", nullptr, "B", "", "100 Prozent", "axb"},
    // 6
    {"DL1ABD", "DL1ABD", "DE0XQZ", "DE0XQZ", "7 MHz", "FM", "07.01.2001", "08:00:00", "Z-01",
     "jo50xx", "14", "28", "n", nullptr, "B", "", "", ""},
    // 7
    {"DL1ABC", "DL1ABC", "DE0XQZ", "DE0XQZ", "10 MHz", "SSB", "10.06.2001", "18:30:00", "A-02",
     nullptr, nullptr, "", "K", nullptr, "N", "", "", ""},
};

DbValue V(const char *text) { return text ? DbValue(text) : DbValue(); }

void Fill(const FixtureDb &fx)
{
    fx.exec("INSERT INTO tblDistrikte VALUES (1, 'A', 'Baden'), (2, 'B', 'Franken'), "
            "(22, 'Z', 'Sonder-DOKs');"
            "INSERT INTO tblDoks (Dok, Ortskenner, IndexDistrikt, NeverChange) VALUES "
            "('A-01', 'Karlsruhe', 1, 0), ('A-02', 'Freiburg', 1, 0), ('A-03', 'Mannheim', 1, 0),"
            "('B-01', 'Nürnberg', 2, 0), ('Z-01', 'Post', 22, 0);"
            "INSERT INTO tblFrequenzen VALUES ('3,5 MHz', '80 m', 2), ('7 MHz', '40 m', 3), "
            "('14 MHz', '20 m', 5);"
            "INSERT INTO tblBetriebsarten VALUES ('SSB'), ('CW'), ('FM'), ('AM');"
            "INSERT INTO tblOrganisationen VALUES (1, 'DARC', 'Deutscher Amateur-Radio-Club'), "
            "(2, 'AGCW', 'Arbeitsgemeinschaft Telegrafie'), (3, 'VFDB', NULL);"
            "INSERT INTO tblOrganisationenPunkte VALUES (1, 2, '123', '5'), (1, 1, 'M-77', '10'),"
            "(1, 3, '', ''), (2, 1, 'X', '1');"
            "INSERT INTO tblFrequenzliste (Station, Dienst, Frequenz) VALUES "
            "('A', 'Wetter', 3855.0), ('B', NULL, 6000), ('C', 'Rundfunk', 6075.5), "
            "('D', 'wetter', 100.5);");
    for (const Qso &q : kQsos)
        fx.insertQso({{"CallRuft", V(q.call)}, {"CallSelect", V(q.callSelect)},
                      {"CallVerkehrtMit", V(q.worked)}, {"CallVerkehrtMitSelect", V(q.workedSelect)},
                      {"Frequenz", V(q.freq)}, {"Betriebsart", V(q.mode)}, {"Datum", V(q.date)},
                      {"Zeit", V(q.time)}, {"Dok", V(q.dok)}, {"Locator", V(q.locator)},
                      {"CqZone", V(q.cq)}, {"ItuZone", V(q.itu)}, {"QslAb", V(q.qslAb)},
                      {"DatumQslAb", V(q.qslAbDate)}, {"QslAn", V(q.qslAn)},
                      {"CallRuftOp", V(q.op)}, {"Bemerkung1", V(q.rem1)},
                      {"Bemerkung2", V(q.rem2)},
                      {"SwlModus", QString(q.worked) != "DE0XQZ"}});
}

// The rows of a recordset as "a;b;c | d;e;f" (Null as "~"), all columns or the named ones.
QString Rows(Recordset &rs, const QString &columns, bool sortRows)
{
    QStringList names = columns.isEmpty() ? rs.FieldNames() : columns.split(',');
    QStringList rows;
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    while (!rs.Eof()) {
        QStringList cells;
        for (const QString &n : names) {
            const DbValue v = rs.Fields(n.trimmed()).Value();
            cells << (v.isNull() ? QStringLiteral("~") : v.toString());
        }
        rows << cells.join(';');
        rs.MoveNext();
    }
    if (sortRows)
        rows.sort();
    return rows.join(" | ");
}

const QString kAward = "SELECT * From tblLogbuch WHERE (((Left([CallRuft],1))='D') AND ";
const QString kYear = "(Format(Datum,'yyyy'))=";
const QString kStatHead = "tblLogbuch WHERE (((tblLogbuch.Datum) Between #01/01/2000# And #12/31/2001#)) ";
const QString kCross = "TRANSFORM Count(tblLogbuch.IndexLogbuch) AS [Anzahl] "
                       "SELECT tblDoks.DOK, tblDoks.Ortskenner "
                       "FROM tblDoks LEFT JOIN tblLogbuch ON tblDoks.DOK = tblLogbuch.DOK ";
const QString kCrossTail = "GROUP BY tblDoks.DOK, tblDoks.Ortskenner ORDER BY tblDoks.DOK ";
}

class tst_JetSql : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> m_fx;

private slots:
    void initTestCase()
    {
        m_fx = std::make_unique<FixtureDb>();
        Fill(*m_fx);
    }
    void cleanupTestCase() { m_fx.reset(); }

    void queriesGiveTheEnginesRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("columns");   // empty: all columns
        QTest::addColumn<bool>("unordered");     // rows compared sorted
        QTest::addColumn<QString>("expected");

        const QString id = "IndexLogbuch";
        // Label count.
        QTest::newRow("label count")
            << "SELECT Count(IndexLogbuch) AS AnzLabel From tblLogbuch WHERE (((QslAb)='N'));"
            << "AnzLabel" << false << "3";

        // Call search, all eight forms; the user's * and ? act as wildcards, % and _ do not.
        QTest::newRow("CallSelect =") << "SELECT * From tblLogbuch WHERE ((CallSelect='DL1ABC'));"
                                      << id << true << "1 | 4 | 7";
        QTest::newRow("CallSelect = lower case")
            << "SELECT * From tblLogbuch WHERE ((CallSelect='dl1abc'));" << id << true << "1 | 4 | 7";
        QTest::newRow("CallSelect Like prefix")
            << "SELECT * From tblLogbuch WHERE ((CallSelect Like 'DL1AB*'));" << id << true
            << "1 | 4 | 6 | 7";
        QTest::newRow("CallSelect Like user ?")
            << "SELECT * From tblLogbuch WHERE ((CallSelect Like 'DL?ABC*'));" << id << true
            << "1 | 4 | 7";
        QTest::newRow("CallVerkehrtMitSelect =")
            << "SELECT * From tblLogbuch WHERE ((CallVerkehrtMitSelect='DE0XQZ'));" << id << true
            << "1 | 2 | 4 | 5 | 6 | 7";
        QTest::newRow("CallVerkehrtMitSelect Like")
            << "SELECT * From tblLogbuch WHERE ((CallVerkehrtMitSelect Like 'DL1*'));" << id
            << true << "3";
        QTest::newRow("CallRuft =") << "SELECT * From tblLogbuch WHERE ((CallRuft='dl2xyz/P'));"
                                    << id << true << "2";
        QTest::newRow("CallRuft Like") << "SELECT * From tblLogbuch WHERE ((CallRuft Like 'DL2XYZ*'));"
                                       << id << true << "2";
        QTest::newRow("CallVerkehrtMit =")
            << "SELECT * From tblLogbuch WHERE ((CallVerkehrtMit='DL1ABC'));" << id << true << "3";
        QTest::newRow("CallVerkehrtMit Like")
            << "SELECT * From tblLogbuch WHERE ((CallVerkehrtMit Like 'de0*'));" << id << true
            << "1 | 2 | 4 | 5 | 6 | 7";
        QTest::newRow("typed % is plain")
            << "SELECT * From tblLogbuch WHERE ((CallRuft Like 'DL%*'));" << id << true << "";
        QTest::newRow("typed _ is plain")
            << "SELECT * From tblLogbuch WHERE ((CallRuft Like 'DL_ABC*'));" << id << true << "";
        // Like takes whole expressions on both sides: & and + join before it compares.
        QTest::newRow("Like key & '*'")
            << "SELECT * From tblLogbuch WHERE ((CallSelect Like 'DL' & '*'));" << id << true
            << "1 | 2 | 4 | 6 | 7";
        QTest::newRow("Like key + '*'")
            << "SELECT * From tblLogbuch WHERE ((CallSelect Like 'DL' + '*'));" << id << true
            << "1 | 2 | 4 | 6 | 7";
        QTest::newRow("Like pattern from a column")
            << "SELECT * From tblLogbuch WHERE ((CallSelect Like Left([CallVerkehrtMit],1) & '*'));"
            << id << true << "1 | 2 | 4 | 5 | 6 | 7";
        QTest::newRow("Like joined text on the left")
            << "SELECT * From tblLogbuch WHERE ((Left(CallRuft,2) & Dok Like 'dla-0*'));" << id
            << true << "1 | 2 | 4 | 7";
        QTest::newRow("Not Like joined")
            << "SELECT * From tblLogbuch WHERE ((CallSelect Not Like 'D' & '*'));" << id << true
            << "3";
        QTest::newRow("quote in key")
            << "SELECT * From tblLogbuch WHERE ((CallRuft='O''X'));" << id << true << "";

        // Award lists with their filters.
        QTest::newRow("square") << kAward + "((Left([Locator],4))='JO31'));" << id << true << "1";
        QTest::newRow("square + frequency")
            << kAward + "((Left([Locator],4))='JO31') AND (Frequenz='7 MHz'));" << id << true << "1";
        QTest::newRow("square + year bare number")
            << kAward + "((Left([Locator],4))='JO31') AND (" + kYear + "2000));" << id << true << "1";
        QTest::newRow("square + other year")
            << kAward + "((Left([Locator],4))='JO31') AND (" + kYear + "2001));" << id << true << "";
        QTest::newRow("DOK") << kAward + "((DOK)='A-01'));" << id << true << "1 | 4";
        QTest::newRow("DOK any case") << kAward + "((DOK)='a-02'));" << id << true << "2 | 7";
        QTest::newRow("DOK + mode") << kAward + "((DOK)='A-02') AND (Betriebsart='CW'));" << id
                                    << true << "2";
        QTest::newRow("DOK + year") << kAward + "((DOK)='A-02') AND (" + kYear + "2001));" << id
                                    << true << "7";
        QTest::newRow("CQ zone") << "SELECT * From tblLogbuch WHERE (((CqZone)='14'));" << id
                                 << true << "1 | 2 | 5 | 6";
        QTest::newRow("ITU zone + frequency")
            << "SELECT * From tblLogbuch WHERE (((ItuZone)='28') AND (Frequenz='7 MHz'));" << id
            << true << "1 | 3 | 6";
        QTest::newRow("QSL later") << "SELECT * FROM tblLogbuch WHERE QslAb='S' ORDER BY CallRuft, Datum, Zeit;"
                                   << id << false << "3";
        QTest::newRow("QSL to make")
            << "SELECT * FROM tblLogbuch WHERE QslAb='N' ORDER BY CallRuft, Datum, Zeit;" << id
            << false << "5 | 1 | 6";

        // Cards to stamp.
        QTest::newRow("sent without date")
            << "SELECT * From tblLogbuch WHERE (((QslAb)='B') AND ((DatumQslAb) Is Null));" << id
            << true << "2";

        // Selection criteria of the logbook list.
        const QString sel = "SELECT * FROM tblLogbuch WHERE (";
        const QString order = ") ORDER BY CallRuft, Datum, Zeit;";
        QTest::newRow("pattern *") << sel + "(Dok Like 'A-*')" + order << id << false << "1 | 4 | 7 | 2";
        QTest::newRow("pattern #") << sel + "(Dok Like 'A-0#')" + order << id << false << "1 | 4 | 7 | 2";
        QTest::newRow("pattern [..]") << sel + "(Dok Like '[AB]-01')" + order << id << false << "5 | 1 | 4";
        QTest::newRow("pattern [!..]") << sel + "(Dok Like '[!A]-*')" + order << id << false << "5 | 6";
        QTest::newRow("pattern [a-c] range") << sel + "(Dok Like '[a-c]-01')" + order << id << false
                                             << "5 | 1 | 4";
        QTest::newRow("pattern ?") << sel + "(Locator Like 'JO3?')" + order << id << false << "2";
        QTest::newRow("no wildcard is exact") << sel + "(Locator Like 'JO3')" + order << id << false << "";
        QTest::newRow("date range") << sel + "(Datum Between #01/01/2000# And #12/31/2000#)" + order
                                    << id << false << "1 | 2 | 3";
        QTest::newRow("date range bounds included")
            << sel + "(Datum Between #01/02/2000# And #12/31/2000#)" + order << id << false << "2 | 3";
        QTest::newRow("one date") << sel + "(Datum=#01/01/2001#)" + order << id << false << "5";
        QTest::newRow("time range") << sel + "(Zeit Between #06:00:00# And #12:00:00#)" + order
                                    << id << false << "5 | 1 | 4 | 6";
        QTest::newRow("one time") << sel + "(Zeit=#23:59:59#)" + order << id << false << "2";
        QTest::newRow("status letter") << sel + "(QslAb Like 'N')" + order << id << false << "5 | 1 | 6";
        QTest::newRow("quote in op name") << sel + "(CallRuftOp Like 'O''Brien')" + order << id
                                          << false << "4";
        QTest::newRow("typed % in remark") << sel + "(Bemerkung1 Like '100%*')" + order << id
                                           << false << "4";
        QTest::newRow("typed _ in remark") << sel + "(Bemerkung2 Like 'a_b')" + order << id << false
                                           << "4";
        QTest::newRow("sent date range")
            << sel + "(DatumQslAb Between #03/01/2001# And #03/31/2001#)" + order << id << false << "4";
        QTest::newRow("all criteria joined")
            << sel + "(Frequenz='7 MHz') AND (Betriebsart='SSB') AND (Datum Between #01/01/2000# And #12/31/2001#)" + order
            << id << false << "1 | 3";

        QTest::newRow("groups without case")
            << "SELECT Left([Locator],2) AS F, Count(*) AS N FROM tblLogbuch WHERE Locator<>'' "
               "GROUP BY Left([Locator],2) ORDER BY Left([Locator],2) DESC;"
            << "N" << false << "4 | 1";
        // Two texts compare without regard to case also when neither is a column or literal.
        QTest::newRow("cut texts compare without case")
            << "SELECT * FROM tblLogbuch WHERE Left([Locator],2)=Left([Rapport],0) & 'JO'"
            << id << true << "1 | 2 | 5 | 6";
        QTest::newRow("cut texts unequal without case")
            << "SELECT * FROM tblLogbuch WHERE Left([Locator],2)<>Left('jo',2) AND Locator<>''"
            << id << true << "3";
        QTest::newRow("HAVING without case")
            << "SELECT Left([Locator],2) AS F, Count(*) AS N FROM tblLogbuch WHERE Locator<>'' "
               "GROUP BY Left([Locator],2) HAVING Max(Left([Locator],2))=Left('JOX',2);"
            << "N" << false << "4";
        QTest::newRow("+ joins texts")
            << "SELECT CallRuft + '/' + Frequenz AS X FROM tblLogbuch WHERE IndexLogbuch = 5"
            << "X" << false << "DF5XX/3,5 MHz";
        QTest::newRow("+ with Null")
            << "SELECT Locator + 'x' AS X FROM tblLogbuch WHERE IndexLogbuch = 7" << "X" << false
            << "~";
        QTest::newRow("+ adds numbers")
            << "SELECT Sortiertfolge + 1 * 2 AS X FROM tblFrequenzen WHERE Frequenz = '7 MHz'"
            << "X" << false << "5";
        QTest::newRow("- after + keeps its order")
            << "SELECT 10 - Sortiertfolge + 1 AS X FROM tblFrequenzen WHERE Frequenz = '7 MHz'"
            << "X" << false << "8";
        QTest::newRow("hh:mm is hours and minutes")
            << "SELECT Format(Zeit,'hh:mm') AS X FROM tblLogbuch WHERE IndexLogbuch = 1" << "X"
            << false << "10:15";
        QTest::newRow("h:mm")
            << "SELECT Format(Zeit,'h:mm') AS X FROM tblLogbuch WHERE IndexLogbuch = 4" << "X"
            << false << "6:00";
        QTest::newRow("mm alone is the month")
            << "SELECT Format(Datum,'mm') AS X FROM tblLogbuch WHERE IndexLogbuch = 4" << "X"
            << false << "03";
        QTest::newRow("True") << "SELECT * FROM tblLogbuch WHERE SwlModus = True" << id << true << "3";
        QTest::newRow("False") << "SELECT * FROM tblLogbuch WHERE ((SwlModus)=False) AND (Frequenz='7 MHz')"
                               << id << true << "1 | 4 | 6";

        // Organisations.
        QTest::newRow("organisations")
            << "SELECT tblOrganisationen.* From tblOrganisationen ORDER BY tblOrganisationen.Organisation;"
            << "IndexOrganisation,Organisation" << false << "2;AGCW | 1;DARC | 3;VFDB";
        QTest::newRow("points with & and join")
            << "SELECT tblOrganisationenPunkte.IndexLogbuch, tblOrganisationenPunkte.IndexOrganisation as IP, "
               "[Organisation] & ' - ' & [Organisationsname] AS Org, "
               "tblOrganisationenPunkte.Mitgliedsnr, tblOrganisationenPunkte.Punkte "
               "FROM tblOrganisationen INNER JOIN tblOrganisationenPunkte "
               "ON tblOrganisationen.IndexOrganisation = tblOrganisationenPunkte.IndexOrganisation "
               "WHERE (((tblOrganisationenPunkte.IndexLogbuch)=1)) ORDER BY Organisation;"
            << "" << false
            << "1;2;AGCW - Arbeitsgemeinschaft Telegrafie;123;5 | "
               "1;1;DARC - Deutscher Amateur-Radio-Club;M-77;10 | 1;3;VFDB - ;;";

        // DOK award status.
        QTest::newRow("confirmed DOKs")
            << "SELECT DISTINCTROW tblDoks.DOK FROM tblDoks INNER JOIN tblLogbuch ON tblDoks.DOK = tblLogbuch.DOK WHERE "
               "(((tblLogbuch.DOK)<>'') AND ((tblLogbuch.QslAn)='B' Or (tblLogbuch.QslAn)='D')) GROUP BY tblDoks.DOK;"
            << "" << true << "A-01 | A-02 | B-01 | Z-01";
        QTest::newRow("district catalogue Left$")
            << "SELECT DOK, Ortskenner From tblDoks WHERE (((IndexDistrikt)<>22) AND ((Left$([DOK],1))='A'));"
            << "" << true << "A-01;Karlsruhe | A-02;Freiburg | A-03;Mannheim";
        QTest::newRow("district 22 left out")
            << "SELECT DOK, Ortskenner From tblDoks WHERE (((IndexDistrikt)<>22) AND ((Left$([DOK],1))='Z'));"
            << "" << true << "";
        QTest::newRow("confirmed QSOs of a district")
            << "SELECT DOK From tblLogbuch WHERE (((Left([CallRuft],1))='D') AND ((QslAn)='B' Or (QslAn)='D') AND "
               "(((Left([DOK],2))='A-')));"
            << "" << true << "A-01 | a-02";
        QTest::newRow("confirmed QSOs with filters")
            << "SELECT DOK From tblLogbuch WHERE (((Left([CallRuft],1))='D') AND ((QslAn)='B' Or (QslAn)='D') AND "
               "(((Left([DOK],2))='A-') AND ((Frequenz)='14 MHz') AND ((Format(Datum,'yyyy'))='2000')));"
            << "" << true << "a-02";
        QTest::newRow("district report")
            << "SELECT * From tblLogbuch WHERE (((Left([CallRuft],1))='D') AND ((QslAn)='B' Or (QslAn)='D') AND "
               "(((Left([DOK],2))='A-'))) ORDER BY DOK, Datum, Zeit;"
            << id << false << "1 | 2";
        QTest::newRow("mode list") << "SELECT Betriebsart From tblBetriebsarten ORDER BY Betriebsart;"
                                   << "" << false << "AM | CW | FM | SSB";
        QTest::newRow("frequency list") << "SELECT Frequenz From tblFrequenzen ORDER BY Sortiertfolge;"
                                        << "" << false << "3,5 MHz | 7 MHz | 14 MHz";
        QTest::newRow("crosstab by frequency")
            << kCross + "Where (((tblDoks.IndexDistrikt) = 1 )) " + kCrossTail + "PIVOT tblLogbuch.Frequenz;"
            << "" << false
            << "A-01;Karlsruhe;~;~;~;2 | A-02;Freiburg;~;1;1;~ | A-03;Mannheim;0;~;~;~";
        QTest::newRow("crosstab by mode")
            << kCross + "Where (((tblDoks.IndexDistrikt) = 1 )) " + kCrossTail + "PIVOT tblLogbuch.Betriebsart;"
            << "" << false << "A-01;Karlsruhe;~;1;1 | A-02;Freiburg;~;1;1 | A-03;Mannheim;0;~;~";
        QTest::newRow("crosstab with year")
            << kCross + "Where (((tblDoks.IndexDistrikt) = 1) AND ((Format(tblLogbuch.Datum,'yyyy'))='2001')) "
                   + kCrossTail + "PIVOT tblLogbuch.Frequenz;"
            << "" << false << "A-01;Karlsruhe;~;1 | A-02;Freiburg;1;~";
        QTest::newRow("crosstab empty district")
            << kCross + "Where (((tblDoks.IndexDistrikt) = 9 )) " + kCrossTail + "PIVOT tblLogbuch.Frequenz;"
            << "" << false << "";

        // Statistics.
        QTest::newRow("per band")
            << "SELECT DISTINCTROW tblLogbuch.Frequenz, COUNT(tblLogbuch.IndexLogbuch) AS QSO, "
               "tblFrequenzen.Band, tblFrequenzen.Sortiertfolge FROM "
               "tblFrequenzen INNER JOIN tblLogbuch ON tblFrequenzen.Frequenz = tblLogbuch.Frequenz "
               "WHERE (((tblLogbuch.Datum) Between #01/01/2000# And #12/31/2001#)) "
               "GROUP BY tblLogbuch.Frequenz, tblFrequenzen.Band, tblFrequenzen.Sortiertfolge "
               "ORDER BY tblFrequenzen.Sortiertfolge;"
            << "" << false << "3,5 MHz;1;80 m;2 | 7 MHz;4;40 m;3 | 14 MHz;1;20 m;5";
        QTest::newRow("per mode")
            << "SELECT DISTINCTROW Betriebsart, COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM " + kStatHead
                   + "GROUP BY Betriebsart ORDER BY Betriebsart;"
            << "" << false << "CW;2 | FM;1 | SSB;4";
        QTest::newRow("per date")
            << "SELECT DISTINCTROW Datum, COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM " + kStatHead
                   + "GROUP BY Datum ORDER BY Datum;"
            << "" << false
            << "01.01.2000;1 | 02.01.2000;1 | 31.12.2000;1 | 01.01.2001;1 | 07.01.2001;1 | "
               "15.03.2001;1 | 10.06.2001;1";
        const QString week = "Format(Datum,'yyyy') & '/' & Format(Format(Datum,'ww'),'00')";
        QTest::newRow("per week")
            << "SELECT DISTINCTROW " + week + " AS Woche, COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
                   + kStatHead + "GROUP BY " + week + " ORDER BY " + week + ";"
            << "" << false
            << "2000/01;1 | 2000/02;1 | 2000/54;1 | 2001/01;1 | 2001/02;1 | 2001/11;1 | 2001/24;1";
        QTest::newRow("per month")
            << "SELECT DISTINCTROW Format(Datum,'yyyy\\/mm') AS Monat, COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
                   + kStatHead + "GROUP BY Format(Datum,'yyyy\\/mm') ORDER BY Format(Datum,'yyyy\\/mm');"
            << "" << false << "2000/01;2 | 2000/12;1 | 2001/01;2 | 2001/03;1 | 2001/06;1";
        QTest::newRow("per quarter")
            << "SELECT DISTINCTROW Format(Datum,'yyyy\\/q') AS Quartal, COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
                   + kStatHead + "GROUP BY Format(Datum,'yyyy\\/q') ORDER BY Format(Datum,'yyyy\\/q');"
            << "" << false << "2000/1;2 | 2000/4;1 | 2001/1;3 | 2001/2;1";
        QTest::newRow("per year")
            << "SELECT DISTINCTROW Format(Datum,'yyyy') AS Jahr, COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
                   + kStatHead + "GROUP BY Format(Datum,'yyyy') ORDER BY Format(Datum,'yyyy');"
            << "" << false << "2000;3 | 2001;4";
        QTest::newRow("weekday and hour")
            << "SELECT Format(Datum,'w') AS Tag, Format(Zeit,'hh') AS Stunde, Count(IndexLogbuch) AS AnzahlQso "
               "FROM tblLogbuch WHERE (((Datum) Between #01/01/2000# And #12/31/2000#)) "
               "GROUP BY Format(Datum,'w'), Format(Zeit,'hh');"
            << "" << true << "1;23;2 | 7;10;1";
        QTest::newRow("weekday and hour with filter")
            << "SELECT Format(Datum,'w') AS Tag, Format(Zeit,'hh') AS Stunde, Count(IndexLogbuch) AS AnzahlQso "
               "FROM tblLogbuch WHERE (((Datum) Between #01/01/2000# And #12/31/2000#) AND ((Frequenz)='7 MHz')) "
               "GROUP BY Format(Datum,'w'), Format(Zeit,'hh');"
            << "" << true << "1;23;1 | 7;10;1";

        // Squares and zones.
        const QString squares = "SELECT Left([Locator],4) AS Mittelfeld, CallRuft, CallVerkehrtMit, Datum, Zeit, "
                                "Frequenz, Betriebsart, Locator FROM tblLogbuch WHERE (((Left([CallRuft],1))='D') "
                                "AND ((Left([Locator],1))='J')%1) GROUP BY Left([Locator],4), CallRuft, "
                                "CallVerkehrtMit, Datum, Zeit, Frequenz, Betriebsart, Locator "
                                "ORDER BY Left([Locator],4), CallRuft;";
        QTest::newRow("worked squares") << squares.arg("") << "Mittelfeld,CallRuft" << false
                                        << "JO31;DL1ABC | JO32;DL2XYZ/p | JO40;DF5XX | jo50;DL1ABD";
        QTest::newRow("worked squares in a year")
            << squares.arg(" AND ((Format(Datum,'yyyy'))='2001')") << "Mittelfeld,CallRuft" << false
            << "JO40;DF5XX | jo50;DL1ABD";
        QTest::newRow("squares report")
            << "SELECT Left([Locator],4) AS Mittelfeld, CallRuft, QslVia, CallVerkehrtMit, Datum, Zeit, Frequenz, "
               "Betriebsart, Rapport, Locator FROM tblLogbuch WHERE (((Left([CallRuft],1))='D') AND "
               "((Locator)<>'') AND ((Locator) Is Not Null)) GROUP BY Left([Locator],4), CallRuft, QslVia, "
               "CallVerkehrtMit, Datum, Zeit, Frequenz, Betriebsart, Rapport, Locator "
               "ORDER BY Left([Locator],4), CallRuft, Datum, Zeit;"
            << "Mittelfeld,Datum" << false << "JO31;01.01.2000 | JO32;02.01.2000 | JO40;01.01.2001 | jo50;07.01.2001";
        QTest::newRow("worked zones")
            << "SELECT CqZone AS Zone, Count(IndexLogbuch) AS Anzahl FROM tblLogbuch WHERE (((CqZone)<>'') "
               "AND ((CqZone) Is Not Null)) GROUP BY CqZone ORDER BY CqZone;"
            << "" << false << "14;4 | 15;1";
        QTest::newRow("zones report")
            << "SELECT tblLogbuch.*, ItuZone AS Zone FROM tblLogbuch WHERE (((ItuZone)<>'') AND "
               "((ItuZone) Is Not Null) AND ((Frequenz)='7 MHz')) ORDER BY ItuZone, Datum, Zeit;"
            << "IndexLogbuch,Zone" << false << "1;28 | 3;28 | 6;28";

        // Frequency list.
        QTest::newRow("frequency list report") << "SELECT * From tblFrequenzliste ORDER BY Dienst, Frequenz;"
                                               << "Station,Frequenz" << false
                                               << "B;6000 | C;6075,5 | D;100,5 | A;3855";
    }
    void queriesGiveTheEnginesRows()
    {
        QFETCH(QString, sql);
        QFETCH(QString, columns);
        QFETCH(bool, unordered);
        QFETCH(QString, expected);
        Database db = OpenDatabase(m_fx->path(), false, true);
        Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
        QCOMPARE(Rows(rs, columns, unordered), expected);
    }

    // The band evaluation joins two text columns: a frequency typed in other letter case
    // still finds its band, as the engine compares without case. February 2000 gives the
    // month 2000/02 and the quarter 2000/1, whatever the regional date separator.
    void statisticsJoinIgnoresCaseAndLabelsFebruary()
    {
        FixtureDb fx;
        fx.exec("INSERT INTO tblFrequenzen VALUES ('7 MHz', '40 m', 3), ('14 MHz', '20 m', 5);");
        fx.insertQso({{"Frequenz", "7 MHz"}, {"Datum", "14.02.2000"}});
        fx.insertQso({{"Frequenz", "7 mhz"}, {"Datum", "29.02.2000"}});
        fx.insertQso({{"Frequenz", "14 MHz"}, {"Datum", "01.03.2000"}});
        Database db = OpenDatabase(fx.path(), false, true);
        const QString period = "WHERE (((tblLogbuch.Datum) Between #02/01/2000# And #02/29/2000#)) ";
        Recordset band = db.OpenRecordset(
            "SELECT DISTINCTROW tblLogbuch.Frequenz, COUNT(tblLogbuch.IndexLogbuch) AS QSO, "
            "tblFrequenzen.Band, tblFrequenzen.Sortiertfolge FROM "
            "tblFrequenzen INNER JOIN tblLogbuch ON tblFrequenzen.Frequenz = tblLogbuch.Frequenz "
            + period + "GROUP BY tblLogbuch.Frequenz, tblFrequenzen.Band, tblFrequenzen.Sortiertfolge "
            "ORDER BY tblFrequenzen.Sortiertfolge;");
        QCOMPARE(Rows(band, "QSO,Band", false), QString("2;40 m"));
        Recordset month = db.OpenRecordset(
            "SELECT DISTINCTROW Format(Datum,'yyyy\\/mm') AS Monat, Format(Datum,'yyyy\\/q') AS Quartal, "
            "COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM tblLogbuch " + period
            + "GROUP BY Format(Datum,'yyyy\\/mm'), Format(Datum,'yyyy\\/q');");
        QCOMPARE(Rows(month, "", false), QString("2000/02;2000/1;2"));
    }

    void crosstabNamesItsColumns()
    {
        Database db = OpenDatabase(m_fx->path(), false, true);
        Recordset rs = db.OpenRecordset(kCross + "Where (((tblDoks.IndexDistrikt) = 1 )) " + kCrossTail
                                        + "PIVOT tblLogbuch.Frequenz;");
        QCOMPARE(rs.FieldNames().mid(2), QStringList({"<>", "10 MHz", "14 MHz", "7 MHz"}));
        QCOMPARE(rs.Fields("Dok").toString(), QString("A-01"));
        rs.MoveLast();
        QCOMPARE(rs.RecordCount(), 3L);
    }

    // The DOK overview joins the catalogue to the logbook on two plain text columns: a DOK
    // written in other letter case joins its catalogue row through the index "DOK", a pivot
    // value in other letter case is counted in the column of the first spelling met, and a
    // code written another way ("B-7" for "B-07") is not the catalogue's DOK.
    void dokCrosstabJoinIgnoresCaseThroughTheIndex_data()
    {
        QTest::addColumn<QString>("pivot");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("rows");
        QTest::newRow("by frequency") << "Frequenz" << QStringList{"14 MHz", "7 MHz"}
                                      << "B-01;Nürnberg;1;~ | B-07;Erlangen;~;3";
        QTest::newRow("by mode") << "Betriebsart" << QStringList{"CW", "ssb"}
                                 << "B-01;Nürnberg;1;~ | B-07;Erlangen;~;3";
    }
    void dokCrosstabJoinIgnoresCaseThroughTheIndex()
    {
        QFETCH(QString, pivot);
        QFETCH(QStringList, columns);
        QFETCH(QString, rows);
        FixtureDb fx;
        fx.exec("INSERT INTO tblDoks (Dok, Ortskenner, IndexDistrikt, NeverChange) VALUES "
                "('B-07', 'Erlangen', 2, 0), ('B-01', 'Nürnberg', 2, 0), ('A-07', 'Ulm', 1, 0);");
        const auto qso = [&](const char *dok, const char *frequenz, const char *mode) {
            fx.insertQso({{"Dok", dok}, {"Frequenz", frequenz}, {"Betriebsart", mode},
                          {"Datum", "01.03.2024"}});
        };
        qso("b-07", "7 MHz", "ssb");
        qso("B-07", "7 mhz", "SSB");
        qso("b-07", "7 MHz", "Ssb");
        qso("B-7", "7 MHz", "SSB");
        qso("B-01", "14 MHz", "CW");
        const QString sql = kCross + "Where (((tblDoks.IndexDistrikt) = 2 )) " + kCrossTail +
                            "PIVOT tblLogbuch." + pivot + ";";
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
        QCOMPARE(rs.FieldNames().mid(2), columns);
        QCOMPARE(Rows(rs, "", false), rows);

        dbdetail::Connection conn(dbdetail::OpenSqlite(fx.path(), SQLITE_OPEN_READONLY, 1000),
                                  fx.path(), true);
        conn.ensureFunctions();
        dbdetail::Stmt plan = conn.prepare("EXPLAIN QUERY PLAN " + conn.translate(sql, false).sql);
        QString details;
        while (plan.step())
            details +=
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3))) + "\n";
        const QRegularExpression joinByIndex("SEARCH tblLogbuch USING (COVERING )?INDEX tblLogbuch.DOK ");
        QVERIFY2(details.contains(joinByIndex), qPrintable(details));
    }

    void badSqlGivesEngineError()
    {
        Database db = OpenDatabase(m_fx->path(), false, true);
        for (const QString &sql : {QString("SELECT * FROM tblLogbuch WHERE (CallRuft='x'"),
                                   QString("SELECT * FROM tblLogbuch WHERE CallRuft='x"),
                                   QString("SELECT * FROM tblLogbuch WHERE Datum=#13/45/2000#")}) {
            try {
                db.OpenRecordset(sql);
                QFAIL(qPrintable("no error for " + sql));
            } catch (const MurvexError &error) {
                QCOMPARE(error.number(), DbError::SyntaxError);
            }
        }
    }
    // Values typed by a user reach SQL only through SqlLiteral; SqlLikeEscape makes the
    // dialect's wildcards in them match themselves.
    void valueHelpersKeepTypedTextLiteral_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("escaped");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quote") << "O'BRIEN" << false << "O'BRIEN";
        QTest::newRow("injection") << "X' OR '1'='1" << false << "";
        QTest::newRow("star as wildcard") << "A*B" << false << "A*B | A?B | A[1]B | AXB";
        QTest::newRow("star literal") << "A*B" << true << "A*B";
        QTest::newRow("question literal") << "A?B" << true << "A?B";
        QTest::newRow("hash literal") << "A#1" << true << "A#1";
        QTest::newRow("bracket literal") << "A[1]B" << true << "A[1]B";
        QTest::newRow("percent plain") << "A%" << true << "A%";
    }
    void valueHelpersKeepTypedTextLiteral()
    {
        QFETCH(QString, typed);
        QFETCH(bool, escaped);
        QFETCH(QString, expected);
        FixtureDb fx;
        for (const char *call : {"O'BRIEN", "A*B", "AXB", "A?B", "A#1", "A[1]B", "A%"})
            fx.insertQso({{"CallRuft", call}});
        Database db = OpenDatabase(fx.path(), false, true);
        const QString pattern = escaped ? SqlLikeEscape(typed) : typed;
        Recordset rs = db.OpenRecordset("SELECT CallRuft FROM tblLogbuch WHERE CallRuft Like " +
                                        SqlLiteral(pattern) + " ORDER BY CallRuft");
        QStringList calls;
        while (!rs.Eof()) {
            calls << rs.Fields("CallRuft").toString();
            rs.MoveNext();
        }
        QCOMPARE(calls.join(" | "), expected);
    }

    // One rule for every Like pattern: letters match without regard to case beyond ASCII too,
    // "?" stands for one character, and a character outside ASCII is never an ASCII letter.
    void likeFoldsEveryLetter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("umlaut prefix") << "ä*" << "ÄRGER | ärger";
        QTest::newRow("accent prefix") << "É*" << "Émile | émile";
        QTest::newRow("umlaut inside") << "*MÜHLE" << "Ölmühle";
        QTest::newRow("? is one character") << "?rger" << "ÄRGER | ärger";
        QTest::newRow("? beyond the first plane") << "?[x]" << QString::fromUcs4(U"\U0001D11Ex");
        QTest::newRow("set without case") << "[ö]*" << "Ölmühle";
        QTest::newRow("ASCII prefix") << "kel*" << "Kelvin";
        QTest::newRow("sharp s stays itself") << "stra*e" << "Straße";
    }
    void likeFoldsEveryLetter()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        FixtureDb fx;
        const QStringList names = {"ÄRGER", "ärger", "Émile", "émile", "Ölmühle", "Straße",
                                   "Kelvin", QString::fromUcs4(U"\u212Aelvin"),
                                   QString::fromUcs4(U"\U0001D11Ex")};
        for (const QString &name : names)
            fx.insertQso({{"CallRuftOp", name}, {"CallVerkehrtMitSelect", name.left(13)}});
        Database db = OpenDatabase(fx.path(), false, true);
        // Once on a column without an index, once on one with an index (the prefix range).
        for (const char *column : {"CallRuftOp", "CallVerkehrtMitSelect"}) {
            Recordset rs = db.OpenRecordset(QString("SELECT CallRuftOp FROM tblLogbuch WHERE %1 Like ")
                                                .arg(column)
                                            + SqlLiteral(pattern) + " ORDER BY IndexLogbuch");
            QStringList found;
            while (!rs.Eof()) {
                found << rs.Fields("CallRuftOp").toString();
                rs.MoveNext();
            }
            QCOMPARE(found.join(" | "), expected);
        }
    }

    // A pattern with a fixed beginning on an indexed column reads through the index.
    void likePrefixUsesTheIndex_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("prefix") << "CallVerkehrtMitSelect Like 'DL1*'" << true;
        QTest::newRow("prefix, lower case") << "CallVerkehrtMitSelect Like 'dl1?b*'" << true;
        QTest::newRow("DOK prefix") << "Dok Like 'A-*'" << true;
        QTest::newRow("starts with a wildcard") << "CallVerkehrtMitSelect Like '*1'" << false;
        QTest::newRow("non-ASCII prefix") << "CallVerkehrtMitSelect Like 'Ä*'" << false;
        QTest::newRow("negated") << "CallVerkehrtMitSelect Not Like 'DL1*'" << false;
    }
    void likePrefixUsesTheIndex()
    {
        QFETCH(QString, where);
        QFETCH(bool, indexed);
        dbdetail::Connection conn(dbdetail::OpenSqlite(m_fx->path(), SQLITE_OPEN_READONLY, 1000),
                                  m_fx->path(), true);
        conn.ensureFunctions();
        const QString sql = conn.translate("SELECT * FROM tblLogbuch WHERE " + where, true).sql;
        dbdetail::Stmt plan = conn.prepare("EXPLAIN QUERY PLAN " + sql);
        QString details;
        while (plan.step())
            details += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
        QVERIFY2(details.contains("USING INDEX") == indexed, qPrintable(details));
    }

    // The logbook list's patterns fold the case of every letter, umlauts included.
    void likeFoldsPlacesOfTheLogbookList_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower umlaut") << QString::fromUtf8("köln") << QString::fromUtf8("KÖLN");
        QTest::newRow("upper umlaut") << QString::fromUtf8("KÖLN") << QString::fromUtf8("KÖLN");
        QTest::newRow("question for umlaut") << "k?ln" << QString::fromUtf8("Koln | KÖLN");
        QTest::newRow("star after umlaut") << QString::fromUtf8("kö*") << QString::fromUtf8("KÖLN | Köln-Süd");
        QTest::newRow("umlaut in list") << QString::fromUtf8("k[öo]ln") << QString::fromUtf8("Koln | KÖLN");
        QTest::newRow("o is no umlaut") << "koln" << "Koln";
    }
    void likeFoldsPlacesOfTheLogbookList()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        FixtureDb fx;
        for (const char *qth : {"KÖLN", "Köln-Süd", "Koln"})
            fx.insertQso({{"CallRuft", qth}, {"CallRuftQth", QString::fromUtf8(qth)}});
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset("SELECT CallRuftQth FROM tblLogbuch WHERE (CallRuftQth Like " +
                                        SqlLiteral(pattern) + ") ORDER BY CallRuftQth");
        QStringList found;
        while (!rs.Eof()) {
            found << rs.Fields("CallRuftQth").toString();
            rs.MoveNext();
        }
        QCOMPARE(found.join(" | "), expected);
    }
};
MURVEX_TEST(tst_JetSql)
#include "tst_JetSql.moc"
