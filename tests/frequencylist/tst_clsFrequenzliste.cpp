#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "frequencylist/clsFrequenzliste.h"
#include "frequencylist/FrequenzText.h"
#include "platform/widgets/ListView.h"

#include <QFile>
#include <QTest>

#include <memory>

// The station record and the list on a small fixture database.
class tst_clsFrequenzliste : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;
    qint64 m_dcf = 0;
    qint64 m_nulls = 0;

    std::unique_ptr<clsFrequenzliste> record(const QString &path = QString())
    {
        auto station = std::make_unique<clsFrequenzliste>();
        station->setAppName("Murvex");
        station->setPathDB(path.isEmpty() ? m_db->path() : path);
        return station;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<FixtureDb>();
        m_dcf = m_db->insert("tblFrequenzliste",
                             {{"Station", "DCF77"}, {"Dienst", "Zeitzeichen"}, {"Frequenz", 77.5},
                              {"Betriebsart", "AM"}, {"Modus", "A1B"}, {"Kanal", "3"},
                              {"Bemerkung", "Zeile 1\r\nZeile 2"}, {"Sendungsart", "Zeit"}});
        m_nulls = m_db->insert("tblFrequenzliste", {{"Station", DbValue::Null()}});
    }
    void cleanup() { m_db.reset(); }

    void frequencyTextsAreTheLocalesGeneralForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimals") << 6005.5 << "6005,5";
        QTest::newRow("whole") << 9750.0 << "9750";
        QTest::newRow("no grouping") << 1234567.25 << "1234567,25";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("small") << 77.5 << "77,5";
    }
    void frequencyTextsAreTheLocalesGeneralForm()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FrequenzText(value), text);
        QCOMPARE(ParseFrequenz(text), std::optional<double>(value));
    }

    void typedFrequenciesAreReadInTheLocale_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal comma") << "6005,5" << true << 6005.5;
        QTest::newRow("blanks around") << " 9750 " << true << 9750.0;
        QTest::newRow("grouped") << "1.000,5" << true << 1000.5;
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("blanks") << "   " << true << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("point as decimal sign") << "6005.5" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
    }
    void typedFrequenciesAreReadInTheLocale()
    {
        QFETCH(QString, typed);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> read = ParseFrequenz(typed);
        QCOMPARE(read.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*read, value);
    }

    void trackingSeesOnlyRealChanges_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("changed");
        QTest::newRow("same value") << "Station=DCF77" << false;
        QTest::newRow("letter case") << "Station=dcf77" << true;
        QTest::newRow("changed and back") << "Station=X,Station=DCF77" << true;
        QTest::newRow("same frequency") << "Frequenz=77.5" << false;
        QTest::newRow("other frequency") << "Frequenz=77.50001" << true;
        QTest::newRow("station id only") << "StationId=99" << false;
        QTest::newRow("remark with a line break") << "Bemerkung=Zeile 1\r\nZeile 2" << false;
    }
    void trackingSeesOnlyRealChanges()
    {
        QFETCH(QString, steps);
        QFETCH(bool, changed);
        auto station = record();
        station->setStationId(qint32(m_dcf));
        QVERIFY(station->LoadStation());
        QVERIFY(!station->IsChanged());
        for (const QString &step : steps.split(',')) {
            const QString name = step.section('=', 0, 0), value = step.section('=', 1);
            if (name == "Station")
                station->setStation(value);
            else if (name == "Frequenz")
                station->setFrequenz(value.toDouble());
            else if (name == "StationId")
                station->setStationId(value.toInt());
            else if (name == "Bemerkung")
                station->setBemerkung(value);
        }
        QCOMPARE(station->IsChanged(), changed);
    }

    void loadCopiesTheRowAndNullsAsEmpty()
    {
        auto station = record();
        station->setStationId(qint32(m_dcf));
        QVERIFY(station->LoadStation());
        QCOMPARE(station->Station(), QString("DCF77"));
        QCOMPARE(station->Dienst(), QString("Zeitzeichen"));
        QCOMPARE(station->Frequenz(), 77.5);
        QCOMPARE(station->Kanal(), QString("3"));
        QCOMPARE(station->Bemerkung(), QString("Zeile 1\r\nZeile 2"));
        QVERIFY(station->IsSaved());

        station->setStationId(qint32(m_nulls));
        QVERIFY(station->LoadStation());
        QCOMPARE(station->Station(), QString());
        QCOMPARE(station->Frequenz(), 0.0);
        QCOMPARE(station->Sendungsart(), QString());
    }

    void aMissingKeyOnLoadLeavesTheRecord()
    {
        auto station = record();
        station->setStationId(qint32(m_dcf));
        station->LoadStation();
        station->setStation("geändert");
        station->setStationId(4711);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        QVERIFY(!station->LoadStation());
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(responder.boxes()[0].title, QString("clsFrequenzliste - LoadStation"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(station->Station(), QString("geändert"));
        QCOMPARE(station->StationId(), 4711);
        QVERIFY(station->IsChanged());
    }

    // A new station becomes a row and takes its key; the next save rewrites that row. Texts
    // are stored as typed, an empty text as an empty text.
    void saveAddsThenUpdates()
    {
        auto station = record();
        station->NewStation();
        station->setStation("Radio \"<&>\"; O'Neil");
        station->setDienst("Rundfunk");
        station->setFrequenz(6005.5);
        station->setBemerkung("a\nb");
        QVERIFY(station->IsChanged());
        QVERIFY(station->SaveStation());
        const qint32 id = station->StationId();
        QVERIFY(id > qint32(m_nulls));
        QVERIFY(!station->IsChanged());
        QVERIFY(station->IsSaved());
        QCOMPARE(m_db->count("tblFrequenzliste"), 3L);
        QCOMPARE(m_db->scalar(QString("SELECT Station FROM tblFrequenzliste WHERE InfoId = %1").arg(id)),
                 DbValue("Radio \"<&>\"; O'Neil"));
        QCOMPARE(m_db->scalar(QString("SELECT Kanal FROM tblFrequenzliste WHERE InfoId = %1").arg(id)),
                 DbValue(""));

        station->setFrequenz(9750);
        QVERIFY(station->SaveStation());
        QCOMPARE(station->StationId(), id);
        QCOMPARE(m_db->count("tblFrequenzliste"), 3L);
        QCOMPARE(m_db->scalar(QString("SELECT Frequenz FROM tblFrequenzliste WHERE InfoId = %1").arg(id)),
                 DbValue(9750.0));
    }

    void saveOfAVanishedRowWritesNothing()
    {
        auto station = record();
        station->setStationId(qint32(m_dcf));
        station->LoadStation();
        m_db->exec(QString("DELETE FROM tblFrequenzliste WHERE InfoId = %1").arg(m_dcf));
        station->setStation("Neu");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        QVERIFY(!station->SaveStation());
        QCOMPARE(responder.boxes()[0].title, QString("clsFrequenzliste - SaveStation"));
        QVERIFY(station->IsChanged());
        QCOMPARE(m_db->count("tblFrequenzliste"), 1L);
    }

    // A save that fails reports it and says so: nothing written, still changed, a new
    // station keeps its key 0.
    void aFailingSaveReportsAndStaysChanged()
    {
        const QString file = m_db->folder() + "kein-Ordner";
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        auto station = record(file + "/Murvex.mdb");
        station->NewStation();
        station->setStation("Neu");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        QVERIFY(!station->SaveStation());
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsFrequenzliste - SaveStation"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(station->IsChanged());
        QVERIFY(!station->IsSaved());
        QCOMPARE(station->StationId(), 0);
    }

    void deleteAsksForALoadedStationOnly_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("answer");
        QTest::newRow("new station") << false << 0;
        QTest::newRow("answer No") << true << int(Vb::No);
        QTest::newRow("answer Yes") << true << int(Vb::Yes);
    }
    void deleteAsksForALoadedStationOnly()
    {
        QFETCH(bool, loaded);
        QFETCH(int, answer);
        auto station = record();
        if (loaded) {
            station->setStationId(qint32(m_dcf));
            station->LoadStation();
        }
        station->setStation("geändert, nicht gespeichert");
        ScriptedResponder responder;
        if (answer)
            responder.queue(answer);
        const bool deleted = station->DeleteStation();
        QCOMPARE(deleted, answer == Vb::Yes);
        QCOMPARE(responder.boxes().size(), answer ? 1 : 0);
        if (answer) {
            // The stored name, not the edited one.
            QCOMPARE(responder.boxes()[0].text, QString("Station DCF77 wirklich löschen ???"));
            QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
            QCOMPARE(responder.boxes()[0].style, int(Vb::YesNo | Vb::Question));
        }
        QCOMPARE(m_db->count("tblFrequenzliste"), deleted ? 1L : 2L);
        QCOMPARE(station->StationId(), deleted || !loaded ? 0 : qint32(m_dcf));
        QCOMPARE(station->Station(), deleted ? QString() : QString("geändert, nicht gespeichert"));
        QCOMPARE(station->IsChanged(), !deleted);
    }

    // Keys "FL" + InfoId, the frequency with the locale's decimal sign and " KHz", Nulls empty,
    // no information row for an empty table.
    void listShowsEveryStation()
    {
        m_db->insert("tblFrequenzliste", {{"Station", "Radio"}, {"Frequenz", 6070.0}});
        auto station = record();
        station->setGridInLists(true);
        ListView list;
        QVERIFY(station->LoadListFrequenzliste(&list));
        QCOMPARE(list.columnCount(), 5);
        QCOMPARE(list.column(2).caption, QString("Frequenz"));
        QVERIFY(list.column(2).alignment & Qt::AlignRight);
        QCOMPARE(list.column(1).widthTwips, 3000);
        QVERIFY(list.gridLines());
        QVERIFY(list.headersVisible());
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(list.rowKey(0), QString("FL%1").arg(m_dcf));
        QCOMPARE(list.rows()->row(0).cells,
                 (QStringList{"DCF77", "Zeitzeichen", "77,5 KHz", "AM", "A1B"}));
        QCOMPARE(list.rows()->row(1).cells, (QStringList{"", "", " KHz", "", ""}));
        QCOMPARE(list.cell(2, 2), QString("6070 KHz"));

        m_db->exec("DELETE FROM tblFrequenzliste");
        QVERIFY(station->LoadListFrequenzliste(&list));
        QCOMPARE(list.columnCount(), 5);
        QCOMPARE(list.rowCount(), 0);
    }

    void aListThatCannotBeReadStaysAsItWas()
    {
        auto station = record(m_db->folder() + "weg.mdb");
        ListView list;
        list.addColumn("vorher", 1000);
        list.addRow("K", "Zeile");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        QVERIFY(!station->LoadListFrequenzliste(&list));
        QCOMPARE(responder.boxes()[0].title, QString("clsFrequenzliste - LoadListFrequenzliste"));
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.column(0).caption, QString("vorher"));
    }
};

MURVEX_TEST(tst_clsFrequenzliste)
#include "tst_clsFrequenzliste.moc"
