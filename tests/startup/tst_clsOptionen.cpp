/*
 * Tests the options class, which loads and saves program options through the settings store and
 * keeps the password in a credential store. Before every test, init empties the settings and
 * installs a fresh in-memory credential store. Each test then drives a clsOptionen object and
 * checks the file through GetSetting, the write recorder and raw file bytes. Message boxes are
 * answered by queued OK replies, and their titles, texts and icons are checked. Failures are
 * staged with a full-disk write watch, an unwritable settings file, the store's failReads and
 * failWrites flags, or edits made as if by another running copy. Together the tests pin down
 * defaults, key order, which keys a save writes, when the store is asked, and that a failed save
 * leaves file and store consistent.
 */
#include "EnvironmentVariable.h"
#include "InMemoryCredentialStore.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"
#include "WholeWriteWatch.h"

#include "platform/core/Errors.h"
#include "platform/files/AppPath.h"
#include "platform/files/SettingsLocation.h"
#include "platform/files/SettingsStore.h"
#include "startup/clsOptionen.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Only the credential store pointer is kept between steps; every test builds its own clsOptionen
// objects so no cached value carries over.
class tst_clsOptionen : public QObject {
    Q_OBJECT

    InMemoryCredentialStore *m_credentials = nullptr;

    // Keys in the order SaveOptionen writes them, as section|key the way the recorder's keys()
    // reports them: 4 under Engines\Jet and 23 under Parameter, which is where the 23 + 4 count of
    // the fresh-store test comes from.
    static const QStringList &OptionOrder()
    {
        // A function-local static is built once, so the returned reference stays valid across
        // tests.
        static const QStringList order = {
            "Engines\\Jet|MultiUser", "Engines\\Jet|SystemDB", "Engines\\Jet|Account",
            "Engines\\Jet|Password", "Parameter|PathDB", "Parameter|PathBrowser",
            "Parameter|PathEditor", "Parameter|PathCSV", "Parameter|PathExport",
            "Parameter|PathQslRoutes", "Parameter|PathQrzDatabase", "Parameter|OpenAfterExport",
            "Parameter|TestDruck", "Parameter|FrequenzlisteModal", "Parameter|SelectData",
            "Parameter|StartCopyright", "Parameter|UtcOnTop", "Parameter|SaveZeitraum",
            "Parameter|GridInLists", "Parameter|QslCounter", "Parameter|Feldfarbe",
            "Parameter|SommerWinter", "Parameter|AnzahlJahre", "Parameter|SaveVorlage",
            "Parameter|Vorlage", "Parameter|SwlModus", "Parameter|UseQsoData"};
        return order;
    }

    // Returns an empty array when the file cannot be opened, so a missing file and an empty file
    // compare equal in before/after checks.
    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Another running copy of the program changes lines of the settings file.
    static void ChangeFileAsAnotherCopy(const QList<QPair<QByteArray, QByteArray>> &lines)
    {
        // Works on the raw bytes so the edit bypasses the settings store and any value this
        // process has cached.
        QByteArray bytes = FileBytes(SettingsFilePath());
        for (const auto &[from, to] : lines) {
            // Fails with the searched text as message if it is absent, so a change in the file's
            // line format shows here instead of the edit silently doing nothing.
            QVERIFY2(bytes.contains(from), from.constData());
            // QByteArray::replace changes every occurrence, so each from text should appear once
            // in the file.
            bytes.replace(from, to);
        }
        QFile file(SettingsFilePath());
        // Truncate is needed because a replacement may be shorter than the original, which would
        // otherwise leave old bytes at the end.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    // Runs before every test function, so each test sees an empty settings file and a store with
    // no secrets and no failure flags set.
    void init()
    {
        SettingsFixture::Clear();
        m_credentials = InMemoryCredentialStore::Install();
    }

    // With nothing stored, every getter gives its default after loading; both saves then write
    // every key of their group, in fixed order, even where the value is empty.
    void freshStoreReadsDefaultsAndSavesEveryKeyInOrder()
    {
        clsOptionen o;
        o.LoadOptionen();
        o.LoadBackup();
        QCOMPARE(o.MultiUser(), QString("No"));
        QCOMPARE(o.SystemDB(), AppPath() + "System.mdw");
        QCOMPARE(o.Account(), QString("Firns")); // "Admin", scrambled
        QCOMPARE(o.Password(), QString());
        QCOMPARE(o.PathDB(), AppPath() + "Murvex.mdb");
        QCOMPARE(o.PathBrowser(), QString());
        QCOMPARE(o.PathExport(), QString());
        QVERIFY(!o.OpenAfterExport());
        QVERIFY(o.TestDruck());
        QVERIFY(o.FrequenzlisteModal());
        QVERIFY(o.SelectData());
        QVERIFY(o.StartCopyright());
        QVERIFY(!o.UtcOnTop());
        QVERIFY(!o.SaveZeitraum());
        QVERIFY(!o.GridInLists());
        QVERIFY(!o.QslCounter());
        QCOMPARE(o.Feldfarbe(), qint32(0x80000005u));
        QCOMPARE(o.SommerWinter(), QString("Sommerzeit"));
        QCOMPARE(o.AnzahlJahre(), 5);
        QVERIFY(!o.SaveVorlage());
        QVERIFY(o.SwlModus());
        QVERIFY(!o.UseQsoData());
        // The test's program folder is another installation than ~/Murvex.
        QCOMPARE(o.BackupPath(), QDir::homePath() + "/" + InstallationId() + ".mdb");
        QCOMPARE(o.CompressRepairPath(),
                 QDir::homePath() + "/" + InstallationId() + "-Sicherung vor Komprimieren.mdb");
        QVERIFY(o.BackupOnEnd());
        QVERIFY(o.DropQueryDefs());

        // The recorder is created only after loading, so it sees the saves' writes alone.
        SettingsFixture::WriteRecorder recorder;
        o.SaveOptionen();
        QCOMPARE(recorder.keys(), OptionOrder());
        // The default stored as a signed 32-bit decimal: 0x80000005 read as qint32 is -2147483648
        // + 5 = -2147483643.
        QVERIFY(recorder.writes.contains("Parameter|Feldfarbe=-2147483643"));
        // An empty value is still written as a key, so the file holds every option after the first
        // save.
        QVERIFY(recorder.writes.contains("Parameter|PathBrowser="));
        recorder.writes.clear();
        o.SaveBackup();
        QCOMPARE(recorder.keys(),
                 QStringList({"Parameter|BackupPath", "Parameter|CompressRepairPath",
                              "Parameter|BackupOnEnd", "Parameter|DropQueryDefs"}));
        // KeysOf takes the section with a slash, while the save used the backslash form; both name
        // the same group.
        QCOMPARE(SettingsFixture::KeysOf("Engines/Jet").size(), 4);
        QCOMPARE(SettingsFixture::KeysOf("Parameter").size(), 23 + 4);
    }

    // Only the exact text Yes switches on; any other spelling, case or empty value reads as off
    // and is written back as No.
    void switches_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("savedBack");
        QTest::newRow("Yes") << "Yes" << true << "Yes";
        QTest::newRow("No") << "No" << false << "No";
        QTest::newRow("lower case yes") << "yes" << false << "No";
        QTest::newRow("upper case") << "YES" << false << "No";
        QTest::newRow("True") << "True" << false << "No";
        QTest::newRow("1") << "1" << false << "No";
        QTest::newRow("empty") << "" << false << "No";
    }
    void switches()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        QFETCH(QString, savedBack);
        SaveSetting("Parameter", "TestDruck", stored);
        SaveSetting("Parameter", "BackupOnEnd", stored);
        clsOptionen o;
        o.LoadOptionen();
        o.LoadBackup();
        QCOMPARE(o.TestDruck(), on);
        QCOMPARE(o.BackupOnEnd(), on);
        o.SaveOptionen();
        o.SaveBackup();
        QCOMPARE(GetSetting("Parameter", "TestDruck"), savedBack);
        QCOMPARE(GetSetting("Parameter", "BackupOnEnd"), savedBack);
    }

    // A stored empty value is taken as it is; the default applies only when the key is absent.
    void emptyStoredValueIsNotTheDefault()
    {
        SaveSetting("Parameter", "PathDB", "");
        SaveSetting("Parameter", "SommerWinter", "");
        clsOptionen o;
        o.LoadOptionen();
        QCOMPARE(o.PathDB(), QString(""));
        QCOMPARE(o.SommerWinter(), QString(""));
    }

    // Section and key names are matched without regard to case, including the backslash-separated
    // section.
    void namesMatchWithoutCase()
    {
        SaveSetting("PARAMETER", "pathdb", "/data/log.mdb");
        SaveSetting("engines\\jet", "MULTIUSER", "Yes");
        clsOptionen o;
        o.LoadOptionen();
        QCOMPARE(o.PathDB(), QString("/data/log.mdb"));
        QCOMPARE(o.MultiUser(), QString("Yes"));
    }

    // Negative numbers and values beyond 16 bits read back unchanged.
    void numbersRoundTrip()
    {
        SaveSetting("Parameter", "Feldfarbe", "8454143");
        SaveSetting("Parameter", "AnzahlJahre", "-3");
        clsOptionen o;
        o.LoadOptionen();
        QCOMPARE(o.Feldfarbe(), 8454143);
        QCOMPARE(o.AnzahlJahre(), -3);
    }

    // A key that fails to load is reported, takes its default, and the later keys load.
    void failingKeyTakesDefaultAndLoadingGoesOn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("errorNumber");
        QTest::newRow("Feldfarbe not a number") << "Feldfarbe" << "rot" << "13";
        // One more than the largest qint32, so the text parses as a number but does not fit the
        // option.
        QTest::newRow("Feldfarbe beyond 32 bits") << "Feldfarbe" << "2147483648" << "6";
        QTest::newRow("AnzahlJahre not a number") << "AnzahlJahre" << "5 Jahre" << "13";
    }
    // The later keys are stored with non-default values so that the test can see they still loaded
    // after the failure.
    void failingKeyTakesDefaultAndLoadingGoesOn()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, errorNumber);
        SaveSetting("Parameter", key, stored);
        SaveSetting("Parameter", "SommerWinter", "Winterzeit");
        SaveSetting("Parameter", "Vorlage", "cq test");
        SaveSetting("Parameter", "SaveVorlage", "Yes");
        SaveSetting("Parameter", "UseQsoData", "Yes");
        SaveSetting("Parameter", "SwlModus", "No");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        clsOptionen o;
        o.LoadOptionen();
        // One box for the failing key only, with the Critical icon; the other keys load silently.
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsOptionen - LoadOptionen"));
        QVERIFY(responder.boxes()[0].text.startsWith(errorNumber + ", "));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        // Both numeric options show their defaults in every row: the failing one falls back, and
        // the other one was never stored.
        QCOMPARE(o.Feldfarbe(), qint32(0x80000005u));
        QCOMPARE(o.AnzahlJahre(), 5);
        QCOMPARE(o.SommerWinter(), QString("Winterzeit"));
        QCOMPARE(o.Vorlage(), QString("cq test"));
        QVERIFY(o.SaveVorlage());
        QVERIFY(o.UseQsoData());
        QVERIFY(!o.SwlModus());
    }

    // Rows show the rule the getter keeps: a non-empty LastVersion wins; otherwise a non-empty
    // StartCopyright marks an older store and gives 2.03; otherwise the current version 2.07 is
    // taken. Whatever was found is stored.
    void lastVersion_data()
    {
        QTest::addColumn<QString>("lastVersion"); // "<absent>" for no key
        QTest::addColumn<QString>("startCopyright");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("recorded") << "2.05" << "Yes" << "2.05" << "2.05";
        QTest::newRow("recorded, newer") << "3.00" << "<absent>" << "3.00" << "3.00";
        QTest::newRow("absent, older store") << "<absent>" << "Yes" << "2.03" << "2.03";
        QTest::newRow("absent, StartCopyright No") << "<absent>" << "No" << "2.03" << "2.03";
        QTest::newRow("empty, older store") << "" << "No" << "2.03" << "2.03";
        QTest::newRow("fresh store") << "<absent>" << "<absent>" << "2.07" << "2.07";
        QTest::newRow("both empty") << "" << "" << "2.07" << "2.07";
    }
    void lastVersion()
    {
        QFETCH(QString, lastVersion);
        QFETCH(QString, startCopyright);
        QFETCH(QString, result);
        QFETCH(QString, storedAfter);
        if (lastVersion != "<absent>")
            SaveSetting("Parameter", "LastVersion", lastVersion);
        if (startCopyright != "<absent>")
            SaveSetting("Parameter", "StartCopyright", startCopyright);
        clsOptionen o;
        // The recorder starts after construction, so any write it sees comes from the getter
        // itself.
        SettingsFixture::WriteRecorder recorder;
        QCOMPARE(o.LastVersion(), result);
        QCOMPARE(GetSetting("Parameter", "LastVersion", "<absent>"), storedAfter);
        // The getter writes only when it had to work out the version, that is when no non-empty
        // value was recorded.
        QCOMPARE(recorder.writes.isEmpty(), !lastVersion.isEmpty() && lastVersion != "<absent>");
        // The setter's value is what the getter returns afterwards, whatever was found before.
        o.setLastVersion("2.07");
        QCOMPARE(o.LastVersion(), QString("2.07"));
    }

    // The version found is the answer also where the file cannot record it (here a full
    // disk): the failure is told once, and the version counts for the rest of the run.
    void lastVersionFoundCountsWhenItCannotBeStored()
    {
        SaveSetting("Parameter", "StartCopyright", "Yes");
        clsOptionen o;
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        {
            WholeWriteWatch fullDisk(WholeWriteWatch::Full);
            QCOMPARE(o.LastVersion(), QString("2.03"));
            // The second call neither tries the file again nor shows a box: one write attempt and
            // one box in total.
            QCOMPARE(o.LastVersion(), QString("2.03"));
            QCOMPARE(fullDisk.files.size(), 1);
        }
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsOptionen - LastVersion Get"));
        QVERIFY(responder.boxes()[0].text.startsWith("61, "));
    }

    // The period is stored per form, keyed by the actual form's object name under
    // Parameter\Zeitraum. With SaveZeitraum off, the getter returns the default text with its
    // leading space and the setter writes nothing.
    void zeitraumFollowsSaveZeitraum()
    {
        SaveSetting("Parameter\\Zeitraum", "frmStatistikQso", "1999");
        clsOptionen o;
        QWidget form;
        form.setObjectName("frmStatistikQso");
        o.setActualForm(&form);
        o.setSaveZeitraum(false);
        SettingsFixture::WriteRecorder recorder;
        QCOMPARE(o.Zeitraum(), QString(" Alle Daten"));
        o.setZeitraum("2001");
        QVERIFY(recorder.writes.isEmpty());
        QCOMPARE(GetSetting("Parameter\\Zeitraum", "frmStatistikQso"), QString("1999"));

        // Switching SaveZeitraum on makes the same form read its stored value and the setter write
        // at once.
        o.setSaveZeitraum(true);
        QCOMPARE(o.Zeitraum(), QString("1999"));
        o.setZeitraum("2001");
        QCOMPARE(GetSetting("Parameter\\Zeitraum", "frmStatistikQso"), QString("2001"));
        QWidget other;
        other.setObjectName("frmStatistikZeiten");
        // A form with no stored period gets the default text even with saving on.
        o.setActualForm(&other);
        QCOMPARE(o.Zeitraum(), QString(" Alle Daten"));
    }

    // Without an actual form, each accessor shows its own box; the getter returns an empty string
    // and the setter writes no key.
    void zeitraumWithoutWindowReportsError()
    {
        clsOptionen o;
        o.setSaveZeitraum(true);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        responder.queue(Vb::OK);
        QCOMPARE(o.Zeitraum(), QString());
        o.setZeitraum("2001");
        QCOMPARE(responder.boxes().size(), 2);
        QCOMPARE(responder.boxes()[0].title, QString("clsOptionen - Zeitraum Get"));
        QCOMPARE(responder.boxes()[1].title, QString("clsOptionen - Zeitraum Let"));
        QVERIFY(SettingsFixture::KeysOf("Parameter/Zeitraum").isEmpty());
    }

    // The tip number is read as a number: the default is "0" and a stored "07" comes back as "7".
    void tipOfTheDayTip()
    {
        clsOptionen o;
        QCOMPARE(o.TipOfTheDayTip(), QString("0"));
        SaveSetting("Parameter", "TipOfTheDay-Tip", "07");
        QCOMPARE(o.TipOfTheDayTip(), QString("7"));
        o.setTipOfTheDayTip("12");
        QCOMPARE(GetSetting("Parameter", "TipOfTheDay-Tip"), QString("12"));

        // Two OK replies are queued, one for the failing getter and one for the failing setter.
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        responder.queue(Vb::OK);
        // A non-numeric stored value makes the getter report and return an empty string.
        SaveSetting("Parameter", "TipOfTheDay-Tip", "x");
        QCOMPARE(o.TipOfTheDayTip(), QString());
        // A non-numeric text is refused with a box and leaves the stored value untouched.
        o.setTipOfTheDayTip("zwölf");
        QCOMPARE(GetSetting("Parameter", "TipOfTheDay-Tip"), QString("x"));
        QCOMPARE(responder.boxes()[0].title, QString("clsOptionen - TipOfTheDayTip Get"));
        QCOMPARE(responder.boxes()[1].title, QString("clsOptionen - TipOfTheDayTip Let"));
    }

    // These members bypass SaveOptionen: each setter writes its key at once, and each getter reads
    // the file afresh.
    void liveMembersWriteAtOnce()
    {
        clsOptionen o;
        QVERIFY(!o.ShowUtc());
        QVERIFY(!o.ShowMerkzettel());
        QCOMPARE(o.TipOfTheDay(), QString("Yes"));
        o.setShowUtc(true);
        o.setShowMerkzettel(true);
        o.setTipOfTheDay("No");
        o.setTipOfTheDayTag("13.12.2024");
        QCOMPARE(GetSetting("Parameter", "ShowUtc"), QString("Yes"));
        // ShowMerkzettel is kept under the key Merkzettel.
        QCOMPARE(GetSetting("Parameter", "Merkzettel"), QString("Yes"));
        QCOMPARE(GetSetting("Parameter", "TipOfTheDay"), QString("No"));
        QCOMPARE(GetSetting("Parameter", "TipOfTheDay-Tag"), QString("13.12.2024"));
        // The getter reads the file afresh, and only the exact Yes counts, so a lower-case value
        // written behind its back reads as off.
        SaveSetting("Parameter", "ShowUtc", "yes");
        QVERIFY(!o.ShowUtc());
    }

    // LoadOptionen drops an unsaved change, and each save writes only its own group of keys.
    void groupsAreSavedSeparately()
    {
        clsOptionen o;
        o.LoadOptionen();
        o.LoadBackup();
        o.setPathDB("/tmp/a.mdb");
        o.LoadOptionen();
        QCOMPARE(o.PathDB(), AppPath() + "Murvex.mdb");

        o.setPathDB("/tmp/b.mdb");
        o.setBackupPath("/tmp/backup.mdb");
        o.SaveBackup();
        // SaveBackup wrote only the backup keys, so the pending PathDB is still absent from the
        // file.
        QCOMPARE(GetSetting("Parameter", "PathDB", "<absent>"), QString("<absent>"));
        QCOMPARE(GetSetting("Parameter", "BackupPath"), QString("/tmp/backup.mdb"));
        o.SaveOptionen();
        QCOMPARE(GetSetting("Parameter", "PathDB"), QString("/tmp/b.mdb"));
    }

    // A save writes only the keys set since their last load or save: what another copy
    // stored meanwhile stays, also after a second save; Refresh shows it.
    void saveKeepsAnotherCopysChanges()
    {
        SaveSetting("Parameter", "GridInLists", "Yes");
        SaveSetting("Parameter", "AnzahlJahre", "5");
        clsOptionen o;
        o.LoadOptionen();
        o.LoadBackup();
        QVERIFY(o.SaveOptionen());
        QVERIFY(o.SaveBackup());
        // The backup group is changed too, to show SaveBackup also keeps another copy's edits.
        ChangeFileAsAnotherCopy({{"GridInLists=Yes", "GridInLists=No"},
                                 {"AnzahlJahre=5", "AnzahlJahre=7"},
                                 {"BackupOnEnd=Yes", "BackupOnEnd=No"}});
        o.setPathBrowser("/usr/bin/firefox");
        for (int save = 0; save < 2; ++save) {
            SettingsFixture::WriteRecorder recorder;
            QVERIFY(o.SaveOptionen());
            QVERIFY(o.SaveBackup());
            // The first save writes only the key set since then; the second writes nothing,
            // because saving cleared the pending mark.
            QCOMPARE(recorder.keys(),
                     save == 0 ? QStringList{"Parameter|PathBrowser"} : QStringList());
        }
        QCOMPARE(GetSetting("Parameter", "GridInLists"), QString("No"));
        QCOMPARE(GetSetting("Parameter", "AnzahlJahre"), QString("7"));
        QCOMPARE(GetSetting("Parameter", "BackupOnEnd"), QString("No"));
        QCOMPARE(GetSetting("Parameter", "PathBrowser"), QString("/usr/bin/firefox"));
        // The object keeps its loaded value until Refresh, even though the file now differs.
        QVERIFY(o.GridInLists());
        o.Refresh();
        QVERIFY(!o.GridInLists());
        QCOMPARE(o.AnzahlJahre(), 7);
        QVERIFY(!o.BackupOnEnd());
    }

    // Refresh takes what the file holds now, except what this run set and has not saved
    // (a backup path typed in the backup dialog) and the password, which it leaves as it is
    // without asking the credential store.
    void refreshKeepsWhatThisRunSet()
    {
        clsOptionen o;
        o.LoadOptionen();
        o.LoadBackup();
        QVERIFY(o.SaveOptionen());
        QVERIFY(o.SaveBackup());
        o.setBackupPath("/getippt/Murvex.mdb");
        o.setPassword("Qfxx");
        // Failing reads would show a box if Refresh asked the store, so the unchanged password and
        // the zero boxes show that it is not asked.
        m_credentials->failReads = true;
        ChangeFileAsAnotherCopy({{"PathBrowser=", "PathBrowser=/usr/bin/firefox"},
                                 {"DropQueryDefs=Yes", "DropQueryDefs=No"}});
        o.Refresh();
        QCOMPARE(o.PathBrowser(), QString("/usr/bin/firefox"));
        QVERIFY(!o.DropQueryDefs());
        QCOMPARE(o.BackupPath(), QString("/getippt/Murvex.mdb"));
        QCOMPARE(o.Password(), QString("Qfxx"));
        // The unsaved backup path survives Refresh and is written by the next SaveBackup, next to
        // the refreshed DropQueryDefs value.
        QVERIFY(o.SaveBackup());
        QCOMPARE(GetSetting("Parameter", "BackupPath"), QString("/getippt/Murvex.mdb"));
        QCOMPARE(GetSetting("Parameter", "DropQueryDefs"), QString("No"));
    }

    // The credential store refused at the sign-on, its reading (the unlock prompt of a
    // locked keyring cancelled) or keeping the typed password: the sign-on does not ask it
    // again, the box says that the sign-on goes on, and a save of the options leaves the
    // store alone for that password. A password changed afterwards is offered to it again.
    void storeRefusedAtTheSignOnIsNotAskedAgain_data()
    {
        // True makes the store refuse to read; false lets it read the old password but refuse to
        // keep the new one.
        QTest::addColumn<bool>("readRefused");
        QTest::newRow("reading refused") << true;
        QTest::newRow("keeping refused") << false;
    }
    void storeRefusedAtTheSignOnIsNotAskedAgain()
    {
        QFETCH(bool, readRefused);
        const QString id = InMemoryCredentialStore::PasswordId();
        // The store already holds an old password so the keeping row can read it and the test can
        // check it stays.
        m_credentials->secrets.insert(id, "Alt");
        SaveSetting("Engines\\Jet", "MultiUser", "Yes");
        clsOptionen o;
        o.LoadOptionen();
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        m_credentials->failReads = readRefused;
        m_credentials->failWrites = true;
        // With reads refused, the getter reports once and returns an empty password.
        QCOMPARE(o.Password(), readRefused ? QString() : QString("Alt"));
        // The sign-on dialog: the password typed, confirmed by the sign-on.
        o.setPassword("Neu");
        // Keeping the confirmed sign-on is where a refused write shows its box; in the reading row
        // no second box appears.
        o.KeepConfirmedSignOn();
        QCOMPARE(responder.boxes().size(), 1);
        const MsgBoxCall box = responder.boxes()[0];
        if (readRefused) {
            QCOMPARE(box.title, QString("clsOptionen - Password Get"));
            QVERIFY(box.text.endsWith("Das Kennwort wird im Dialog \"Anmelde-Daten\" abgefragt."));
        } else {
            QCOMPARE(box.title, QString("clsOptionen - KeepConfirmedSignOn"));
            QCOMPARE(box.text, QString("3029, Schlüsselbund gesperrt\r\n\r\nDas Kennwort wurde "
                                       "nicht im Schlüsselbund gespeichert. Die Anmeldung wird "
                                       "fortgesetzt."));
        }
        // The options' Ok, without and with a change: a store that is asked refuses with a
        // box and the save fails.
        for (const bool grid : {false, true}) {
            // Setting the same password again does not count as a change, so these saves leave the
            // store alone and succeed.
            o.setPassword("Neu");
            o.setGridInLists(grid);
            QVERIFY(o.SaveOptionen());
            QCOMPARE(GetSetting("Parameter", "GridInLists"), grid ? QString("Yes") : QString("No"));
        }
        // Still one box in total, and the store keeps the old password.
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(m_credentials->secrets.value(id), QString("Alt"));

        // A password different from the refused one is offered to the store again on the next
        // save.
        o.setPassword("Anders");
        m_credentials->failWrites = false;
        QVERIFY(o.SaveOptionen());
        QCOMPARE(m_credentials->secrets.value(id), QString("Anders"));
    }

    // Fixed program values; AppPath always ends with a slash.
    void constants()
    {
        clsOptionen o;
        QCOMPARE(o.AppName(), QString("Murvex"));
        QCOMPARE(o.AppVersionNummer(), QString("2.07"));
        QCOMPARE(o.AppVersionDate(), QString("29.02.2000"));
        QCOMPARE(o.AppBuildId(), QString("2070"));
        QVERIFY(o.AppPath().endsWith('/'));
    }

    // The folder gets a trailing slash unless it already has one, so the root stays a single
    // slash.
    void appPathAndDefaultPaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("appPath");
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("folder") << "/opt/murvex" << "/opt/murvex/";
        QTest::newRow("folder with slash") << "/opt/murvex/" << "/opt/murvex/";
    }
    void appPathAndDefaultPaths()
    {
        QFETCH(QString, folder);
        QFETCH(QString, appPath);
        const QString saved = AppPath();
        // The override is restored before loading, yet the paths still use the test folder, so the
        // object keeps the program folder it saw when it was built.
        SetAppPathOverride(folder);
        clsOptionen o;
        SetAppPathOverride(saved);
        o.LoadOptionen();
        QCOMPARE(o.AppPath(), appPath);
        QCOMPARE(o.PathDB(), appPath + "Murvex.mdb");
        QCOMPARE(o.SystemDB(), appPath + "System.mdw");
    }

    // The backup file each installation proposes: the default installation ~/Murvex keeps
    // Murvex.mdb in the home folder, every other one a file named after it, so one's backup
    // never replaces another one's. Murvex.mdb found in another installation's settings was
    // written there by an Ok of the options when it was every installation's default: it
    // reads as the installation's own file, which the next save stores. A path of the user's
    // own stays as it is.
    void backupFileOfEachInstallation_data()
    {
        QTest::addColumn<QString>("key");      // BackupPath or CompressRepairPath
        QTest::addColumn<QString>("folder");   // the program folder, below the home folder
        QTest::addColumn<QString>("stored");   // null: no key; "~/" stands for the home folder
        QTest::addColumn<QString>("proposed"); // "<own>": the installation's own file
        const QString own = QStringLiteral("<own>");
        const struct {
            const char *key;
            const char *suffix;
        } files[] = {{"BackupPath", ".mdb"},
                     {"CompressRepairPath", "-Sicherung vor Komprimieren.mdb"}};
        for (const auto &file : files) {
            // The name shared by every installation when it was the common default, in the home
            // folder.
            const QString shared = QStringLiteral("~/Murvex") + file.suffix;
            // Adds a row named after the key and the scenario and fills in the key column, leaving
            // the caller to add the rest.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", file.key, name) << QString::fromLatin1(file.key);
            };
            row("default, nothing stored") << "Murvex" << QString() << shared;
            row("default, shared name stored") << "Murvex" << shared << shared;
            row("default, chosen") << "Murvex" << "/sicher/Log.mdb" << "/sicher/Log.mdb";
            row("another, nothing stored") << "Murvex-Test" << QString() << own;
            row("another, old shared default stored") << "Murvex-Test" << shared << own;
            row("another, chosen") << "Murvex-Test" << "/sicher/Log.mdb" << "/sicher/Log.mdb";
            row("another, shared name in another folder")
                << "Murvex-Test" << "~/Sicherung/Murvex.mdb" << "~/Sicherung/Murvex.mdb";
            row("another, its own file chosen") << "Murvex-Test" << own << own;
            row("another, empty") << "Murvex-Test" << "" << "";
        }
    }
    void backupFileOfEachInstallation()
    {
        QFETCH(QString, key);
        QFETCH(QString, folder);
        QFETCH(QString, stored);
        QFETCH(QString, proposed);
        const bool backup = key == "BackupPath";
        QTemporaryDir dir;
        // The canonical form resolves links in the temporary path, so the expected paths are
        // spelled the way resolved paths are.
        const QString home = QFileInfo(dir.path()).canonicalFilePath();
        QVERIFY(QDir().mkpath(home + "/" + folder));
        // The first eight hex characters of the SHA-256 of the program folder's path, used in the
        // installation's own file name.
        const QString code = QString::fromLatin1(
            QCryptographicHash::hash((home + "/" + folder).toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(8));
        // Turns row markers into paths. For example, folder Murvex-Test gives
        // home/murvex-murvex-test-code.mdb for BackupPath, and ~/Sicherung/Murvex.mdb becomes
        // home/Sicherung/Murvex.mdb.
        const auto expand = [&](QString path) {
            if (path == "<own>")
                return home + "/murvex-" + folder.toLower() + "-" + code
                    + (backup ? ".mdb" : "-Sicherung vor Komprimieren.mdb");
            return path.startsWith("~/") ? path.replace(0, 1, home) : path;
        };
        // HOME is set so the home folder the class uses is the temporary one.
        EnvironmentVariable homeVariable("HOME", home);
        const auto restore = qScopeGuard([saved = AppPath()] { SetAppPathOverride(saved); });
        SetAppPathOverride(home + "/" + folder + "/");
        // Built after the override, so the object takes the test folder as its program folder.
        clsOptionen o;
        if (!stored.isNull())
            SaveSetting("Parameter", key, expand(stored));
        o.LoadBackup();
        // The proposed path is also what SaveBackup writes, so an old shared default is replaced
        // in the file by the installation's own name.
        QCOMPARE(backup ? o.BackupPath() : o.CompressRepairPath(), expand(proposed));
        QVERIFY(o.SaveBackup());
        QCOMPARE(GetSetting("Parameter", key), expand(proposed));
    }

    // The password lives in the credential store; its settings key stays empty.
    void passwordGoesToTheCredentialStore()
    {
        clsOptionen o;
        o.LoadOptionen();
        o.setPassword("Qfxx");
        o.SaveOptionen();
        QCOMPARE(GetSetting("Engines\\Jet", "Password", "<absent>"), QString(""));
        QCOMPARE(m_credentials->secrets.value(
                     InMemoryCredentialStore::PasswordId()),
                 QString("Qfxx"));
        clsOptionen reloaded;
        reloaded.LoadOptionen();
        QCOMPARE(reloaded.Password(), QString("Qfxx"));

        // Saving an empty password removes the secret from the store.
        reloaded.setPassword("");
        reloaded.SaveOptionen();
        QVERIFY(m_credentials->secrets.isEmpty());
    }

    // A password still in an older file is read from it; the next save moves it into the store and
    // empties the key.
    void passwordOfAnOlderSettingsFileMovesToTheCredentialStore()
    {
        SaveSetting("Engines\\Jet", "Password", "Qfxx");
        clsOptionen o;
        o.LoadOptionen();
        QCOMPARE(o.Password(), QString("Qfxx"));
        o.SaveOptionen();
        QCOMPARE(GetSetting("Engines\\Jet", "Password"), QString(""));
        QCOMPARE(m_credentials->secrets.size(), 1);
    }

    // A credential store that refuses the password is reported, and the save is one change:
    // nothing of it reaches the settings file, and the password never does.
    void refusedPasswordLeavesEverySettingAsItWas()
    {
        SaveSetting("Parameter", "PathDB", "/alt/Murvex.mdb");
        clsOptionen o;
        o.LoadOptionen();
        o.setPassword("Qfxx");
        o.setPathDB("/data/Murvex.mdb");
        o.setMultiUser("Yes");
        m_credentials->failWrites = true;
        // The bytes before the save are compared afterwards to prove not one key was written.
        const QByteArray before = FileBytes(SettingsFilePath());
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        QVERIFY(!o.SaveOptionen());
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsOptionen - SaveOptionen"));
        QCOMPARE(responder.boxes()[0].text,
                 QString("3029, Schlüsselbund gesperrt\r\n\r\n"
                         "Die Einstellungen wurden nicht gespeichert."));
        QCOMPARE(FileBytes(SettingsFilePath()), before);
        QCOMPARE(GetSetting("Parameter", "PathDB"), QString("/alt/Murvex.mdb"));
        QCOMPARE(GetSetting("Engines\\Jet", "MultiUser", "<absent>"), QString("<absent>"));

        // Once the store works again, the next save stores the password and the settings.
        m_credentials->failWrites = false;
        // Pending changes stay pending after the failure, so the retry writes all of them.
        QVERIFY(o.SaveOptionen());
        QCOMPARE(m_credentials->secrets.size(), 1);
        QCOMPARE(GetSetting("Parameter", "PathDB"), QString("/data/Murvex.mdb"));
        QCOMPARE(GetSetting("Engines\\Jet", "MultiUser"), QString("Yes"));
        // The password text never appears in the file, not even once the save succeeds.
        QVERIFY(!FileBytes(SettingsFilePath()).contains("Qfxx"));
    }

    // A settings file that cannot take a save whose password already went into the
    // credential store: the store gets its former password back, directly or when the caller
    // that batched the save could not write its file.
    void unwritableFileTakesThePasswordBack_data()
    {
        QTest::addColumn<bool>("batched");
        QTest::newRow("own write") << false;
        QTest::newRow("caller's batch") << true;
    }
    void unwritableFileTakesThePasswordBack()
    {
        QFETCH(bool, batched);
        const QString id = InMemoryCredentialStore::PasswordId();
        m_credentials->secrets.insert(id, "Alt");
        clsOptionen o;
        o.LoadOptionen();
        QCOMPARE(o.Password(), QString("Alt"));
        o.setPassword("Neu");
        SettingsFixture::UnwritableSettingsFile unwritable;
        QVERIFY(unwritable.ready);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        if (batched) {
            // Inside the batch, SaveOptionen reports success and the store already has the new
            // password; only Commit finds the file unwritable and throws, after which UndoSave
            // gives the store the old password back.
            SettingsBatch batch;
            QVERIFY(o.SaveOptionen());
            QCOMPARE(m_credentials->secrets.value(id), QString("Neu"));
            QVERIFY_THROWS_EXCEPTION(MurvexError, batch.Commit());
            o.UndoSave();
        } else {
            // Without a batch, the save fails at once with one box and restores the old password
            // itself.
            QVERIFY(!o.SaveOptionen());
            QCOMPARE(responder.boxes().size(), 1);
        }
        // The file is made writable again and the blocker removed before the retry.
        unwritable.restore();
        QFile::remove(unwritable.blocker);
        QCOMPARE(m_credentials->secrets.value(id), QString("Alt"));
        // The next save tries the new password again.
        QVERIFY(o.SaveOptionen());
        QCOMPARE(m_credentials->secrets.value(id), QString("Neu"));
    }

    // Without a password the credential store is not touched at all (desktops without one).
    void noPasswordNeedsNoCredentialStore()
    {
        // A store that would fail every write is used to show the save never asks it when there is
        // no password.
        m_credentials->failWrites = true;
        clsOptionen o;
        o.LoadOptionen();
        o.SaveOptionen();
        QCOMPARE(GetSetting("Engines\\Jet", "Password", "<absent>"), QString(""));
    }

    // A settings file that cannot be written: the save's one write fails with its error box
    // naming the file, and a live member reports its own failure.
    // A settings file saved in UTF-16 (by an editor) cannot be read: loading the options keeps
    // it aside and tells the user once, in one box naming the copy; its keys get defaults.
    void damagedSettingsFileIsToldOnce()
    {
        // Builds UTF-16LE with a byte-order mark by following each character code with a zero
        // byte; this holds only because the text is plain ASCII.
        QByteArray utf16("\xff\xfe");
        for (const QChar c : QString("[Parameter]\nPathDB=/home/u/Log.mdb\n"))
            utf16 += char(c.unicode()), utf16 += char(0);
        {
            QFile file(SettingsFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(utf16);
        }
        SetSettingsFilePath(SettingsFilePath());
        // The damaged file is kept next to the settings file under this name, and the box names
        // it.
        const QString kept = QFileInfo(SettingsFilePath()).absolutePath() + "/Murvex-beschädigt.ini";
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        clsOptionen o;
        o.LoadOptionen();
        o.LoadBackup();
        QCOMPARE(responder.boxes().size(), 1);
        QVERIFY(responder.boxes()[0].text.contains("nicht vollständig gelesen"));
        QVERIFY(responder.boxes()[0].text.contains(kept));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Exclamation));
        // The unreadable keys take their defaults, and the save that follows succeeds without a
        // second box.
        QCOMPARE(o.PathDB(), AppPath() + "Murvex.mdb");
        QVERIFY(o.SaveOptionen());
        QCOMPARE(responder.boxes().size(), 1);
        QFile copy(kept);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The kept copy holds the damaged bytes unchanged.
        QCOMPARE(copy.readAll(), utf16);
    }

    void refusedWritesAreReported()
    {
        SettingsFixture::UnwritableSettingsFile unwritable;
        QVERIFY(unwritable.ready);
        clsOptionen o;
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        responder.queue(Vb::OK);
        // The recorder still sees every attempted write, in order, even though the file refused
        // them.
        SettingsFixture::WriteRecorder recorder;
        QVERIFY(!o.SaveOptionen());
        o.setShowUtc(true);
        unwritable.restore();
        QCOMPARE(responder.boxes().size(), 2);
        QCOMPARE(responder.boxes()[0].title, QString("clsOptionen - SaveOptionen"));
        // The error names the settings file inside the blocker path, which cannot be a folder.
        QCOMPARE(responder.boxes()[0].text,
                 "76, Pfad nicht gefunden: \"" + unwritable.blocker + "/Murvex.ini\"");
        // All option keys were attempted in the usual order, followed by the live member's own
        // write.
        QCOMPARE(recorder.keys(), QStringList(OptionOrder()) << "Parameter|ShowUtc");
        QCOMPARE(responder.boxes()[1].title, QString("clsOptionen - ShowUtc Let"));
        // Once the file can be written again, both saves report success.
        QVERIFY(o.SaveOptionen());
        QVERIFY(o.SaveBackup());
        QFile::remove(unwritable.blocker);
    }

    // The credential store is asked when the password is wanted, not when the options are
    // loaded: that is where an unreadable store shows its one box.
    void unreadableCredentialStoreKeepsTheStoredPassword()
    {
        // The store holds a password but refuses reads; the later Vorlage key shows that loading
        // goes on regardless.
        m_credentials->secrets.insert(InMemoryCredentialStore::PasswordId(),
                                      "Qfxx");
        m_credentials->failReads = true;
        SaveSetting("Parameter", "Vorlage", "later key");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        clsOptionen o;
        o.LoadOptionen();
        // Loading does not ask the store, so no box appears yet.
        QCOMPARE(responder.boxes().size(), 0);
        QCOMPARE(o.Vorlage(), QString("later key"));
        QCOMPARE(o.Password(), QString());
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsOptionen - Password Get"));
        // A second request returns the empty password without asking again or showing a second
        // box.
        QCOMPARE(o.Password(), QString());
        QCOMPARE(responder.boxes().size(), 1);
        // The save succeeds without touching the store: the secret it held is still there.
        QVERIFY(o.SaveOptionen());
        QCOMPARE(m_credentials->secrets.size(), 1);
    }

    // Loading, saving and reloading the options never ask the credential store while nobody
    // wants the password, even with the multi-user switch on: a store that fails every call
    // would show its box. A password of an older settings file stays where it is until then.
    void optionsWithoutThePasswordLeaveTheStoreAlone_data()
    {
        QTest::addColumn<QString>("multiUser");
        QTest::addColumn<QString>("filePassword");
        QTest::newRow("single user") << "No" << "";
        QTest::newRow("multi-user") << "Yes" << "";
        QTest::newRow("older settings file") << "Yes" << "Qfxx";
    }
    void optionsWithoutThePasswordLeaveTheStoreAlone()
    {
        QFETCH(QString, multiUser);
        QFETCH(QString, filePassword);
        SaveSetting("Engines\\Jet", "MultiUser", multiUser);
        // The first two rows store an empty Password key; the last keeps an older file's password
        // in the file.
        SaveSetting("Engines\\Jet", "Password", filePassword);
        m_credentials->failReads = true;
        m_credentials->failWrites = true;
        clsOptionen o;
        o.LoadOptionen();
        o.LoadBackup();
        o.setPathBrowser("/usr/bin/firefox");
        QVERIFY(o.SaveOptionen());
        QVERIFY(o.SaveBackup());
        // A reload and a second save also leave the store alone, since nothing asked for the
        // password.
        o.LoadOptionen();
        QVERIFY(o.SaveOptionen());
        QCOMPARE(GetSetting("Parameter", "PathBrowser"), QString("/usr/bin/firefox"));
        // The older file's password stays in the file because the password was never read, so it
        // was never moved to the store.
        QCOMPARE(GetSetting("Engines\\Jet", "Password"), filePassword);
    }
};
MURVEX_TEST(tst_clsOptionen)
#include "tst_clsOptionen.moc"
