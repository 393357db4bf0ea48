#include "MainWindowKit.h"
#include "TestRunner.h"

#include <QScopeGuard>

// A user logs a QSO, sees it saved, reopens it from the list of earlier QSOs, changes and
// duplicates it; every checked field is left with good and bad values on the way.
class tst_frmMainEntry : public QObject {
    Q_OBJECT
private slots:
    void newQsoShowsTheDefaults()
    {
        MainWindowKit kit;
        kit.open();
        kit.click("btnNewQso");
        QCOMPARE(kit.box("cbRufzeichen")->currentText(), QString("DE0XQZ"));
        QCOMPARE(kit.box("cbDok")->currentText(), QString("B-22"));
        QCOMPARE(kit.box("cbStation")->currentText(), QString("Empfänger A"));
        QCOMPARE(kit.box("cbFrequenz")->currentText(), QString("7 MHz"));
        QCOMPARE(kit.box("cbBetriebsart")->currentText(), QString("SSB"));
        QCOMPARE(kit.text("txtDatum")->text(), QString("14.12.2026"));
        QCOMPARE(kit.text("txtZeit")->text(), QString("13:45:30"));
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString("Tnx fer QSO"));
        QCOMPARE(kit.box("cbQslAb")->currentText(), QString("Neue Qsl"));
        QCOMPARE(kit.box("cbQslAn")->currentText(), QString("Kein Qsl-Eingang"));
        QVERIFY(kit.text("txtCallVerkehrtMit")->text().isEmpty());
        QCOMPARE(kit.focus(), kit.text("txtCallRuft"));
        QVERIFY(kit.get<QToolButton>("btnSaveQso")->isEnabled());
        QVERIFY(kit.item("mnu_SaveQso")->isEnabled());
        QVERIFY(kit.item("mnu_DuplicateQso")->isEnabled());
        QVERIFY(!kit.item("mnu_DeleteQso")->isEnabled());
    }

    void operatorModePutsTheOwnCallIntoTheCounterStation()
    {
        MainWindowKit kit;
        Settings().setSwlModus(false);
        kit.open();
        kit.click("btnNewQso");
        QCOMPARE(kit.text("txtCallVerkehrtMit")->text(), QString("DE0XQZ"));
        kit.answers.queue(Vb::OK);
        kit.click("btnDuplicateQso");
        QCOMPARE(kit.answers.boxes().value(0).text, QString("Diese Funktion ist in diesem Modus unsinnig !!!"));
        QCOMPARE(kit.answers.boxes().value(0).title, QString("Modus-Information"));
        QCOMPARE(kit.db.count("tblLogbuch"), 0L);
    }

    // What "&Neues Qso" itself puts into the fields (the own call as the counter station in
    // operator mode, the first own call when the default one is gone) is part of the new
    // QSO: only what the user changes afterwards is offered for saving.
    void newQsoIsChangedOnlyByTheUser_data()
    {
        QTest::addColumn<bool>("swlModus");
        QTest::addColumn<bool>("defaultCallGone");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::newRow("operator, untouched") << false << false << "" << "" << false;
        QTest::newRow("operator, call typed") << false << false << "txtCallRuft" << "DL1ABC" << true;
        QTest::newRow("operator, own call replaced")
            << false << false << "txtCallVerkehrtMit" << "DK0AA" << true;
        QTest::newRow("operator, own call typed again")
            << false << false << "txtCallVerkehrtMit" << "DE0XQZ" << false;
        QTest::newRow("operator, default call gone") << false << true << "" << "" << false;
        QTest::newRow("listener, default call gone") << true << true << "" << "" << false;
        QTest::newRow("listener, remark typed") << true << false << "txtBemerkung2" << "tnx" << true;
    }
    void newQsoIsChangedOnlyByTheUser()
    {
        QFETCH(bool, swlModus);
        QFETCH(bool, defaultCallGone);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        MainWindowKit kit;
        Settings().setSwlModus(swlModus);
        if (defaultCallGone)
            NewQsoDefaults().setRufzeichen(999);
        kit.open();
        kit.click("btnNewQso");
        if (!field.isEmpty())
            kit.type(field, typed);
        if (asked)
            kit.answers.queue(Vb::No);
        kit.click("btnNewQso");
        QCOMPARE(kit.takeTexts(), asked ? QStringList{"Änderungen am aktuellen Qso speichern ???"}
                                        : QStringList());
        QCOMPARE(kit.text("txtCallVerkehrtMit")->text(), swlModus ? QString() : QString("DE0XQZ"));
        QCOMPARE(kit.db.count("tblLogbuch"), 0L);
    }

    // In operator mode an untouched new QSO lets the program end at the first Yes; a typed
    // QSO is saved with the own call as the counter station.
    void operatorModeUntouchedNewQsoEndsWithoutQuestion()
    {
        MainWindowKit kit;
        Settings().setSwlModus(false);
        kit.open();
        kit.click("btnNewQso");
        kit.click("btnNewQso");
        kit.type("txtCallRuft", "DL1ABC");
        kit.type("txtRapport", "59");
        kit.answers.queue(Vb::Yes);
        kit.click("btnNewQso");
        QCOMPARE(kit.takeTexts(), QStringList{"Änderungen am aktuellen Qso speichern ???"});
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        QCOMPARE(kit.db.scalar("SELECT CallVerkehrtMit FROM tblLogbuch").toStringOrEmpty(),
                 QString("DE0XQZ"));
        kit.answers.queue(Vb::Yes);
        QVERIFY(kit.window->close());
        QCOMPARE(kit.takeTexts(), QStringList{"Wollen Sie Murvex wirklich beenden ???"});
        QTRY_VERIFY(!kit.window);
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
    }

    void wholeQsoIsTypedSavedReopenedAndDuplicated()
    {
        MainWindowKit kit;
        kit.open();
        kit.click("btnNewQso");

        // Call signs get their case on leaving; the list of earlier QSOs stays empty.
        kit.type("txtCallRuft", " dl1abc/p ");
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DL1ABC/p"));
        QCOMPARE(kit.list("lvwQso")->rowCount(), 0);
        kit.type("txtQslVia", "dl2xyz");
        QCOMPARE(kit.text("txtQslVia")->text(), QString("DL2XYZ"));
        kit.type("txtCallVerkehrtMit", "dk0aa/qrp");
        QCOMPARE(kit.text("txtCallVerkehrtMit")->text(), QString("DK0AA/QRP"));
        kit.type("txtRapport", "59");

        // A date with too many dots: message, text kept, focus back.
        kit.answers.queue(Vb::OK);
        kit.type("txtDatum", "1.2.3.4");
        QCOMPARE(kit.takeTexts(), QStringList{"Zu viele Punkte im Datum !!!"});
        QCOMPARE(kit.text("txtDatum")->text(), QString("1.2.3.4"));
        QCOMPARE(kit.focus(), kit.text("txtDatum"));
        kit.type("txtDatum", "5");
        QCOMPARE(kit.text("txtDatum")->text(), QString("05.12.2026"));
        kit.type("txtZeit", "12.3");
        QCOMPARE(kit.text("txtZeit")->text(), QString("12:03:30"));

        // Zones: out of range warns and keeps the text; a good value stays.
        kit.answers.queue(Vb::OK);
        kit.type("txtCqZone", "41");
        QCOMPARE(kit.answers.boxes().value(0).text, QString("Ungültiger Wert !!!"));
        QCOMPARE(kit.answers.boxes().value(0).title, QString("Eingabeprüfung"));
        QCOMPARE(kit.answers.boxes().value(0).style, int(Vb::OKOnly | Vb::Exclamation));
        kit.answers.clear();
        QCOMPARE(kit.focus(), kit.text("txtCqZone"));
        kit.type("txtCqZone", " 14 ");
        QCOMPARE(kit.text("txtCqZone")->text(), QString("14"));
        kit.type("txtItuZone", "28");

        kit.type("txtDok", "b-01 ");
        QCOMPARE(kit.text("txtDok")->text(), QString("B-01"));
        QCOMPARE(kit.get<QLabel>("lblDok")->text(), QString("Nordstadt"));
        kit.type("txtLocator", " jo40ab");
        QCOMPARE(kit.text("txtLocator")->text(), QString("JO40AB"));
        kit.type("txtCallRuftOp", "Hans");
        kit.type("txtCallRuftQth", "Berlin");
        kit.type("txtBemerkung2", "Zweite", "txtCallRuftOp");
        kit.pick("cbFrequenz", "14 MHz");
        kit.pick("cbBetriebsart", "CW");

        kit.click("btnSaveQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        const qint64 first = kit.db.scalar("SELECT max(IndexLogbuch) FROM tblLogbuch").toLongLong();
        QCOMPARE(kit.storedText(first, "CallRuft"), QString("DL1ABC/p"));
        QCOMPARE(kit.storedText(first, "QslVia"), QString("DL2XYZ"));
        QCOMPARE(kit.storedText(first, "CallVerkehrtMit"), QString("DK0AA/QRP"));
        QCOMPARE(kit.storedText(first, "Frequenz"), QString("14 MHz"));
        QCOMPARE(kit.storedText(first, "Betriebsart"), QString("CW"));
        QCOMPARE(kit.storedText(first, "Rapport"), QString("59"));
        QCOMPARE(kit.stored(first, "Datum").toDate(), QDate(2026, 12, 5));
        QCOMPARE(kit.stored(first, "Zeit").toTime(), QTime(12, 3, 30));
        QCOMPARE(kit.storedText(first, "CqZone"), QString("14"));
        QCOMPARE(kit.storedText(first, "ItuZone"), QString("28"));
        QCOMPARE(kit.storedText(first, "Dok"), QString("B-01"));
        QCOMPARE(kit.storedText(first, "Locator"), QString("JO40AB"));
        QCOMPARE(kit.storedText(first, "CallRuftOp"), QString("Hans"));
        QCOMPARE(kit.storedText(first, "Bemerkung1"), QString("Tnx fer QSO"));
        QCOMPARE(kit.storedText(first, "Bemerkung2"), QString("Zweite"));
        QCOMPARE(kit.storedText(first, "QslAb"), QString("N"));
        QCOMPARE(kit.storedText(first, "QslAn"), QString("K"));
        QCOMPARE(kit.stored(first, "EigenesCall").toLongLong(), kit.call1);
        QCOMPARE(kit.stored(first, "EigeneAntenne").toLongLong(), kit.antenna1);
        QVERIFY(kit.item("mnu_DeleteQso")->isEnabled());

        // A new QSO for the same station lists the first one; a double click reopens it.
        kit.click("btnNewQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        kit.type("txtCallRuft", "dl1abc");
        ListView *earlier = kit.list("lvwQso");
        QCOMPARE(earlier->rowCount(), 1);
        QCOMPARE(earlier->rowKey(0), "IL" + QString::number(first));
        QCOMPARE(earlier->cell(0, 3), QString("05.12.2026"));
        QCOMPARE(earlier->cell(0, 4), QString("12:03"));
        earlier->selectRow(0);
        emit earlier->itemClick(0);
        kit.answers.queue(Vb::No); // drop the call typed into the new QSO
        emit earlier->dblClick();
        QCOMPARE(kit.takeTexts(), QStringList{"Änderungen am aktuellen Qso speichern ???"});
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DL1ABC/p"));
        QCOMPARE(kit.text("txtDatum")->text(), QString("05.12.2026"));
        QCOMPARE(kit.text("txtZeit")->text(), QString("12:03:30"));
        QCOMPARE(kit.box("cbFrequenz")->currentText(), QString("14 MHz"));
        QCOMPARE(kit.get<QLabel>("lblDok")->text(), QString("Nordstadt"));
        QCOMPARE(kit.list("lvwAfuOrganisationen")->cell(0, 0), QString("Keine Daten gefunden !!!"));
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);

        // Changing and saving writes the same row.
        kit.type("txtRapport", "57");
        kit.click("btnSaveQso");
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        QCOMPARE(kit.storedText(first, "Rapport"), QString("57"));
        QCOMPARE(kit.storedText(first, "CallRuftOp"), QString("Hans"));

        // Duplicating stores nothing new yet and swaps the calls.
        kit.click("btnDuplicateQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DK0AA/QRP"));
        QCOMPARE(kit.text("txtCallVerkehrtMit")->text(), QString("DL1ABC/p"));
        QCOMPARE(kit.box("cbFrequenz")->currentText(), QString("14 MHz"));
        QCOMPARE(kit.box("cbBetriebsart")->currentText(), QString("CW"));
        QCOMPARE(kit.text("txtDatum")->text(), QString("05.12.2026"));
        QVERIFY(kit.text("txtRapport")->text().isEmpty());
        QVERIFY(kit.text("txtDok")->text().isEmpty());
        QVERIFY(kit.get<QLabel>("lblDok")->text().isEmpty());
        QCOMPARE(kit.focus(), kit.text("txtRapport"));
        QVERIFY(!kit.item("mnu_DeleteQso")->isEnabled());
        QCOMPARE(kit.list("lvwAfuOrganisationen")->rowCount(), 0);
        kit.type("txtRapport", "55");
        kit.click("btnSaveQso");
        QCOMPARE(kit.db.count("tblLogbuch"), 2L);
        const qint64 second = kit.db.scalar("SELECT max(IndexLogbuch) FROM tblLogbuch").toLongLong();
        QVERIFY(second != first);
        QCOMPARE(kit.storedText(second, "CallRuft"), QString("DK0AA/QRP"));
        QCOMPARE(kit.storedText(second, "CallVerkehrtMit"), QString("DL1ABC/p"));
        QCOMPARE(kit.storedText(second, "Rapport"), QString("55"));
        QCOMPARE(kit.storedText(second, "Frequenz"), QString("14 MHz"));
        QCOMPARE(kit.stored(second, "Datum").toDate(), QDate(2026, 12, 5));
        QCOMPARE(kit.storedText(second, "CallRuftOp"), QString());
        QCOMPARE(kit.storedText(first, "Rapport"), QString("57"));
    }

    void leavingTheCallUnchangedDoesNotReloadTheList()
    {
        MainWindowKit kit;
        kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"}});
        kit.open();
        kit.click("btnNewQso");
        kit.enter("txtQslVia");
        kit.text("txtCallRuft")->setText("dl1abc ");
        kit.enter("txtCallRuft");
        kit.enter("txtQslVia");
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("dl1abc "));
        QCOMPARE(kit.list("lvwQso")->rowCount(), 0);
    }

    void zoneRule_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("warned");
        QTest::newRow("cq 0 emptied") << "txtCqZone" << "0" << "" << false;
        QTest::newRow("cq text emptied") << "txtCqZone" << "abc" << "" << false;
        QTest::newRow("cq blanks trimmed") << "txtCqZone" << " 12 " << "12" << false;
        QTest::newRow("cq 40 taken") << "txtCqZone" << "40" << "40" << false;
        QTest::newRow("cq leading zero kept") << "txtCqZone" << "05" << "05" << false;
        QTest::newRow("cq 41 refused") << "txtCqZone" << "41" << "41" << true;
        QTest::newRow("cq negative refused") << "txtCqZone" << "-3" << "-3" << true;
        QTest::newRow("itu 75 taken") << "txtItuZone" << "75" << "75" << false;
        QTest::newRow("itu 76 refused") << "txtItuZone" << "76" << "76" << true;
    }
    void zoneRule()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, warned);
        MainWindowKit kit;
        kit.open();
        if (warned)
            kit.answers.queue(Vb::OK);
        kit.type(field, typed);
        QCOMPARE(kit.text(field)->text(), shown);
        QCOMPARE(kit.answers.boxes().size(), warned ? 1 : 0);
        QCOMPARE(kit.focus() == kit.text(field), warned);
    }

    void emptyDateAndTimeBecomeNowButEmptyQslDatesStayEmpty()
    {
        MainWindowKit kit;
        kit.open();
        kit.type("txtDatum", "");
        kit.type("txtZeit", "");
        kit.type("txtDatumQslAb", "");
        QCOMPARE(kit.text("txtDatum")->text(), QString("14.12.2026"));
        QCOMPARE(kit.text("txtZeit")->text(), QString("13:45:30"));
        QCOMPARE(kit.text("txtDatumQslAb")->text(), QString());
        kit.type("txtDatumQslAb", "3.1");
        QCOMPARE(kit.text("txtDatumQslAb")->text(), QString("03.01.2026"));
    }

    void qslStatusRulesFillAndEmptyTheDates()
    {
        MainWindowKit kit;
        kit.open();
        kit.click("btnNewQso");
        const QString today = ClockNowLocal().date().toString("dd.MM.yyyy");
        kit.text("txtDatumQslAb")->setText("01.01.2020");
        kit.pick("cbQslAb", "Direkt versendet");
        QCOMPARE(kit.text("txtDatumQslAb")->text(), today);
        kit.pick("cbQslAb", "Später bearbeiten");
        QCOMPARE(kit.text("txtDatumQslAb")->text(), QString());
        kit.pick("cbQslAb", "Keine Qsl versendet");
        QCOMPARE(kit.text("txtDatumQslAb")->text(), today);
        kit.pick("cbQslAb", "via Büro versendet");
        QCOMPARE(kit.text("txtDatumQslAb")->text(), QString());

        kit.text("txtDatumQslAn")->setText("02.02.2020");
        kit.pick("cbQslAn", "Direkt erhalten");
        QCOMPARE(kit.text("txtDatumQslAn")->text(), QString("02.02.2020"));
        kit.pick("cbQslAn", "Kein Qsl-Eingang");
        QCOMPARE(kit.text("txtDatumQslAn")->text(), QString());
        kit.pick("cbQslAn", "Pirat");
        QCOMPARE(kit.text("txtDatumQslAn")->text(), today);
    }

    void openedQsoShowsItsStoredQslDates()
    {
        MainWindowKit kit;
        const qint64 nr = kit.db.insertQso({{"QslAb", "D"}, {"DatumQslAb", "03.03.2025"},
                                           {"QslAn", "B"}, {"DatumQslAn", "04.04.2025"},
                                           {"Dok", " b-01"}});
        kit.open();
        SelectedQsoNr = qint32(nr);
        kit.window->OpenSelectedQso();
        QCOMPARE(kit.box("cbQslAb")->currentText(), QString("Direkt versendet"));
        QCOMPARE(kit.text("txtDatumQslAb")->text(), QString("03.03.2025"));
        QCOMPARE(kit.text("txtDatumQslAn")->text(), QString("04.04.2025"));
        // The DOK is tidied on opening, so the next New offers to save that change.
        QCOMPARE(kit.text("txtDok")->text(), QString("B-01"));
        kit.answers.queue(Vb::No);
        kit.click("btnNewQso");
        QCOMPARE(kit.takeTexts(), QStringList{"Änderungen am aktuellen Qso speichern ???"});
    }

    // A new QSO whose default own station is not among the entries (or no default is set)
    // shows the first entry; a default that is there is selected. Duplicating does the same.
    void newQsoSelectsTheFirstEntryForAnUnknownDefault()
    {
        MainWindowKit kit;
        NewQsoDefaults().setRufzeichen(0);
        NewQsoDefaults().setStation(999);
        NewQsoDefaults().setAntenne(qint32(kit.antenna1));
        kit.open();
        kit.click("btnNewQso");
        QCOMPARE(kit.box("cbRufzeichen")->currentText(), QString("DE0XQZ"));
        QCOMPARE(kit.box("cbStation")->currentIndex(), 0);
        QCOMPARE(kit.box("cbAntenne")->currentText(), QString("Langdraht"));
        QCOMPARE(kit.box("cbDok")->currentText(), QString("B-22"));

        kit.text("txtCallRuft")->setText("DL1ABC");
        kit.text("txtCallVerkehrtMit")->setText("DK0AA");
        kit.text("txtRapport")->setText("59");
        kit.click("btnDuplicateQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        QCOMPARE(kit.box("cbRufzeichen")->currentIndex(), 0);
        QCOMPARE(kit.box("cbStation")->currentIndex(), 0);
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
    }

    // A field of the logbook with a declared size takes no more characters than that, so a
    // long operator name or QTH is cut while typing and the QSO saves without an engine error.
    void sizedFieldsTakeNoMoreThanTheirSize_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("size");
        QTest::newRow("operator name") << "txtCallRuftOp" << 50;
        QTest::newRow("QTH") << "txtCallRuftQth" << 50;
        QTest::newRow("remark (no declared size)") << "txtBemerkung2" << 32767;
    }
    void sizedFieldsTakeNoMoreThanTheirSize()
    {
        QFETCH(QString, field);
        QFETCH(int, size);
        MainWindowKit kit;
        kit.open();
        QCOMPARE(kit.text(field)->maxLength(), size);
        kit.click("btnNewQso");
        kit.text("txtCallRuft")->setText("DL1ABC");
        kit.text("txtCallVerkehrtMit")->setText("DK0AA");
        kit.text("txtRapport")->setText("59");
        kit.enter(field);
        QTest::keyClicks(kit.text(field), QString(60, QChar('x')));
        QCOMPARE(kit.text(field)->text().size(), qMin(size, 60));
        kit.click("btnSaveQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
    }

    // A stored QSO whose own station, frequency or mode is not among the box entries keeps
    // those values when it is changed and saved.
    void valuesOutsideTheBoxesAreKept()
    {
        MainWindowKit kit;
        const qint64 nr = kit.db.insertQso({{"EigenesCall", 99}, {"EigeneStation", 98},
                                           {"Frequenz", "3,5 MHz"}, {"Betriebsart", "RTTY"},
                                           {"Rapport", "599"}});
        kit.open();
        SelectedQsoNr = qint32(nr);
        kit.window->OpenSelectedQso();
        QCOMPARE(kit.box("cbRufzeichen")->currentIndex(), -1);
        QCOMPARE(kit.box("cbStation")->currentIndex(), -1);
        QCOMPARE(kit.box("cbFrequenz")->currentIndex(), -1);
        QCOMPARE(kit.box("cbBetriebsart")->currentIndex(), -1);
        kit.type("txtRapport", "579");
        kit.click("btnSaveQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        QCOMPARE(kit.storedText(nr, "Rapport"), QString("579"));
        QCOMPARE(kit.stored(nr, "EigenesCall").toLongLong(), 99LL);
        QCOMPARE(kit.stored(nr, "EigeneStation").toLongLong(), 98LL);
        QCOMPARE(kit.storedText(nr, "Frequenz"), QString("3,5 MHz"));
        QCOMPARE(kit.storedText(nr, "Betriebsart"), QString("RTTY"));
        // A pick replaces the kept value.
        kit.pick("cbFrequenz", "7 MHz");
        kit.click("btnSaveQso");
        QCOMPARE(kit.storedText(nr, "Frequenz"), QString("7 MHz"));
    }

    void completenessCheck_data()
    {
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("message");
        QTest::newRow("own call") << "cbRufzeichen" << "Sie müssen ein Call auswählen !!!";
        QTest::newRow("own dok") << "cbDok" << "Sie müssen einen DOK auswählen !!!";
        QTest::newRow("locator") << "cbLocator" << "Sie müssen einen Locator auswählen !!!";
        QTest::newRow("station") << "cbStation" << "Sie müssen eine Station auswählen !!!";
        QTest::newRow("antenna") << "cbAntenne" << "Sie müssen eine Antenne auswählen !!!";
        QTest::newRow("call") << "txtCallRuft" << "Sie müssen ein Call angeben !!!";
        QTest::newRow("counter") << "txtCallVerkehrtMit"
                                 << "Sie müssen das Call der Gegenstation angeben !!!";
        QTest::newRow("frequency") << "cbFrequenz" << "Sie müssen eine Frequenz angeben !!!";
        QTest::newRow("mode") << "cbBetriebsart" << "Sie müssen eine Betriebsart angeben !!!";
        QTest::newRow("report") << "txtRapport" << "Sie müssen einen Rapport angeben !!!";
        QTest::newRow("report of blanks") << "txtRapport=  " << "Sie müssen einen Rapport angeben !!!";
        QTest::newRow("date") << "txtDatum" << "Sie müssen ein Datum angeben !!!";
        QTest::newRow("time") << "txtZeit" << "Sie müssen eine Uhrzeit angeben !!!";
    }
    void completenessCheck()
    {
        QFETCH(QString, cleared);
        QFETCH(QString, message);
        MainWindowKit kit;
        kit.open();
        kit.click("btnNewQso");
        kit.text("txtCallRuft")->setText("DL1ABC");
        kit.text("txtCallVerkehrtMit")->setText("DK0AA");
        kit.text("txtRapport")->setText("59");
        const QString name = cleared.section('=', 0, 0);
        if (auto *combo = kit.window->findChild<QComboBox *>(name))
            combo->setCurrentIndex(-1);
        else
            kit.text(name)->setText(cleared.section('=', 1));
        kit.answers.queue(Vb::OK);
        kit.click("btnSaveQso");
        QCOMPARE(kit.answers.boxes().size(), 1);
        const MsgBoxCall box = kit.answers.boxes().first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QString("Murvex"));
        QCOMPARE(box.style, int(Vb::OKOnly | Vb::Information));
        QCOMPARE(kit.focus(), kit.get<QWidget>(name));
        QCOMPARE(kit.db.count("tblLogbuch"), 0L);
        QVERIFY(!kit.item("mnu_DeleteQso")->isEnabled());
    }

    void onlyTheFirstGapIsNamed()
    {
        MainWindowKit kit;
        kit.open();
        kit.click("btnNewQso");
        kit.text("txtCallRuft")->setText("DL1ABC");
        kit.text("txtCallVerkehrtMit")->setText("DK0AA");
        kit.box("cbStation")->setCurrentIndex(-1);
        kit.answers.queue(Vb::OK);
        kit.click("btnSaveQso");
        QCOMPARE(kit.takeTexts(), QStringList{"Sie müssen eine Station auswählen !!!"});
        QCOMPARE(kit.focus(), kit.box("cbStation"));
        kit.pick("cbStation", "Empfänger A");
        kit.answers.queue(Vb::OK);
        kit.click("btnSaveQso");
        QCOMPARE(kit.takeTexts(), QStringList{"Sie müssen einen Rapport angeben !!!"});
    }

    void doubleClickWithAnIncompleteChangeOpensNothing()
    {
        MainWindowKit kit;
        const qint64 nr = kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"}});
        kit.open();
        kit.click("btnNewQso");
        kit.type("txtCallRuft", "DL1ABC");
        ListView *earlier = kit.list("lvwQso");
        QCOMPARE(earlier->rowCount(), 1);
        emit earlier->dblClick(); // nothing picked yet
        QCOMPARE(kit.answers.boxes().size(), 0);
        emit earlier->itemClick(0);
        kit.answers.queue(Vb::Yes);
        kit.answers.queue(Vb::OK);
        emit earlier->dblClick();
        QCOMPARE(kit.takeTexts(), (QStringList{"Änderungen am aktuellen Qso speichern ???",
                                               "Sie müssen das Call der Gegenstation angeben !!!"}));
        QCOMPARE(kit.text("txtRapport")->text(), QString());
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        Q_UNUSED(nr);
    }

    void textTypedBeforeTheFirstQsoIsDroppedSilently()
    {
        MainWindowKit kit;
        kit.open();
        kit.text("txtRapport")->setText("59");
        kit.click("btnNewQso");
        QCOMPARE(kit.answers.boxes().size(), 0);
        QVERIFY(kit.text("txtRapport")->text().isEmpty());
    }

    // The windows that later parts of the program bring, played by doubles that act the way
    // those dialogs do when they close.
    void searchTemplateAndPointsDialogs()
    {
        MainWindowKit kit;
        const qint64 nr = kit.db.insertQso({{"CallRuft", "DL7XYZ"}, {"CallSelect", "DL7XYZ"}});
        qint32 pick = 0;
        bool confirm = false;
        auto closingDouble = [&](std::function<void()> onClose) {
            return [onClose](QWidget *parent) {
                auto *dialog = new QWidget(parent, Qt::Window);
                QTimer::singleShot(0, dialog, [dialog, onClose] {
                    onClose();
                    dialog->close();
                });
                return dialog;
            };
        };
        WindowFactory::Register("frmSearchQso", closingDouble([&] {
            SelectedQsoNr = pick;
            DialogResult = confirm;
        }));
        WindowFactory::Register("frmField", closingDouble([&] {
            QCOMPARE(DialogMode, QString("Vorlage"));
            if (confirm)
                CurrentVorlage = "Neue Vorlage";
            DialogResult = confirm;
        }));
        WindowFactory::Register("frmOrganisationValue", closingDouble([&] {
            QCOMPARE(DialogMode, QString("OrganisationValueNew"));
            const qint64 org = kit.db.insert("tblOrganisationen", {{"Organisation", "AGCW"},
                                                                  {"Organisationsname", "Gruppe"}});
            kit.db.insert("tblOrganisationenPunkte", {{"IndexLogbuch", SelectedQsoNr},
                                                      {"IndexOrganisation", org},
                                                      {"Punkte", "5"}});
            DialogResult = true;
        }));
        auto cleanup = qScopeGuard([] {
            for (const char *name : {"frmSearchQso", "frmField", "frmOrganisationValue"})
                WindowFactory::Unregister(name);
        });
        kit.open();
        QVERIFY(kit.item("mnu_SearchQso")->isEnabled());

        // A cancelled search keeps the edits, and the next New asks again.
        kit.click("btnNewQso");
        kit.text("txtRapport")->setText("59");
        kit.answers.queue(Vb::No);
        kit.click("btnSearchQso");
        QCOMPARE(kit.text("txtRapport")->text(), QString("59"));
        kit.answers.queue(Vb::No);
        kit.item("mnu_NewQso")->trigger();
        QCOMPARE(kit.takeTexts(), (QStringList{"Änderungen am aktuellen Qso speichern ???",
                                               "Änderungen am aktuellen Qso speichern ???"}));

        // A confirmed search opens the picked QSO and allows deleting it.
        pick = qint32(nr);
        confirm = true;
        kit.item("mnu_SearchQso")->trigger();
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DL7XYZ"));
        QVERIFY(kit.item("mnu_DeleteQso")->isEnabled());

        // The template dialog replaces the first remark only when confirmed.
        confirm = false;
        kit.click("btnVorlage");
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString());
        confirm = true;
        kit.click("btnVorlage");
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString("Neue Vorlage"));

        // Points added for the stored QSO show in its list.
        kit.click("btnAddOrganisation");
        QCOMPARE(SelectedQsoNr, qint32(nr));
        ListView *points = kit.list("lvwAfuOrganisationen");
        QCOMPARE(points->rowCount(), 1);
        QCOMPARE(points->cell(0, 0), QString("AGCW - Gruppe"));
        QCOMPARE(points->cell(0, 1), QString("5"));
    }

    void organisationPointsNeedAStoredQso()
    {
        MainWindowKit kit;
        QWidget *shown = nullptr;
        WindowFactory::Register("frmOrganisationValue", [&shown](QWidget *parent) {
            shown = new QWidget(parent);
            DialogResult = false;
            QTimer::singleShot(0, shown, &QWidget::close);
            return shown;
        });
        kit.open();
        QVERIFY(kit.get<QPushButton>("btnAddOrganisation")->isEnabled());
        kit.click("btnNewQso");
        kit.answers.queue(Vb::OK);
        kit.click("btnAddOrganisation");
        QCOMPARE(kit.takeTexts(), QStringList{"Sie müssen das aktuelle Qso erst speichern !!!"});
        QCOMPARE(kit.answers.boxes().isEmpty(), true);
        QVERIFY(!shown);
        WindowFactory::Unregister("frmOrganisationValue");
    }
};
MURVEX_TEST(tst_frmMainEntry)
#include "tst_frmMainEntry.moc"
