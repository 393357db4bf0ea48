#include "../mainwindow/MainWindowKit.h"
#include "TestRunner.h"

#include "platform/files/SettingsStore.h"

#include <QProgressBar>

// The logbook commands as the main window runs them: deleting the QSO shown, and what the
// window does after the sample data were deleted.
class tst_frmMainLogbuchBefehle : public QObject {
    Q_OBJECT

    // Opens the stored QSO nr in the window, as a pick from a list does.
    static void show(MainWindowKit &kit, qint64 nr)
    {
        SelectedQsoNr = qint32(nr);
        kit.window->OpenSelectedQso();
        kit.item("mnu_DeleteQso")->setEnabled(true);
    }

private slots:
    void init() { SaveSetting("Parameter", "TipOfTheDay", "No"); }

    void deleteIsDisabledUntilAQsoIsStored()
    {
        MainWindowKit kit;
        kit.open();
        QVERIFY(!kit.item("mnu_DeleteQso")->isEnabled());
        kit.click("btnNewQso");
        QVERIFY(!kit.item("mnu_DeleteQso")->isEnabled());
    }

    void deleteAnsweredNoKeepsEverything()
    {
        MainWindowKit kit;
        const qint64 nr = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"}});
        kit.open();
        show(kit, nr);
        kit.answers.queue(Vb::No);
        kit.item("mnu_DeleteQso")->trigger();
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes()[0].text,
                 QString::fromUtf8("Wollen Sie das aktuelle Qso wirklich löschen ???"));
        QCOMPARE(kit.answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(kit.answers.boxes()[0].buttons(), int(Vb::YesNo));
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DL1ABC"));
    }

    void deleteLeavesANewQso()
    {
        MainWindowKit kit;
        const qint64 older = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"},
                                               {"Dok", "B-01"}});
        const qint64 nr = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"},
                                            {"Dok", "B-01"}});
        kit.db.insert("tblOrganisationenPunkte",
                      {{"IndexLogbuch", qint32(nr)}, {"IndexOrganisation", 1}, {"Punkte", "3"}});
        kit.open();
        show(kit, nr);
        ListView *earlier = kit.list("lvwQso");
        QCOMPARE(earlier->rowCount(), 2);
        QCOMPARE(kit.get<QLabel>("lblDok")->text(), QString("Nordstadt"));
        // The user had picked the row of the QSO about to go.
        const int row = earlier->rowKey(0) == "IL" + QString::number(nr) ? 0 : 1;
        emit earlier->itemClick(row);

        kit.answers.queue(Vb::Yes);
        kit.item("mnu_DeleteQso")->trigger();
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        QCOMPARE(kit.db.count("tblLogbuch", "IndexLogbuch = " + QString::number(older)), 1L);
        // The organisation points of the QSO stay in the table.
        QCOMPARE(kit.db.count("tblOrganisationenPunkte"), 1L);
        QCOMPARE(earlier->rowCount(), 0);
        QCOMPARE(kit.list("lvwAfuOrganisationen")->rowCount(), 0);
        QCOMPARE(kit.get<QLabel>("lblDok")->text(), QString());
        QCOMPARE(kit.text("txtCallRuft")->text(), QString());
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString("Tnx fer QSO"));
        QCOMPARE(kit.text("txtDatum")->text(), QString("14.12.2026"));
        QVERIFY(kit.item("mnu_SaveQso")->isEnabled());
        QVERIFY(kit.item("mnu_DuplicateQso")->isEnabled());
        QVERIFY(kit.get<QToolButton>("btnSaveQso")->isEnabled());
        QVERIFY(kit.item("mnu_DeleteQso")->isEnabled());
        QCOMPARE(kit.focus(), kit.get<QWidget>("txtCallRuft"));
        QCOMPARE(kit.answers.boxes().size(), 1);

        // A double click in the emptied list cannot bring the deleted QSO back.
        emit earlier->dblClick();
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.text("txtCallRuft")->text(), QString());

        // Deleting again: the question comes again, the database stays, a fresh QSO shows.
        kit.type("txtCallRuft", "DK9AA");
        kit.answers.queue(Vb::Yes);
        kit.item("mnu_DeleteQso")->trigger();
        QCOMPARE(kit.answers.boxes().size(), 2);
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        QCOMPARE(kit.text("txtCallRuft")->text(), QString());
    }

    void deleteOfAQsoGoneMeanwhileKeepsTheWindow()
    {
        MainWindowKit kit;
        const qint64 nr = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"}});
        kit.open();
        show(kit, nr);
        kit.db.exec("DELETE FROM tblLogbuch");
        kit.answers.queue(Vb::Yes);
        kit.answers.queue(Vb::OK);
        kit.item("mnu_DeleteQso")->trigger();
        QCOMPARE(kit.answers.boxes().size(), 2);
        QCOMPARE(kit.answers.boxes()[1].text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(kit.answers.boxes()[1].title, QString("clsLogbuch - DeleteQso"));
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DL1ABC"));
    }

    void sampleDataDeletionWithTheSampleQsoOnScreen()
    {
        MainWindowKit kit;   // its first own call is "DE0XQZ"
        const qint64 sample = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"},
                                                {"EigenesCall", qint32(kit.call1)},
                                                {"QslAb", "N"}});
        const qint64 own = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"},
                                             {"EigenesCall", qint32(kit.call2)},
                                             {"QslAb", "N"}});
        Settings().setQslCounter(true);
        kit.open();
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), QString("Es sind 2 Qsl-Aufkleber zu drucken."));
        show(kit, sample);
        emit kit.list("lvwQso")->itemClick(0);

        kit.answers.queue(Vb::OK);
        kit.item("mnu_Beispieldaten")->trigger();
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        QCOMPARE(kit.db.count("tblLogbuch", "IndexLogbuch = " + QString::number(own)), 1L);
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), QString("Es sind 1 Qsl-Aufkleber zu drucken."));
        QVERIFY(!kit.get<QProgressBar>("ProgressBar")->isVisible());
        // The window went on with a new QSO, as after deleting the one shown.
        QCOMPARE(kit.text("txtCallRuft")->text(), QString());
        QCOMPARE(kit.list("lvwQso")->rowCount(), 0);
        QCOMPARE(kit.focus(), kit.get<QWidget>("txtCallRuft"));
        emit kit.list("lvwQso")->dblClick();
        QCOMPARE(kit.answers.boxes().size(), 1);
    }

    void sampleDataDeletionLeavesAnotherQsoOnScreen()
    {
        MainWindowKit kit;
        kit.db.insertQso({{"EigenesCall", qint32(kit.call1)}});
        const qint64 own = kit.db.insertQso({{"CallRuft", "DK7QQ"}, {"CallSelect", "DK7QQ"},
                                             {"EigenesCall", qint32(kit.call2)}});
        kit.open();
        show(kit, own);
        kit.type("txtRapport", "55");
        kit.answers.queue(Vb::OK);
        kit.item("mnu_Beispieldaten")->trigger();
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DK7QQ"));
        QCOMPARE(kit.text("txtRapport")->text(), QString("55"));
    }

    void aDeletedQsoStillListedCannotCaptureTheWindow()
    {
        MainWindowKit kit;
        const qint64 sample = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"},
                                                {"EigenesCall", qint32(kit.call1)}});
        const qint64 own = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"},
                                             {"EigenesCall", qint32(kit.call2)},
                                             {"Rapport", "59"}});
        kit.open();
        show(kit, own);
        kit.answers.queue(Vb::OK);
        kit.item("mnu_Beispieldaten")->trigger();
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);

        // The list still shows the sample QSO; opening it finds no row.
        ListView *earlier = kit.list("lvwQso");
        QCOMPARE(earlier->rowCount(), 2);
        const int row = earlier->rowKey(0) == "IL" + QString::number(sample) ? 0 : 1;
        emit earlier->itemClick(row);
        kit.answers.queue(Vb::OK);
        emit earlier->dblClick();
        QCOMPARE(kit.answers.boxes().last().text, QString("Fehler - Inkonstistenz der Datenbank"));

        // The window goes on with its own QSO, and a change is stored in that QSO's row.
        kit.type("txtRapport", "57");
        kit.click("btnSaveQso");
        QCOMPARE(kit.answers.boxes().size(), 2);
        QCOMPARE(kit.storedText(own, "Rapport"), QString("57"));
    }

    void sampleDataCancelledStillRefreshesTheCount()
    {
        MainWindowKit kit;
        kit.db.insertQso({{"EigenesCall", qint32(kit.call1)}, {"QslAb", "N"}});
        Settings().setQslCounter(true);
        kit.open();
        kit.db.insertQso({{"EigenesCall", qint32(kit.call2)}, {"QslAb", "N"}});
        kit.answers.queue(Vb::Cancel);
        kit.item("mnu_Beispieldaten")->trigger();
        QCOMPARE(kit.db.count("tblLogbuch"), 2L);
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), QString("Es sind 2 Qsl-Aufkleber zu drucken."));
    }

    void sentDateAndPeriodsFromTheMenu()
    {
        MainWindowKit kit;
        kit.db.insertQso({{"QslAb", "B"}});
        kit.db.insert("tblZeitraum", {{"Sortierfolge", "202500"}, {"DatumVon", "01.01.2025"},
                                      {"DatumBis", "31.12.2025"}, {"ZeitraumLang", "Jahr 2025"},
                                      {"ZeitraumKurz", "J 25"}});
        kit.open();
        kit.answers.queue(Vb::Yes);
        kit.answers.queue(Vb::OK);
        kit.item("mnu_DatumQslAb")->trigger();
        QCOMPARE(kit.db.count("tblLogbuch", "DatumQslAb IS NOT NULL"), 1L);
        kit.answers.queueInput("2025");
        kit.answers.queueInput("2031");
        kit.item("mnu_AddYear")->trigger();
        QCOMPARE(kit.db.count("tblZeitraum", "ZeitraumLang = 'Jahr 2031'"), 1L);
    }
};
MURVEX_TEST(tst_frmMainLogbuchBefehle)
#include "tst_frmMainLogbuchBefehle.moc"
