#include "CaptionsFit.h"
#include "DrawnTexts.h"
#include "FixtureDb.h"
#include "HoldAfterTheLook.h"
#include "InMemoryCredentialStore.h"
#include "OtherProgramsLock.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "FileSizeLimit.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/clsVorgaben.h"
#include "options/frmField.h"
#include "options/frmOption.h"
#include "options/OptionsWindows.h"
#include "platform/db/DbEngine.h"
#include "platform/db/Workgroup.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/Help.h"
#include "platform/widgets/UpDown.h"
#include "platform/widgets/VbColor.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/frmAccount.h"
#include "startup/modGlobals.h"
#include "startup/modScramble.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

// The options dialog on a fixture logbook with two rows of every own-data table.
class tst_frmOption : public QObject {
    Q_OBJECT

    struct World {
        FixtureDb db;
        ScriptedResponder answers;
        qint64 call1, call2, dok1, dok2, locator1, locator2, station1, station2, antenna1,
            antenna2;
        World()
        {
            call1 = db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
            call2 = db.insert("tblEigeneCalls", {{"EigenesCall", "DL9ZZZ"}});
            dok1 = db.insert("tblEigeneDoks", {{"Dok", "B-22"}});
            dok2 = db.insert("tblEigeneDoks", {{"Dok", "F-01"}});
            locator1 = db.insert("tblLocator", {{"Locator", "JO31AB"}});
            locator2 = db.insert("tblLocator", {{"Locator", "JN58TD"}});
            station1 = db.insert("tblStationen", {{"Station", "Empfänger A"}});
            station2 = db.insert("tblStationen", {{"Station", "Portabel"}});
            antenna1 = db.insert("tblAntennen", {{"Antenne", "Langdraht"}});
            antenna2 = db.insert("tblAntennen", {{"Antenne", "Dipol"}});
            db.insert("tblFrequenzen", {{"Frequenz", "7 MHz"}, {"Band", "40 m"}});
            db.insert("tblFrequenzen", {{"Frequenz", "14 MHz"}, {"Band", "20 m"}});
            for (const char *mode : {"SSB", "CW", "AM"})
                db.insert("tblBetriebsarten", {{"Betriebsart", mode}});
            Settings().LoadOptionen();
            Settings().LoadBackup();
            db.usePathDB();
            NewQsoDefaults().setRufzeichen(qint32(call2));
            NewQsoDefaults().setDok(qint32(dok1));
            NewQsoDefaults().setLocator(qint32(locator2));
            NewQsoDefaults().setFrequenz("14 MHz");
            NewQsoDefaults().setBetriebsart("CW");
            NewQsoDefaults().setStation(qint32(station1));
            NewQsoDefaults().setAntenne(qint32(antenna2));
            // The dialog shows the defaults as stored.
            NewQsoDefaults().SaveVorgaben();
        }
        qint64 keyOf(const QString &box, int n) const
        {
            const QHash<QString, QPair<qint64, qint64>> keys = {
                {"cbRufzeichen", {call1, call2}}, {"cbDok", {dok1, dok2}},
                {"cbLocator", {locator1, locator2}}, {"cbStation", {station1, station2}},
                {"cbAntenne", {antenna1, antenna2}}};
            return n == 1 ? keys.value(box).first : keys.value(box).second;
        }
    };

    struct Dialog {
        QPointer<frmOption> window;
        Dialog()
        {
            window = new frmOption;
            window->show();
            QApplication::setActiveWindow(window);
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
        }
        ~Dialog() { delete window.data(); }
        template <typename T> T *get(const QString &name) const
        {
            T *control = window->findChild<T *>(name);
            if (!control)
                qFatal("no control %s", qPrintable(name));
            return control;
        }
        QComboBox *box(const QString &name) const { return get<QComboBox>(name); }
        QLineEdit *text(const QString &name) const { return get<QLineEdit>(name); }
        QCheckBox *check(const QString &name) const { return get<QCheckBox>(name); }
        QLabel *label(const QString &name) const { return get<QLabel>(name); }
        QPushButton *button(const QString &name) const { return get<QPushButton>(name); }
        QTabWidget *tabs() const { return get<QTabWidget>("TabStrip"); }
        void click(const QString &name) const { button(name)->click(); }
    };

    // Answers the next field dialog: types the text (when given) and confirms or cancels.
    static void AnswerFieldDialog(const QString &typed, bool confirm, QString *shownText = nullptr,
                                  QString *caption = nullptr)
    {
        QTimer::singleShot(0, [=] {
            auto *field = qobject_cast<frmField *>(QApplication::activeModalWidget());
            QVERIFY(field);
            auto *text = field->findChild<QLineEdit *>("txtText");
            if (shownText)
                *shownText = text->text();
            if (caption)
                *caption = field->windowTitle();
            if (!typed.isEmpty())
                text->setText(typed);
            if (confirm)
                field->btnOk_Click();
            else
                field->btnAbbrechen_Click();
        });
    }

    // Types a password into "Anmelde-Daten", opened from the dialog's "btnAccount".
    static void TypePassword(const Dialog &d, const QString &password)
    {
        WindowFactory::Register("frmAccount", [](QWidget *parent) { return new frmAccount(parent); });
        QTimer::singleShot(0, [password] {
            QWidget *account = QApplication::activeModalWidget();
            QVERIFY(account && account->objectName() == "frmAccount");
            account->findChild<QLineEdit *>("lblPasswort")->setText(password);
            account->findChild<QPushButton *>("SF_OK")->click();
        });
        d.click("btnAccount");
        WindowFactory::Unregister("frmAccount");
    }

    // What the common dialogs were asked, and what they answer.
    struct Pickers {
        QList<CommonDialogCall> calls;
        std::optional<QString> answer;
        Pickers()
        {
            SetCommonDialogHandler([this](const CommonDialogCall &call) {
                calls << call;
                return answer;
            });
        }
        ~Pickers()
        {
            SetCommonDialogHandler([](const CommonDialogCall &call) -> std::optional<QString> {
                QTest::qFail(qPrintable("unexpected common dialog: " + call.title), __FILE__,
                             __LINE__);
                return std::nullopt;
            });
        }
    };

private slots:
    void init()
    {
        SettingsFixture::Clear();
        Options::RegisterWindows();
        DialogResult = false;
    }
    void cleanup()
    {
        for (const char *name : {"frmField", "frmOption", "frmOrganisationen",
                                 "frmOrganisationValue"})
            WindowFactory::Unregister(name);
        SetHelpHandler(nullptr);
    }

    void loadShowsTheSettings()
    {
        World w;
        w.db.insert("tblEigeneDoks", {{"Dok", "Z-99"}});
        // A default DOK whose row was deleted: the first entry stands in for it.
        NewQsoDefaults().setDok(9999);
        NewQsoDefaults().SaveVorgaben();
        clsOptionen &s = Settings();
        s.setVorlage(" Tnx ");
        s.setSaveVorlage(true);
        s.setTestDruck(false);
        s.setSelectData(true);
        s.setStartCopyright(false);
        s.setUtcOnTop(true);
        s.setSaveZeitraum(true);
        s.setGridInLists(false);
        s.setOpenAfterExport(true);
        s.setQslCounter(false);
        s.setSwlModus(true);
        s.setSommerWinter("Winterzeit");
        s.setAnzahlJahre(7);
        s.setMultiUser("yes");
        s.setSystemDB("/daten/System.mdw");
        s.setAccount(ScrambleText("Gast"));
        s.setPathBrowser("/usr/bin/firefox");
        s.setPathEditor("/usr/bin/gedit");
        s.setPathCSV("/usr/bin/localc");
        s.setPathExport("/home/funk/export");
        s.setPathQslRoutes("/cd/QslRout.exe");
        s.setPathQrzDatabase("/cd/QRZ.exe");
        s.setBackupPath("/sicher/Murvex.mdb ");
        s.setCompressRepairPath("/sicher/vorher.mdb");
        s.setBackupOnEnd(false);
        s.setDropQueryDefs(true);

        Dialog d;
        QCOMPARE(d.window->windowTitle(), QString("Vorgaben / Optionen / Pfade einstellen"));
        QCOMPARE(d.tabs()->count(), 5);
        const QStringList captions = {"&Vorgaben", "Op&tionen", "&Pfade", "&Externe Programme",
                                      "&Datensicherung"};
        const QStringList pages = {"frameOption_0", "frameOption_1", "frameOption_2",
                                   "frameOption_3", "frameOption_5"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(d.tabs()->tabText(i), captions[i]);
            QCOMPARE(d.tabs()->widget(i)->objectName(), pages[i]);
        }
        QCOMPARE(d.tabs()->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), d.box("cbRufzeichen"));
        // Every page, shown, has its captions whole and its frame's controls inside the frame.
        for (int i = 4; i >= 0; --i) {
            d.tabs()->setCurrentIndex(i);
            VerifyCaptionsFit(d.window);
        }

        QCOMPARE(d.box("cbRufzeichen")->currentText(), QString("DL9ZZZ"));
        QCOMPARE(d.box("cbRufzeichen")->currentData().toLongLong(), w.call2);
        QCOMPARE(d.box("cbDok")->count(), 3);
        QCOMPARE(d.box("cbDok")->currentIndex(), 0);
        QCOMPARE(d.box("cbLocator")->currentText(), QString("JN58TD"));
        QCOMPARE(d.box("cbFrequenz")->currentText(), QString("14 MHz"));
        QCOMPARE(d.box("cbBetriebsart")->itemText(0), QString("AM"));
        QCOMPARE(d.box("cbBetriebsart")->itemText(2), QString("SSB"));
        QCOMPARE(d.box("cbBetriebsart")->currentText(), QString("CW"));
        QCOMPARE(d.box("cbStation")->currentText(), QString::fromUtf8("Empfänger A"));
        QCOMPARE(d.box("cbAntenne")->currentText(), QString("Dipol"));
        QCOMPARE(d.text("txtVorlage")->text(), QString(" Tnx "));

        const QHash<QString, bool> switches = {
            {"chkSaveVorlage", true}, {"chkTestDruck", false}, {"chkSelectData", true},
            {"chkStartCopyright", false}, {"chkUtcOnTop", true}, {"chkSaveZeitraum", true},
            {"chkGridInLists", false}, {"chkOpenAfterExport", true}, {"chkQslCounter", false},
            {"chkSwlModus", true}, {"chkBackupOnEnd", false}, {"chkDropQueryDefs", true},
            // Only exactly "Yes" is on.
            {"chkMultiuser", false}};
        for (auto it = switches.cbegin(); it != switches.cend(); ++it)
            QVERIFY2(d.check(it.key())->isChecked() == it.value(), qPrintable(it.key()));
        QCOMPARE(d.box("cbSommerWinter")->count(), 2);
        QCOMPARE(d.box("cbSommerWinter")->currentText(), QString("Winterzeit"));
        QCOMPARE(d.box("cbSommerWinter")->toolTip(),
                 QString("Wird nur gespeichert: die UTC-Uhr folgt der UTC-Zeit des Systems."));
        QCOMPARE(d.text("txtJahre")->text(), QString("7"));
        QCOMPARE(d.label("lblPathDB")->text(), w.db.path());
        QCOMPARE(d.label("lblSystemDB")->text(), QString("/daten/System.mdw"));
        QCOMPARE(d.label("lblAccount")->text(), QString("Gast"));
        QCOMPARE(d.check("chkMultiuser")->toolTip(),
                 QString("Mehrbenutzerbetrieb ein- oder ausschalten."));
        QCOMPARE(d.text("txtPathBrowser")->text(), QString("/usr/bin/firefox"));
        QCOMPARE(d.text("txtPathEditor")->text(), QString("/usr/bin/gedit"));
        QCOMPARE(d.text("txtPathCSV")->text(), QString("/usr/bin/localc"));
        QCOMPARE(d.text("txtPathExport")->text(), QString("/home/funk/export"));
        QCOMPARE(d.text("txtPathQslRoutes")->text(), QString("/cd/QslRout.exe"));
        QCOMPARE(d.text("txtPathQrzDatabase")->text(), QString("/cd/QRZ.exe"));
        QCOMPARE(d.text("txtBackupPath")->text(), QString("/sicher/Murvex.mdb "));
        QCOMPARE(d.text("txtCompressRepair")->text(), QString("/sicher/vorher.mdb"));

        // The multi-user switch decides over the workgroup file and the account.
        const QStringList multiUser = {"frameMultiuser", "lblSystemDB", "lblAccount",
                                       "lbllblSystemDB", "lbllblAccount", "btnAccount",
                                       "btnSystemDB"};
        for (const QString &name : multiUser)
            QVERIFY2(!d.get<QWidget>(name)->isEnabled(), qPrintable(name));
        d.check("chkMultiuser")->click();
        for (const QString &name : multiUser)
            QVERIFY2(d.get<QWidget>(name)->isEnabled(), qPrintable(name));
        d.check("chkMultiuser")->click();
        QVERIFY(!d.get<QWidget>("btnSystemDB")->isEnabled());
        QVERIFY(!d.get<QWidget>("frameMultiuser")->isEnabled());
        // Loading stores nothing.
        QCOMPARE(SettingsFixture::KeysOf("Parameter"), QStringList());
    }

    // The arrows step the number in the years box within 1 to 20; a typed number stays.
    void yearsUpDown()
    {
        World w;
        Settings().setAnzahlJahre(19);
        Dialog d;
        UpDown *arrows = d.get<UpDown>("udJahre");
        QCOMPARE(arrows->buddy(), d.text("txtJahre"));
        arrows->stepUp();
        QCOMPARE(d.text("txtJahre")->text(), QString("20"));
        arrows->stepUp();
        QCOMPARE(d.text("txtJahre")->text(), QString("20"));
        d.text("txtJahre")->setText("2");
        arrows->stepDown();
        arrows->stepDown();
        QCOMPARE(d.text("txtJahre")->text(), QString("1"));
        d.text("txtJahre")->setText("50");
        QCOMPARE(d.text("txtJahre")->text(), QString("50"));
    }

    // The checks, in their order: the message, the focus in the box, the page in front kept,
    // and nothing stored, not even what was changed on other pages.
    void checks_data()
    {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QStringList all = {"cbRufzeichen", "cbDok", "cbLocator", "cbFrequenz",
                                 "cbBetriebsart", "cbStation", "cbAntenne", "cbSommerWinter"};
        const QStringList messages = {
            "Sie müssen ein Call auswählen !!!", "Sie müssen einen DOK auswählen !!!",
            "Sie müssen einen Locator auswählen !!!", "Sie müssen eine Frequenz auswählen !!!",
            "Sie müssen eine Betriebsart auswählen !!!", "Sie müssen eine Station auswählen !!!",
            "Sie müssen eine Antenne auswählen !!!", "Sie müssen eine Zeit auswählen !!!"};
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i]))
                << all.mid(i) << messages[i] << all[i];
    }
    void checks()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        World w;
        Dialog d;
        for (const QString &name : emptied)
            d.box(name)->setCurrentIndex(-1);
        d.check("chkTestDruck")->setChecked(!Settings().TestDruck());
        const bool testDruck = Settings().TestDruck();
        d.tabs()->setCurrentIndex(2);
        w.answers.queue(Vb::OK);
        SettingsFixture::WriteRecorder recorder;
        DialogResult = true;
        d.click("btnOk");
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text, message);
        QCOMPARE(w.answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Information));
        QCOMPARE(QApplication::focusWidget(), d.box(focus));
        QCOMPARE(d.tabs()->currentIndex(), 2);
        QVERIFY(d.window->isVisible());
        QCOMPARE(recorder.writes, QStringList());
        QCOMPARE(Settings().TestDruck(), testDruck);
        QCOMPARE(DialogResult, false);
    }

    // Ok stores every key: program paths trimmed, backup paths and the template as typed; a
    // years text that is no number keeps the stored one.
    void okStoresEveryKey_data()
    {
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("stored");
        QTest::newRow("number") << "50" << "50";
        QTest::newRow("blanks around") << " 7 " << "7";
        QTest::newRow("no number") << "abc" << "5";
    }
    void okStoresEveryKey()
    {
        QFETCH(QString, years);
        QFETCH(QString, stored);
        World w;
        Settings().setAnzahlJahre(5);
        Dialog d;
        d.box("cbRufzeichen")->setCurrentIndex(0);
        d.box("cbStation")->setCurrentIndex(1);
        d.box("cbFrequenz")->setCurrentIndex(d.box("cbFrequenz")->findText("7 MHz"));
        d.text("txtVorlage")->setText("  pse QSL ");
        d.check("chkSaveVorlage")->setChecked(true);
        d.check("chkTestDruck")->setChecked(false);
        d.check("chkSwlModus")->setChecked(false);
        d.check("chkMultiuser")->setChecked(true);
        d.box("cbSommerWinter")->setCurrentIndex(1);
        d.text("txtJahre")->setText(years);
        d.text("txtPathBrowser")->setText("  /usr/bin/firefox ");
        d.text("txtPathEditor")->setText("/usr/bin/gedit ");
        d.text("txtPathCSV")->setText(" /usr/bin/localc");
        d.text("txtPathExport")->setText(" /home/funk/export ");
        d.text("txtPathQslRoutes")->setText(" QslRout.exe");
        d.text("txtPathQrzDatabase")->setText("QRZ.exe ");
        d.text("txtBackupPath")->setText(" /sicher/Murvex.mdb ");
        d.text("txtCompressRepair")->setText("/sicher/vorher.mdb ");
        d.check("chkBackupOnEnd")->setChecked(false);
        d.check("chkDropQueryDefs")->setChecked(false);
        SettingsFixture::WriteRecorder recorder;
        d.click("btnOk");
        QCOMPARE(w.answers.boxes().size(), 0);
        QCOMPARE(DialogResult, true);
        QVERIFY(!d.window->isVisible());
        QCOMPARE(CurrentVorlage, QString("  pse QSL "));

        auto setting = [](const char *section, const char *key) {
            return GetSetting(section, key, "<fehlt>");
        };
        QCOMPARE(setting("Vorgaben", "Rufzeichen"), QString::number(w.call1));
        QCOMPARE(setting("Vorgaben", "Dok"), QString::number(w.dok1));
        QCOMPARE(setting("Vorgaben", "Locator"), QString::number(w.locator2));
        QCOMPARE(setting("Vorgaben", "Frequenz"), QString("7 MHz"));
        QCOMPARE(setting("Vorgaben", "Betriebsart"), QString("CW"));
        QCOMPARE(setting("Vorgaben", "Station"), QString::number(w.station2));
        QCOMPARE(setting("Vorgaben", "Antenne"), QString::number(w.antenna2));
        QCOMPARE(setting("Parameter", "Vorlage"), QString("  pse QSL "));
        QCOMPARE(setting("Parameter", "SaveVorlage"), QString("Yes"));
        QCOMPARE(setting("Parameter", "TestDruck"), QString("No"));
        QCOMPARE(setting("Parameter", "SwlModus"), QString("No"));
        QCOMPARE(setting("Parameter", "SommerWinter"), QString("Winterzeit"));
        QCOMPARE(setting("Parameter", "AnzahlJahre"), stored);
        QCOMPARE(setting("Engines\\Jet", "MultiUser"), QString("Yes"));
        QCOMPARE(setting("Parameter", "PathBrowser"), QString("/usr/bin/firefox"));
        QCOMPARE(setting("Parameter", "PathEditor"), QString("/usr/bin/gedit"));
        QCOMPARE(setting("Parameter", "PathCSV"), QString("/usr/bin/localc"));
        QCOMPARE(setting("Parameter", "PathExport"), QString("/home/funk/export"));
        QCOMPARE(setting("Parameter", "PathQslRoutes"), QString("QslRout.exe"));
        QCOMPARE(setting("Parameter", "PathQrzDatabase"), QString("QRZ.exe"));
        QCOMPARE(setting("Parameter", "BackupPath"), QString(" /sicher/Murvex.mdb "));
        QCOMPARE(setting("Parameter", "CompressRepairPath"), QString("/sicher/vorher.mdb "));
        QCOMPARE(setting("Parameter", "BackupOnEnd"), QString("No"));
        QCOMPARE(setting("Parameter", "DropQueryDefs"), QString("No"));
        QCOMPARE(setting("Parameter", "PathDB"), w.db.path());
        // Every key of the three groups, defaults first, then options, then backup.
        const QStringList keys = recorder.keys();
        QCOMPARE(keys.first(), QString("Vorgaben|Rufzeichen"));
        QVERIFY(keys.indexOf("Parameter|UseQsoData") < keys.indexOf("Parameter|BackupPath"));
        QCOMPARE(keys.last(), QString("Parameter|DropQueryDefs"));
    }

    // "Ü&bernehmen" stores and stays open with False; "&Abbrechen" then keeps what was stored.
    void applyThenCancel()
    {
        World w;
        Dialog d;
        d.check("chkGridInLists")->setChecked(true);
        DialogResult = true;
        d.click("btnUebernehmen");
        QVERIFY(d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(GetSetting("Parameter", "GridInLists"), QString("Yes"));
        d.check("chkGridInLists")->setChecked(false);
        SettingsFixture::WriteRecorder recorder;
        d.click("btnAbbrechen");
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(recorder.writes, QStringList());
        QCOMPARE(GetSetting("Parameter", "GridInLists"), QString("Yes"));
    }

    // A settings file that cannot be written: one box names it, and neither Ok nor
    // "Ü&bernehmen" report success.
    void unwritableSettingsKeepTheDialogOpen()
    {
        World w;
        const QString saved = SettingsFilePath();
        const QString blocker = QFileInfo(saved).absolutePath() + "/kein-Ordner";
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Dialog d;
        SetSettingsFilePath(blocker + "/Murvex.ini");
        w.answers.queue(Vb::OK);
        DialogResult = true;
        d.click("btnOk");
        QVERIFY(d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 "76, Pfad nicht gefunden: \"" + blocker + "/Murvex.ini\"");
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
        w.answers.clear();
        w.answers.queue(Vb::OK);
        DialogResult = true;
        d.click("btnUebernehmen");
        QCOMPARE(DialogResult, true);
        QCOMPARE(w.answers.boxes().size(), 1);
        SetSettingsFilePath(saved);
        QFile::remove(blocker);
    }

    // A password typed in "Anmelde-Daten" with the multi-user switch on. Where the desktop
    // has no credential store, Ok saves all the same and closes; one notice says that the
    // password is not kept. A later save of the same password keeps quiet.
    void passwordWithAndWithoutCredentialStore_data()
    {
        QTest::addColumn<bool>("store");
        QTest::newRow("credential store") << true;
        QTest::newRow("no credential store") << false;
    }
    void passwordWithAndWithoutCredentialStore()
    {
        QFETCH(bool, store);
        InMemoryCredentialStore *credentials = InMemoryCredentialStore::Install();
        credentials->present = store;
        World w;
        Dialog d;
        d.check("chkMultiuser")->setChecked(true);
        TypePassword(d, "geheim");
        if (!store)
            w.answers.queue(Vb::OK);
        d.click("btnOk");
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, true);
        QCOMPARE(GetSetting("Engines\\Jet", "MultiUser"), QString("Yes"));
        QCOMPARE(GetSetting("Engines\\Jet", "Password", "<fehlt>"), QString(""));
        const QString id = InMemoryCredentialStore::PasswordId();
        if (store) {
            QCOMPARE(w.answers.boxes().size(), 0);
            QCOMPARE(credentials->secrets.value(id), ScrambleText("geheim"));
        } else {
            QCOMPARE(w.answers.boxes().size(), 1);
            const MsgBoxCall notice = w.answers.boxes().first();
            QCOMPARE(notice.text, QString("Auf diesem Arbeitsplatz steht kein Schlüsselbund des "
                                          "Systems zur Verfügung. Das Kennwort wird deshalb nicht "
                                          "gespeichert; Murvex fragt es bei jedem Start ab."));
            QCOMPARE(notice.icon(), int(Vb::Information));
            QCOMPARE(notice.title, QString("Murvex"));
            QVERIFY(credentials->secrets.isEmpty());
        }
        Dialog again;
        again.click("btnOk");
        QVERIFY(!again.window->isVisible());
        QCOMPARE(w.answers.boxes().size(), store ? 0 : 1);
    }

    // One Ok is one change. A credential store that refuses the password (its owner cancels
    // the keyring's prompt) leaves the settings file as it was; the box says why, the dialog
    // stays open, and "Abbrechen" leaves nothing behind. A file that cannot take the save
    // gives the store its former password back.
    void refusedPasswordSavesNothing_data()
    {
        QTest::addColumn<bool>("storeRefuses");
        QTest::newRow("credential store refuses") << true;
        QTest::newRow("settings file refuses") << false;
    }
    void refusedPasswordSavesNothing()
    {
        QFETCH(bool, storeRefuses);
        InMemoryCredentialStore *credentials = InMemoryCredentialStore::Install();
        const QString id = InMemoryCredentialStore::PasswordId();
        credentials->secrets.insert(id, ScrambleText("alt"));
        World w;
        Dialog d;
        d.click("btnUebernehmen");
        const QString saved = SettingsFilePath();
        const auto fileBytes = [&saved] {
            QFile file(saved);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = fileBytes();
        QVERIFY(before.contains("MultiUser=No"));
        d.check("chkMultiuser")->setChecked(true);
        d.text("txtPathBrowser")->setText("/usr/bin/firefox");
        TypePassword(d, "neu");
        const QString blocker = QFileInfo(saved).absolutePath() + "/kein-Ordner";
        if (storeRefuses) {
            credentials->failWrites = true;
        } else {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            SetSettingsFilePath(blocker + "/Murvex.ini");
        }
        w.answers.queue(Vb::OK);
        DialogResult = true;
        d.click("btnOk");
        QVERIFY(d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(w.answers.boxes().size(), 1);
        if (storeRefuses) {
            QCOMPARE(w.answers.boxes()[0].title, QString("clsOptionen - SaveOptionen"));
            QVERIFY(w.answers.boxes()[0].text.endsWith("Die Einstellungen wurden nicht gespeichert."));
        } else {
            QVERIFY(w.answers.boxes()[0].text.startsWith("76, "));
            SetSettingsFilePath(saved);
            QFile::remove(blocker);
        }
        QCOMPARE(credentials->secrets.value(id), ScrambleText("alt"));
        QCOMPARE(fileBytes(), before);
        d.click("btnAbbrechen");
        QVERIFY(!d.window->isVisible());
        QCOMPARE(fileBytes(), before);
        QCOMPARE(GetSetting("Engines\\Jet", "MultiUser"), QString("No"));
    }

    // "murvex -o" on a secured logbook runs before the sign-on: the lists cannot be read.
    // The dialog says nothing about each of them, leaves the defaults as they are, and still
    // saves the sign-on settings.
    void securedLogbookBeforeTheSignOn()
    {
        World w;
        Workgroup::SetSecured(w.db.path(), true);
        SaveSetting("Vorgaben", "Rufzeichen", "4711");
        NewQsoDefaults().LoadVorgaben();
        Dialog d;
        QCOMPARE(w.answers.boxes().size(), 0);
        QCOMPARE(d.box("cbRufzeichen")->count(), 0);
        QVERIFY(!d.box("cbRufzeichen")->isEnabled());
        QVERIFY(d.check("chkMultiuser")->isEnabled());
        d.check("chkMultiuser")->setChecked(true);
        d.click("btnOk");
        QCOMPARE(w.answers.boxes().size(), 0);
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, true);
        QCOMPARE(GetSetting("Engines\\Jet", "MultiUser"), QString("Yes"));
        QCOMPARE(GetSetting("Vorgaben", "Rufzeichen"), QString("4711"));
        Workgroup::SetSecured(w.db.path(), false);
    }

    // The dialog opened while another program holds the logbook says once that its lists
    // could not be loaded and leaves the defaults it could not offer as they are: Ok reads
    // them again, says once more that it cannot while the hold lasts, and saves what can
    // still be changed without asking for a call; Abbrechen leaves at once.
    void heldLogbook_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Ok") << true;
        QTest::newRow("Abbrechen") << false;
    }
    void heldLogbook()
    {
        QFETCH(bool, ok);
        World w;
        DBEngine::SetBusyTimeout(200);
        OtherProgramsLock lock(w.db.path());
        QVERIFY(lock.held());
        w.answers.queue(Vb::OK);
        Dialog d;
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes().first().text, clsBackupCopy::ListsNotLoadedText());
        QCOMPARE(w.answers.boxes().first().style, int(Vb::Critical | Vb::OKOnly));
        for (const char *name : {"cbRufzeichen", "cbDok", "cbLocator", "cbFrequenz",
                                 "cbBetriebsart", "cbStation", "cbAntenne"}) {
            QCOMPARE(d.box(name)->count(), 0);
            QVERIFY(!d.box(name)->isEnabled());
        }
        d.check("chkMultiuser")->setChecked(true);
        if (ok)
            w.answers.queue(Vb::OK);
        d.click(ok ? "btnOk" : "btnAbbrechen");
        QCOMPARE(w.answers.boxes().size(), ok ? 2 : 1);
        QCOMPARE(w.answers.boxes().last().text, clsBackupCopy::ListsNotLoadedText());
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, ok);
        QCOMPARE(GetSetting("Engines\\Jet", "MultiUser") == "Yes", ok);
        QCOMPARE(GetSetting("Vorgaben", "Rufzeichen"), QString::number(w.call2));
    }

    // A hold that begins right after the dialog found the logbook free: the reading tells it
    // in one box, and the defaults it could not offer stay as they are. "Übernehmen" reads
    // the lists again: while the hold lasts it says so once and stores the other settings;
    // after it the boxes show the defaults and Ok stores them as they were.
    void aHoldThatBeginsAfterTheLook()
    {
        World w;
        DBEngine::SetBusyTimeout(200);
        HoldAfterTheLook hold(w.db.path());
        w.answers.queue(Vb::OK);
        Dialog d;
        QVERIFY(hold.held());
        QCOMPARE(w.answers.boxes().size(), 1);
        QVERIFY2(w.answers.boxes().first().text.contains("von einem anderen Programm verwendet"),
                 qPrintable(w.answers.boxes().first().text));
        for (const char *name : {"cbRufzeichen", "cbFrequenz", "cbAntenne"})
            QVERIFY(!d.box(name)->isEnabled());
        QVERIFY(!d.button("btnAddRufzeichen")->isEnabled());

        QCoreApplication::processEvents();
        d.check("chkMultiuser")->setChecked(true);
        w.answers.queue(Vb::OK);
        d.click("btnUebernehmen");
        QCOMPARE(w.answers.boxes().size(), 2);
        QCOMPARE(w.answers.boxes().last().text, clsBackupCopy::ListsNotLoadedText());
        QVERIFY(d.window->isVisible());
        QCOMPARE(GetSetting("Engines\\Jet", "MultiUser"), QString("Yes"));
        QCOMPARE(GetSetting("Vorgaben", "Rufzeichen"), QString::number(w.call2));
        QCOMPARE(GetSetting("Vorgaben", "Frequenz"), QString("14 MHz"));
        QVERIFY(!d.box("cbFrequenz")->isEnabled());

        hold.release();
        QCoreApplication::processEvents();
        d.text("txtVorlage")->setText("Vorlage nach dem Halten");
        d.click("btnOk");
        QCOMPARE(w.answers.boxes().size(), 2);
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, true);
        QCOMPARE(d.box("cbFrequenz")->count(), 2);
        QCOMPARE(d.box("cbFrequenz")->currentText(), QString("14 MHz"));
        QVERIFY(d.box("cbFrequenz")->isEnabled());
        QVERIFY(d.button("btnAddRufzeichen")->isEnabled());
        QVERIFY(!d.button("btnAddFrequenz")->isEnabled());
        QCOMPARE(GetSetting("Parameter", "Vorlage"), QString("Vorlage nach dem Halten"));
        QCOMPARE(GetSetting("Vorgaben", "Rufzeichen"), QString::number(w.call2));
        QCOMPARE(GetSetting("Vorgaben", "Antenne"), QString::number(w.antenna2));
        QCOMPARE(GetSetting("Vorgaben", "Frequenz"), QString("14 MHz"));
    }

    // One Ok reaches the settings file as one write. When the file cannot take it (a size
    // limit, as on a nearly full disk) nothing of the save is in it, not even the keys written
    // before the one that no longer fitted, though the values count for the run; once it
    // can, the next Ok stores everything.
    void okWritesTheFileInOnePiece()
    {
        World w;
        Dialog d;
        d.click("btnUebernehmen");
        const auto fileBytes = [] {
            QFile file(SettingsFilePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = fileBytes();
        QVERIFY(before.contains("Frequenz=14 MHz"));
        d.box("cbFrequenz")->setCurrentIndex(d.box("cbFrequenz")->findText("7 MHz"));
        d.text("txtPathBrowser")->setText("/opt/" + QString(3000, 'x'));
        w.answers.queue(Vb::OK);
        DialogResult = true;
        {
            FileSizeLimit limit(rlim_t(before.size() + 100));
            d.click("btnOk");
        }
        QVERIFY(d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text, "75, Fehler beim Zugriff auf Pfad/Datei: \""
                                                + SettingsFilePath()
                                                + "\" (Die Datei ist zu groß)");
        QCOMPARE(fileBytes(), before);
        QCOMPARE(GetSetting("Vorgaben", "Frequenz"), QString("7 MHz"));
        d.click("btnOk");
        QCOMPARE(DialogResult, true);
        QVERIFY(fileBytes().contains("Frequenz=7 MHz"));
        QCOMPARE(GetSetting("Parameter", "PathBrowser"), "/opt/" + QString(3000, 'x'));
    }

    // Escape and the close box count as "&Abbrechen", also after a field dialog's Ok.
    void closingOtherwiseIsCancel_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }
    void closingOtherwiseIsCancel()
    {
        QFETCH(bool, escape);
        World w;
        Dialog d;
        AnswerFieldDialog("Beam", true);
        d.click("btnAddAntenne");
        QCOMPARE(DialogResult, true);
        if (escape)
            QTest::keyClick(d.window, Qt::Key_Escape);
        else
            d.window->close();
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, false);
    }

    // The file pickers: title, filter, start folder and proposed name; a choice goes into the
    // settings and the field at once, a cancel or an empty answer changes nothing.
    void filePickers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("proposed");
        const QString programs = "Programme (*);;Ausführbare Dateien (*.exe);;Alle Dateien (*)";
        QTest::newRow("browser") << "btnBrowser" << "txtPathBrowser" << "Programm auswählen"
                                 << programs << "";
        QTest::newRow("editor") << "btnEditor" << "txtPathEditor" << "Programm auswählen"
                                << programs << "";
        QTest::newRow("csv") << "btnCSV" << "txtPathCSV" << "Programm auswählen" << programs
                             << "";
        QTest::newRow("qsl routes") << "btnGetPathQslRoutes" << "txtPathQslRoutes"
                                    << "Pfad zum Qsl-Routes-Programm auswählen" << programs
                                    << "QslRout.exe";
        QTest::newRow("qrz") << "btnGetPathQrzDatabase" << "txtPathQrzDatabase"
                             << "Pfad zum QRZ-Database-Programm auswählen" << programs
                             << "QRZ.exe";
        QTest::newRow("database") << "btnPathDB" << "lblPathDB"
                                  << "Pfad zur Murvex-Datenbank auswählen"
                                  << "Microsoft Access DB (*.mdb);;Alle Dateien (*)"
                                  << "Murvex.mdb";
        QTest::newRow("workgroup")
            << "btnSystemDB" << "lblSystemDB"
            << "System.mdw (Datei für Jet-Sicherheitseinstellungen) auswählen"
            << "System.mdw (System.mdw)" << "System.mdw";
    }
    void filePickers()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, proposed);
        World w;
        // The setting as it stands names the start folder; a bare name gives none.
        const QHash<QString, QString> current = {
            {"btnBrowser", "firefox"}, {"btnEditor", ""}, {"btnCSV", "/usr/bin/localc"},
            {"btnGetPathQslRoutes", "/cd/alt/QslRout.exe"}, {"btnGetPathQrzDatabase", ""},
            {"btnPathDB", w.db.path()}, {"btnSystemDB", "/daten/System.mdw"}};
        Settings().setPathBrowser(current["btnBrowser"]);
        Settings().setPathCSV(current["btnCSV"]);
        Settings().setPathQslRoutes(current["btnGetPathQslRoutes"]);
        Settings().setSystemDB(current["btnSystemDB"]);
        Settings().setMultiUser("Yes");
        Dialog d;
        auto shown = [&] {
            if (auto *edit = d.window->findChild<QLineEdit *>(field))
                return edit->text();
            return d.label(field)->text();
        };
        const QString before = shown();
        Pickers pickers;
        for (const std::optional<QString> &answer :
             {std::optional<QString>(), std::optional<QString>("")}) {
            pickers.answer = answer;
            d.click(button);
            QCOMPARE(shown(), before);
        }
        QCOMPARE(Settings().PathDB(), w.db.path());
        QCOMPARE(Settings().SystemDB(), QString("/daten/System.mdw"));

        pickers.answer = "/neu/gewählt.bin";
        d.click(button);
        QCOMPARE(pickers.calls.size(), 3);
        const CommonDialogCall call = pickers.calls.last();
        QCOMPARE(call.kind, CommonDialogCall::OpenFile);
        QCOMPARE(call.title, title);
        QCOMPARE(call.filter, filter);
        const QString folder = QFileInfo(current[button]).path();
        const QString start = current[button].contains('/') ? folder + "/" + proposed : proposed;
        QCOMPARE(call.initialPath, start);
        QCOMPARE(shown(), QString("/neu/gewählt.bin"));
        const QHash<QString, QString> settings = {
            {"btnBrowser", Settings().PathBrowser()}, {"btnEditor", Settings().PathEditor()},
            {"btnCSV", Settings().PathCSV()}, {"btnGetPathQslRoutes", Settings().PathQslRoutes()},
            {"btnGetPathQrzDatabase", Settings().PathQrzDatabase()},
            {"btnPathDB", Settings().PathDB()}, {"btnSystemDB", Settings().SystemDB()}};
        QCOMPARE(settings[button], QString("/neu/gewählt.bin"));
        // The database of the run stays the one the program started with.
        QCOMPARE(Settings().RunPathDB(), w.db.path());
    }

    void folderPicker()
    {
        World w;
        Settings().setPathExport("/home/funk");
        Dialog d;
        Pickers pickers;
        d.click("btnPathExport");
        QCOMPARE(Settings().PathExport(), QString("/home/funk"));
        QCOMPARE(d.text("txtPathExport")->text(), QString("/home/funk"));
        QCOMPARE(pickers.calls.size(), 1);
        QCOMPARE(pickers.calls[0].kind, CommonDialogCall::Folder);
        QCOMPARE(pickers.calls[0].title,
                 QString::fromUtf8("Wählen Sie Ihren Export-Standard-Ordner aus :"));
        pickers.answer = "/home/funk/Export";
        d.click("btnPathExport");
        QCOMPARE(Settings().PathExport(), QString("/home/funk/Export"));
        QCOMPARE(d.text("txtPathExport")->text(), QString("/home/funk/Export"));
    }

    // A colour repaints the sample and the 18 entry fields at once; a cancel or anything that
    // is no colour changes nothing.
    void colourPicker()
    {
        World w;
        const qint32 before = Settings().Feldfarbe();
        Dialog d;
        const QStringList fields = {
            "cbRufzeichen", "cbDok", "cbLocator", "cbFrequenz", "cbBetriebsart", "cbStation",
            "cbAntenne", "txtVorlage", "cbSommerWinter", "txtJahre", "txtPathBrowser",
            "txtPathEditor", "txtPathCSV", "txtPathQslRoutes", "txtPathQrzDatabase",
            "txtPathExport", "txtBackupPath", "txtCompressRepair"};
        const QColor original = d.text("txtVorlage")->palette().color(QPalette::Base);
        Pickers pickers;
        for (const std::optional<QString> &answer :
             {std::optional<QString>(), std::optional<QString>("kein Wert")}) {
            pickers.answer = answer;
            d.click("btnFeldfarbe");
            QCOMPARE(Settings().Feldfarbe(), before);
            QCOMPARE(d.text("txtVorlage")->palette().color(QPalette::Base), original);
        }
        pickers.answer = "#102030";
        d.click("btnFeldfarbe");
        QCOMPARE(pickers.calls.last().kind, CommonDialogCall::Color);
        QCOMPARE(pickers.calls.last().title, QString::fromUtf8("Farbe für Feldhintergrund auswählen"));
        QCOMPARE(Settings().Feldfarbe(), qint32(0x302010));
        const QColor chosen(0x10, 0x20, 0x30);
        for (const QString &name : fields)
            QVERIFY2(d.get<QWidget>(name)->palette().color(QPalette::Base) == chosen,
                     qPrintable(name));
        QCOMPARE(d.label("lblFeldfarbe")->palette().color(QPalette::Window), chosen);
        QVERIFY(d.label("lblPathDB")->palette().color(QPalette::Base) != chosen);
    }

    // The buttons beside the five own-data boxes.
    void masterDataButtons_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("logbookField");
        QTest::addColumn<QString>("nothingSelected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("call") << "Rufzeichen" << "cbRufzeichen" << "tblEigeneCalls"
                              << "EigenesCall" << "Sie müssen ein Call auswählen !!!"
                              << "dl1abc/p" << "DL1ABC/p";
        QTest::newRow("dok") << "Dok" << "cbDok" << "tblEigeneDoks" << "EigenerDok"
                             << "Sie müssen einen DOK auswählen !!!" << "x-01" << "X-01";
        QTest::newRow("locator") << "Locator" << "cbLocator" << "tblLocator"
                                 << "EigenerLocator" << "Sie müssen einen Locator auswählen !!!"
                                 << "jo62qm" << "JO62QM";
        QTest::newRow("station") << "Station" << "cbStation" << "tblStationen"
                                 << "EigeneStation" << "Sie müssen eine Station auswählen !!!"
                                 << "Mobil 5 W" << "Mobil 5 W";
        QTest::newRow("antenna") << "Antenne" << "cbAntenne" << "tblAntennen"
                                 << "EigeneAntenne" << "Sie müssen eine Antenne auswählen !!!"
                                 << "Beam" << "Beam";
    }
    void masterDataButtons()
    {
        QFETCH(QString, row);
        QFETCH(QString, box);
        QFETCH(QString, table);
        QFETCH(QString, logbookField);
        QFETCH(QString, nothingSelected);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        World w;
        const qint64 first = w.keyOf(box, 1), second = w.keyOf(box, 2);
        // The first entry is used by a QSO; a QSO without own data blocks nothing.
        w.db.insertQso({{logbookField.toLatin1().constData(), first}});
        w.db.insertQso({{logbookField.toLatin1().constData(), DbValue::Null()}});
        Dialog d;
        QComboBox *combo = d.box(box);

        // "+": cancelled keeps the box; confirmed adds and selects the new entry.
        combo->setCurrentIndex(combo->findData(second));
        AnswerFieldDialog(typed, false);
        d.click("btnAdd" + row);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentData().toLongLong(), second);
        QString caption;
        AnswerFieldDialog(typed, true, nullptr, &caption);
        d.click("btnAdd" + row);
        QVERIFY(caption.startsWith("Neue"));
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), stored);
        const qint64 added = combo->currentData().toLongLong();
        QCOMPARE(added, qint64(SelectedId));
        QCOMPARE(w.db.count(table), 3L);

        // "..": the selected entry, changed and selected again.
        combo->setCurrentIndex(combo->findData(second));
        const QString before = combo->currentText();
        QString shown;
        AnswerFieldDialog("2" + typed, true, &shown);
        d.click("btnEdit" + row);
        QCOMPARE(shown, before);
        QCOMPARE(combo->currentData().toLongLong(), second);
        QCOMPARE(combo->currentText(), "2" + stored);

        // "X" on the entry in use: the warning, no field dialog, nothing deleted.
        combo->setCurrentIndex(combo->findData(first));
        w.answers.queue(Vb::OK);
        d.click("btnDelete" + row);
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 QString::fromUtf8("Dieser Eintrag kann nicht gelöscht werden,\r\nda er noch "
                                   "benötigt wird !!!"));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Exclamation));
        QCOMPARE(w.answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(combo->currentData().toLongLong(), first);
        QCOMPARE(w.db.count(table), 3L);
        w.answers.clear();

        // "X" on an unused entry: cancelled keeps it, confirmed deletes it and leaves the box
        // without selection.
        combo->setCurrentIndex(combo->findData(added));
        AnswerFieldDialog(QString(), false);
        d.click("btnDelete" + row);
        QCOMPARE(combo->currentData().toLongLong(), added);
        QCOMPARE(w.db.count(table), 3L);
        AnswerFieldDialog(QString(), true, nullptr, &caption);
        d.click("btnDelete" + row);
        QVERIFY(caption.endsWith(QString::fromUtf8("löschen - Bestätigen")));
        QCOMPARE(w.db.count(table), 2L);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentIndex(), -1);

        // Nothing selected: the message and the focus; no field dialog.
        for (const QString &button : {"btnEdit" + row, "btnDelete" + row}) {
            w.answers.queue(Vb::OK);
            d.click(button);
            QCOMPARE(w.answers.boxes().last().text, nothingSelected);
            QCOMPARE(w.answers.boxes().last().icon(), int(Vb::Information));
            QCOMPARE(d.window->focusWidget(), combo);
        }
        QCOMPARE(w.answers.boxes().size(), 2);
        QCOMPARE(w.db.count(table), 2L);
    }

    void frequencyAndModeButtonsStayDisabled()
    {
        World w;
        Dialog d;
        for (const QString row : {"Frequenz", "Betriebsart"})
            for (const QString kind : {"Add", "Edit", "Delete"})
                QVERIFY(!d.button("btn" + kind + row)->isEnabled());
        for (const QString row : {"Rufzeichen", "Dok", "Locator", "Station", "Antenne"}) {
            QVERIFY(d.button("btnAdd" + row)->isEnabled());
            QVERIFY(d.button("btnAdd" + row)->font().bold());
            QCOMPARE(d.button("btnDelete" + row)->text(), QString("X"));
        }
    }

    // The in-use check of "X" passed, but a QSO saved meanwhile uses the entry: the field
    // dialog's deletion refuses it with the same warning.
    void useBetweenCheckAndDeletion()
    {
        World w;
        Dialog d;
        QComboBox *combo = d.box("cbStation");
        combo->setCurrentIndex(combo->findData(w.station2));
        QTimer::singleShot(0, [&] {
            auto *field = qobject_cast<frmField *>(QApplication::activeModalWidget());
            QVERIFY(field);
            w.db.insertQso({{"EigeneStation", w.station2}});
            w.answers.queue(Vb::OK);
            field->btnOk_Click();
        });
        d.click("btnDeleteStation");
        QCOMPARE(DialogResult, false);
        QCOMPARE(w.answers.boxes().size(), 1);
        QVERIFY(w.answers.boxes()[0].text.startsWith("Dieser Eintrag kann nicht"));
        QCOMPARE(w.db.count("tblStationen"), 2L);
        QCOMPARE(combo->currentData().toLongLong(), w.station2);
    }

    // F1 opens the topic of the tab in front.
    void helpPerTab()
    {
        World w;
        QList<int> topics;
        SetHelpHandler([&](const HelpCall &call) { topics << call.topic; });
        Dialog d;
        for (int i = 0; i < 5; ++i) {
            d.tabs()->setCurrentIndex(i);
            QTest::keyClick(d.window, Qt::Key_F1);
        }
        d.tabs()->setCurrentIndex(0);
        QTest::keyClick(d.window, Qt::Key_F1);
        QCOMPARE(topics, (QList<int>{50, 60, 70, 80, 100, 50}));
    }

    // A path label shows its path on its one line however long the path is: a path wider than
    // the label is shortened in the middle, its start and its file name in view, and shows
    // whole as the label's tool tip. What the label holds is the whole path.
    void pathLabelsShowLongPathsWhole_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("short logbook path") << "lblPathDB" << "/daten/Murvex.mdb" << false;
        QTest::newRow("a user's logbook")
            << "lblPathDB"
            << QString::fromUtf8("/home/funkamateur/Dokumente/Amateurfunk/Logbücher/Kurzwelle "
                                 "2025/Murvex.mdb")
            << true;
        QTest::newRow("a long temporary folder")
            << "lblPathDB"
            << QString::fromUtf8("/tmp/Prüfung-mit-einem-recht-langen-Ordnernamen/tmp/"
                                 "murvex-tst_frmOption-AbCdEf/Murvex.mdb")
            << true;
        QTest::newRow("a path that looks like markup")
            << "lblPathDB" << "/home/funk/<b>Logbuch</b>/Murvex.mdb" << false;
        QTest::newRow("short workgroup path") << "lblSystemDB" << "/daten/System.mdw" << false;
        QTest::newRow("a user's workgroup file")
            << "lblSystemDB"
            << QString::fromUtf8("/home/funkamateur/Dokumente/Amateurfunk/Arbeitsgruppe/"
                                 "Sicherheit/System.mdw")
            << true;
    }
    void pathLabelsShowLongPathsWhole()
    {
        QFETCH(QString, label);
        QFETCH(QString, path);
        QFETCH(bool, shortened);
        World w;
        Settings().setPathDB(label == "lblPathDB" ? path : w.db.path());
        Settings().setSystemDB(label == "lblSystemDB" ? path : QString("/daten/System.mdw"));
        Settings().setMultiUser("Yes");
        Dialog d;
        d.tabs()->setCurrentIndex(2);
        QLabel *shown = d.label(label);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->text(), path);

        // What the label draws: one line, inside its border, from its first character to its
        // last.
        const std::vector<DrawnText> drawn = DrawnTexts(shown);
        QString text;
        for (const DrawnText &part : drawn) {
            QVERIFY2(part.whole(), qPrintable(part.text));
            QVERIFY2(QRectF(shown->contentsRect()).contains(part.run), qPrintable(part.text));
            QCOMPARE(part.run.top(), drawn.front().run.top());
            text += part.text;
        }
        const QString fileName = path.mid(path.lastIndexOf('/'));
        if (shortened) {
            QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text));
            QVERIFY2(text.startsWith(path.left(10)), qPrintable(text));
            QVERIFY2(text.endsWith(fileName), qPrintable(text));
        } else {
            QCOMPARE(text, path);
        }

        // Resting the mouse on the label shows the whole path where the label shortened it.
        const QPoint centre = shown->rect().center();
        QHelpEvent help(QEvent::ToolTip, centre, shown->mapToGlobal(centre));
        QApplication::sendEvent(shown, &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(),
                 shortened ? path : QString());
        QToolTip::hideText();
    }

    // Every caption fits its control. With MURVEX_SCREENSHOT set to a folder, each page stays
    // on screen a moment and is saved there as a picture.
    void captionsFit()
    {
        World w;
        Dialog d;
        const QString folder = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        // All five tabs in view.
        QTabBar *bar = d.tabs()->tabBar();
        QVERIFY(bar->tabRect(4).right() < bar->width());
        for (int i = 0; i < d.tabs()->count(); ++i) {
            d.tabs()->setCurrentIndex(i);
            QWidget *page = d.tabs()->widget(i);
            for (QLabel *label : page->findChildren<QLabel *>())
                QVERIFY2(LabelShowsItsText(label), qPrintable(label->text() + " is cut off"));
            for (QCheckBox *box : page->findChildren<QCheckBox *>())
                QVERIFY2(box->sizeHint().width() <= box->width() + 1,
                         qPrintable(box->text() + " is cut off"));
            for (QPushButton *button : page->findChildren<QPushButton *>())
                QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
                         qPrintable(button->objectName() + " is cut off"));
            if (!folder.isEmpty()) {
                QTest::qWait(1500);
                d.window->grab().save(folder + "/frmOption-" + QString::number(i) + ".png");
            }
        }
    }
};
MURVEX_TEST(tst_frmOption)
#include "tst_frmOption.moc"
