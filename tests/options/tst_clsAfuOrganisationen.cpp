#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "options/clsAfuOrganisationen.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"

#include <QTest>

// The organisation object: its two list fills and loading, saving and deleting one
// organisation.
class tst_clsAfuOrganisationen : public QObject {
    Q_OBJECT

    struct World {
        FixtureDb db;
        ScriptedResponder answers;
        ListView list;
        clsAfuOrganisationen organisations;
        qint64 dard = 0, agcw = 0;
        World()
        {
            list.resize(Twips(3750), Twips(975));
            organisations.setPathDB(db.path());
            agcw = db.insert("tblOrganisationen", {{"Organisation", "AGCW"},
                                                   {"Organisationsname", "Telegrafie-Gruppe"}});
            dard = db.insert("tblOrganisationen", {{"Organisation", "DARD"},
                                                   {"Organisationsname", "Amateurfunk-Verband"}});
        }
        void points(qint64 qso, qint64 organisation, const DbValue &member, const DbValue &value)
        {
            db.insert("tblOrganisationenPunkte", {{"IndexLogbuch", qso},
                                                  {"IndexOrganisation", organisation},
                                                  {"Mitgliedsnr", member},
                                                  {"Punkte", value}});
        }
    };

private slots:
    void pointsOfOneQso()
    {
        World w;
        w.points(7, w.dard, "1234", "0");
        w.points(7, w.agcw, DbValue::Null(), "5");
        w.points(8, w.agcw, "999", "3");
        w.organisations.setGridInLists(true);
        w.organisations.setQsoNr(7);
        w.organisations.LoadListViewPunkte(&w.list);
        QCOMPARE(w.list.rowCount(), 2);
        QCOMPARE(w.list.columnCount(), 2);
        QCOMPARE(w.list.column(0).caption, QString("Organisation"));
        QCOMPARE(w.list.column(0).widthTwips, 3750 - 1150);
        QCOMPARE(w.list.column(1).caption, QString("M / P"));
        QCOMPARE(w.list.column(1).widthTwips, 800);
        QCOMPARE(w.list.column(1).alignment, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(w.list.cell(0, 0), QString("AGCW - Telegrafie-Gruppe"));
        QCOMPARE(w.list.cell(0, 1), QString("5"));
        QCOMPARE(w.list.rowKey(0), "IP" + QString::number(w.agcw));
        QCOMPARE(w.list.cell(1, 1), QString("1234"));
        QVERIFY(w.list.headersVisible());
        QVERIFY(w.list.gridLines());
    }

    void memberNumberMissingGivesAnEmptyCell()
    {
        World w;
        w.points(7, w.dard, DbValue::Null(), "0");
        w.organisations.setQsoNr(7);
        w.organisations.LoadListViewPunkte(&w.list);
        QCOMPARE(w.list.cell(0, 1), QString());
    }

    void emptyResultShowsTheInformationRow_data()
    {
        QTest::addColumn<bool>("points");
        QTest::addColumn<int>("width");
        QTest::newRow("points of a QSO") << true << 3000;
        QTest::newRow("all organisations") << false << 4000;
    }
    void emptyResultShowsTheInformationRow()
    {
        QFETCH(bool, points);
        QFETCH(int, width);
        World w;
        w.db.exec("DELETE FROM tblOrganisationen");
        w.organisations.setGridInLists(true);
        w.organisations.setQsoNr(7);
        if (points)
            w.organisations.LoadListViewPunkte(&w.list);
        else
            w.organisations.LoadListView(&w.list);
        QCOMPARE(w.list.rowCount(), 1);
        QCOMPARE(w.list.cell(0, 0), QString("Keine Daten gefunden !!!"));
        QCOMPARE(w.list.column(0).caption, QString("Hinweis zum Suchergebnis"));
        QCOMPARE(w.list.column(0).widthTwips, width);
        QVERIFY(!w.list.headersVisible());
        QVERIFY(!w.list.gridLines());
        w.organisations.setShowInfoWhenBlank(false);
        w.organisations.LoadListView(&w.list);
        QCOMPARE(w.list.rowCount(), 0);
        QCOMPARE(w.list.columnCount(), 0);
    }

    void allOrganisationsByShortName()
    {
        World w;
        w.list.resize(Twips(4500), Twips(975));
        w.organisations.LoadListView(&w.list);
        QCOMPARE(w.list.rowCount(), 2);
        QCOMPARE(w.list.cell(0, 0), QString("AGCW"));
        QCOMPARE(w.list.cell(0, 1), QString("Telegrafie-Gruppe"));
        QCOMPARE(w.list.rowKey(1), "IO" + QString::number(w.dard));
        QCOMPARE(w.list.column(0).widthTwips, 900);
        QCOMPARE(w.list.column(1).widthTwips, 3250);
    }

    void loadSaveDelete()
    {
        World w;
        w.organisations.setOrganisationId(qint32(w.dard));
        QVERIFY(w.organisations.Load());
        QCOMPARE(w.organisations.Organisation(), QString("DARD"));
        QCOMPARE(w.organisations.OrganisationName(), QString("Amateurfunk-Verband"));

        w.organisations.setOrganisationId(0);
        QVERIFY(w.organisations.Load());
        QVERIFY(w.organisations.Organisation().isEmpty());
        w.organisations.setOrganisation("QRP");
        w.organisations.setOrganisationName("Kleine Leistung");
        QVERIFY(w.organisations.Save());
        const qint32 id = w.organisations.OrganisationId();
        QVERIFY(id > w.dard);
        w.organisations.setOrganisationName("Kleinleistung");
        QVERIFY(w.organisations.Save());
        QCOMPARE(w.db.count("tblOrganisationen"), 3L);
        QCOMPARE(w.db.scalar("SELECT Organisationsname FROM tblOrganisationen WHERE "
                             "IndexOrganisation = " + QString::number(id)).toString(),
                 QString("Kleinleistung"));
        QVERIFY(w.organisations.Delete());
        QCOMPARE(w.db.count("tblOrganisationen"), 2L);
    }

    void deleteRefusedWhileAQsoCountsForIt()
    {
        World w;
        w.points(42, w.agcw, "1", "0");
        w.organisations.setOrganisationId(qint32(w.agcw));
        w.answers.queue(Vb::OK);
        QVERIFY(!w.organisations.Delete());
        QCOMPARE(w.answers.boxes().value(0).text,
                 QString("Diese Organisation kann nicht gelöscht werden,\r\n"
                         "da sie noch benötigt wird !!!"));
        QCOMPARE(w.answers.boxes().value(0).style, int(Vb::Exclamation));
        QCOMPARE(w.db.count("tblOrganisationen"), 2L);
    }

    void unknownIdIsAnInconsistency_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("Load") << "Load";
        QTest::newRow("Save") << "Save";
        QTest::newRow("Delete") << "Delete";
    }
    void unknownIdIsAnInconsistency()
    {
        QFETCH(QString, member);
        World w;
        w.organisations.setOrganisationId(member == "Delete" ? 0 : 999);
        w.organisations.setOrganisation("X");
        w.answers.queue(Vb::OK);
        if (member == "Load")
            QVERIFY(!w.organisations.Load());
        else if (member == "Save")
            QVERIFY(!w.organisations.Save());
        else
            QVERIFY(!w.organisations.Delete());
        QCOMPARE(w.answers.boxes().value(0).text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(w.answers.boxes().value(0).title, "clsAfuOrganisationen - " + member);
        QCOMPARE(w.db.count("tblOrganisationen"), 2L);
    }
};
MURVEX_TEST(tst_clsAfuOrganisationen)
#include "tst_clsAfuOrganisationen.moc"
