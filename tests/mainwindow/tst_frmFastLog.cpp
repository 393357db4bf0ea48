#include "CompanionWindows.h"
#include "MainWindowKit.h"
#include "TestRunner.h"

#include "mainwindow/frmFastLog.h"
#include "platform/files/SettingsStore.h"

// The quick entry window: logging in a row, the completeness messages, Enter straight from a
// field, and a failed save.
class tst_frmFastLog : public QObject {
    Q_OBJECT

    struct Kit : MainWindowKit {
        QPointer<frmFastLog> dialog;
        Kit()
        {
            UtcDate = "14.12.2026";
            UtcTime = "13:45:30";
            dialog = new frmFastLog;
            dialog->show();
            QApplication::setActiveWindow(dialog);
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(dialog);
        }
        ~Kit() { delete dialog.data(); }
        QLineEdit *field(const QString &name) const { return dialog->findChild<QLineEdit *>(name); }
        QComboBox *combo(const QString &name) const { return dialog->findChild<QComboBox *>(name); }
        ListView *listOf(const QString &name) const { return dialog->findChild<ListView *>(name); }
        QWidget *focused() const { return QApplication::focusWidget(); }
        // Types into a field as the user does: enter it, replace its text.
        void typeIn(const QString &name, const QString &text) const
        {
            QLineEdit *edit = field(name);
            edit->setFocus(Qt::TabFocusReason);
            edit->selectAll();
            if (text.isEmpty())
                edit->del();
            else
                QTest::keyClicks(edit, text);
        }
        void enter() const { QTest::keyClick(focused(), Qt::Key_Return); }
        long qsos() const { return db.count("tblLogbuch"); }
    };

private slots:
    void init() { SaveSetting("Parameter", "TipOfTheDay", "No"); }

    void startState()
    {
        Kit kit;
        QCOMPARE(kit.dialog->windowTitle(), QString("Qso-Schnell-Erfassung"));
        QCOMPARE(kit.combo("cbFrequenz")->currentText(), QString("7 MHz"));
        QCOMPARE(kit.combo("cbBetriebsart")->currentText(), QString("SSB"));
        // Modes sorted: CW before SSB.
        QCOMPARE(kit.combo("cbBetriebsart")->itemText(0), QString("CW"));
        QCOMPARE(kit.field("txtBemerkung1")->text(), QString("Tnx fer QSO"));
        QCOMPARE(kit.field("txtDatum")->text(), QString("14.12.2026"));
        QCOMPARE(kit.field("txtZeit")->text(), QString("13:45:30"));
        QVERIFY(kit.field("txtCallVerkehrtMit")->text().isEmpty());
        ListView *worked = kit.listOf("lvwWorked");
        QCOMPARE(worked->columnCount(), 6);
        QVERIFY(worked->headersVisible());
        QCOMPARE(worked->column(4).caption, QString("RST"));
        QCOMPARE(worked->column(4).widthTwips, 750);
        QVERIFY(!worked->dateSortRule());
        QVERIFY(kit.dialog->findChild<QPushButton *>("btnLog")->isDefault());
    }

    void threeQsosInARow()
    {
        Kit kit;
        kit.typeIn("txtCallVerkehrtMit", "dk0aa");
        QList<qint64> numbers;
        for (const char *call : {"dl1abc", "on4xyz/p", "g3abc"}) {
            kit.typeIn("txtCallRuft", call);
            kit.typeIn("txtRapport", "59");
            kit.enter();
            QCOMPARE(kit.focused(), kit.field("txtCallRuft"));
            QVERIFY(kit.field("txtCallRuft")->text().isEmpty());
            QVERIFY(kit.field("txtRapport")->text().isEmpty());
            QCOMPARE(kit.field("txtCallVerkehrtMit")->text(), QString("DK0AA"));
            numbers << kit.db.scalar("SELECT max(IndexLogbuch) FROM tblLogbuch").toLongLong();
        }
        QCOMPARE(kit.qsos(), 3L);
        QCOMPARE(kit.storedText(numbers[1], "CallRuft"), QString("ON4XYZ/p"));
        for (const qint64 nr : numbers) {
            QCOMPARE(kit.storedText(nr, "CallVerkehrtMit"), QString("DK0AA"));
            QCOMPARE(kit.storedText(nr, "Frequenz"), QString("7 MHz"));
            QCOMPARE(kit.storedText(nr, "Betriebsart"), QString("SSB"));
            QCOMPARE(kit.storedText(nr, "Bemerkung1"), QString("Tnx fer QSO"));
            QCOMPARE(kit.storedText(nr, "QslAb"), QString("N"));
            QCOMPARE(kit.storedText(nr, "QslAn"), QString("K"));
            QCOMPARE(kit.stored(nr, "EigenesCall").toLongLong(), kit.call1);
            QCOMPARE(kit.stored(nr, "EigeneAntenne").toLongLong(), kit.antenna1);
        }
        ListView *worked = kit.listOf("lvwWorked");
        QCOMPARE(worked->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(worked->rowKey(row), "IL" + QString::number(numbers[row]));
        QCOMPARE(worked->cell(2, 0), QString("G3ABC"));
        QCOMPARE(worked->cell(2, 2), QString("14.12.2026"));
        QCOMPARE(worked->cell(2, 5), QString("DK0AA"));
    }

    void untouchedEnterSavesNothing()
    {
        Kit kit;
        kit.field("txtCallRuft")->setFocus();
        UtcTime = "13:47:00";
        kit.enter();
        QCOMPARE(kit.qsos(), 0L);
        QVERIFY(kit.answers.boxes().isEmpty());
        QCOMPARE(kit.listOf("lvwWorked")->rowCount(), 0);
        // Date and time are renewed.
        QCOMPARE(kit.field("txtZeit")->text(), QString("13:47:00"));
    }

    void completenessMessages_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("call") << "txtCallRuft" << "Sie müssen ein Call angeben !!!" << "txtCallRuft";
        QTest::newRow("counter station") << "txtCallVerkehrtMit"
                                         << "Sie müssen das Call der Gegenstation angeben !!!"
                                         << "txtCallVerkehrtMit";
        QTest::newRow("frequency") << "cbFrequenz" << "Sie müssen eine Frequenz angeben !!!"
                                   << "cbFrequenz";
        QTest::newRow("mode") << "cbBetriebsart" << "Sie müssen eine Betriebsart angeben !!!"
                              << "cbBetriebsart";
        QTest::newRow("report") << "txtRapport" << "Sie müssen einen Rapport angeben !!!"
                                << "txtRapport";
        QTest::newRow("date") << "txtDatum" << "Sie müssen ein Datum angeben !!!" << "txtDatum";
        QTest::newRow("time") << "txtZeit" << "Sie müssen eine Uhrzeit angeben !!!" << "txtZeit";
    }
    void completenessMessages()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Kit kit;
        kit.typeIn("txtCallVerkehrtMit", "DK0AA");
        kit.typeIn("txtCallRuft", "DL1ABC");
        kit.typeIn("txtQslVia", "");
        kit.typeIn("txtRapport", "59");
        // Emptied without being left, as the program would find it at Enter.
        if (auto *combo = kit.combo(missing))
            combo->setCurrentIndex(-1);
        else
            kit.field(missing)->clear();
        // Enter from the field before the one emptied, or from the QSL manager field.
        kit.field("txtQslVia")->setFocus();
        kit.answers.queue(Vb::OK);
        kit.enter();
        QCOMPARE(kit.takeTexts(), QStringList{message});
        QCOMPARE(kit.focused()->objectName(), focus);
        QCOMPARE(kit.qsos(), 0L);
        // A report of blanks passes.
        if (missing == "txtRapport") {
            kit.field("txtRapport")->setText("  ");
            kit.enter();
            QCOMPARE(kit.qsos(), 1L);
        }
    }

    void enterRunsTheRuleOfTheFieldTypedIn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("call in lower case") << "txtCallRuft" << "dl1abc/P" << "DL1ABC/p";
        QTest::newRow("short date") << "txtDatum" << "1.3" << "01.03.2026";
        QTest::newRow("emptied date") << "txtDatum" << "" << "14.12.2026";
        QTest::newRow("short time") << "txtZeit" << "9.5" << "09:05:30";
    }
    void enterRunsTheRuleOfTheFieldTypedIn()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Kit kit;
        kit.typeIn("txtCallVerkehrtMit", "DK0AA");
        kit.typeIn("txtRapport", "57");
        kit.typeIn("txtCallRuft", "DL1ABC");
        kit.typeIn(field, typed);
        kit.enter();
        QCOMPARE(kit.qsos(), 1L);
        const qint64 nr = kit.db.scalar("SELECT max(IndexLogbuch) FROM tblLogbuch").toLongLong();
        const QString column = field == "txtCallRuft" ? "CallRuft"
                               : field == "txtDatum"  ? "Datum"
                                                      : "Zeit";
        QCOMPARE(kit.listOf("lvwWorked")->cell(0, column == "CallRuft" ? 0 : column == "Datum" ? 2 : 3),
                 stored);
        if (column == "CallRuft")
            QCOMPARE(kit.storedText(nr, column), stored);
    }

    void refusedDateStopsTheLogging()
    {
        Kit kit;
        kit.typeIn("txtCallVerkehrtMit", "DK0AA");
        kit.typeIn("txtRapport", "57");
        kit.typeIn("txtCallRuft", "DL1ABC");
        kit.typeIn("txtDatum", "1.2.3.4");
        kit.answers.queue(Vb::OK);
        kit.enter();
        QCOMPARE(kit.takeTexts(), QStringList{"Zu viele Punkte im Datum !!!"});
        QCOMPARE(kit.focused(), kit.field("txtDatum"));
        QCOMPARE(kit.field("txtDatum")->text(), QString("1.2.3.4"));
        QCOMPARE(kit.qsos(), 0L);
        QCOMPARE(kit.field("txtCallRuft")->text(), QString("DL1ABC"));
    }

    void failedSaveThenRetryAddsOneRow()
    {
        Kit kit;
        // The base call of this counter station is longer than the engine allows.
        kit.typeIn("txtCallVerkehrtMit", "ABCDEFGHIJKLMNOP");
        kit.typeIn("txtCallRuft", "DL1ABC");
        kit.typeIn("txtRapport", "59");
        kit.answers.queue(Vb::OK);
        kit.enter();
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes()[0].title, QString("clsLogbuch - SaveQso"));
        kit.answers.clear();
        QCOMPARE(kit.qsos(), 0L);
        QCOMPARE(kit.listOf("lvwWorked")->rowCount(), 0);
        QCOMPARE(kit.field("txtCallRuft")->text(), QString("DL1ABC"));
        QCOMPARE(kit.field("txtRapport")->text(), QString("59"));

        kit.typeIn("txtCallVerkehrtMit", "DK0AA");
        kit.typeIn("txtRapport", "59");
        kit.enter();
        QCOMPARE(kit.qsos(), 1L);
        QCOMPARE(kit.listOf("lvwWorked")->rowCount(), 1);
        QVERIFY(kit.answers.boxes().isEmpty());
    }

    void earlierQsosOfTheCallingStation()
    {
        Kit kit;
        kit.db.insertQso({{"CallRuft", "DL1ABC/p"}, {"CallSelect", "DL1ABC"}});
        kit.db.insertQso({{"CallRuft", "PA/DL1ABC"}, {"CallSelect", "DL1ABC"}});
        kit.typeIn("txtCallRuft", "dl1abc");
        kit.typeIn("txtQslVia", "");
        ListView *earlier = kit.listOf("lvwQso");
        QCOMPARE(earlier->rowCount(), 2);
        QVERIFY(earlier->headersVisible());
        kit.typeIn("txtCallRuft", "ZZ9ZZ");
        kit.typeIn("txtQslVia", "");
        QCOMPARE(earlier->rowCount(), 0);
        QVERIFY(!earlier->headersVisible());
    }

    void menuCommandOpensTheWindow()
    {
        CompanionWindows windows;
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.item("mnu_QsoSchnellerfassung")->isEnabled());
        QVERIFY(kit.item("btnFastLog")->isEnabled());
        QString modal;
        CloseNextModal(&modal);
        kit.item("btnFastLog")->trigger();
        QCOMPARE(modal, QString("frmFastLog"));
    }
};
MURVEX_TEST(tst_frmFastLog)
#include "tst_frmFastLog.moc"
