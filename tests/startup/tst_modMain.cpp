#include "EngineErrors.h"
#include "FixtureDb.h"
#include "InMemoryCredentialStore.h"
#include "LockSeams.h"
#include "ModalWatch.h"
#include "OtherProcessHold.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestEnvironment.h"
#include "TestAccess.h"
#include "TestRunner.h"

#include "app/modMain.h"
#include "app/RegisterWindows.h"
#include "mainwindow/frmMain.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/db/Db.h"
#include "platform/db/DbEngine.h"
#include "platform/db/Workgroup.h"
#include "platform/desktop/EndProgram.h"
#include "platform/files/AppPath.h"
#include "platform/files/FileOps.h"
#include "platform/files/HoldWait.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Help.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"
#include "startup/modScramble.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kJet = "Engines\\Jet";

// How a run of Main ended: returned (the main window is up) or ended at once.
struct RunResult {
    bool ended = false;
    int exitCode = 0;
};

RunResult RunMain()
{
    try {
        Main();
    } catch (const ProgramEnded &end) {
        return {true, end.exitCode};
    }
    return {};
}

// The settings lock another program holds through the start and after it. A box runs
// a loop of its own, and closing it gives the main window its activation back, as a real
// box does.
struct HeldSettingsLock {
    int holder = -1;
    QStringList boxes;
    std::unique_ptr<LockSeams> seams;
    HeldSettingsLock()
    {
        const QString lockFile = FileOps::ResolvedTarget(SettingsFilePath()) + ".lock";
        holder = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (holder >= 0)
            ::flock(holder, LOCK_EX);
        seams = std::make_unique<LockSeams>(nullptr, std::chrono::milliseconds(300));
        SetMsgBoxHandler([this](const MsgBoxCall &call) {
            boxes << call.text;
            QApplication::setActiveWindow(nullptr);
            QEventLoop box;
            QTimer::singleShot(50, &box, &QEventLoop::quit);
            box.exec();
            if (QWidget *main = frmMain::Instance())
                QApplication::setActiveWindow(main);
            return int(Vb::OK);
        });
    }
    ~HeldSettingsLock()
    {
        if (holder >= 0)
            ::close(holder);
    }
    HeldSettingsLock(const HeldSettingsLock &) = delete;
    HeldSettingsLock &operator=(const HeldSettingsLock &) = delete;
};

int VisibleTopLevels(const QString &name)
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            ++count;
    return count;
}

} // namespace

class tst_modMain : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;
    InMemoryCredentialStore *m_credentials = nullptr;
    // What the window doubles saw: their names in the order they were made, and whether the
    // engine had been signed on by then.
    QStringList m_windows;
    QStringList m_signedOnAt;
    QList<QPointer<QWidget>> m_made;
    QPointer<QWidget> m_mainWindow;

    // Acts on the modal window `name` as soon as it is up (from inside its own event loop).
    // A watch that never fired ends with its test.
    QList<QPointer<QTimer>> m_watches;
    void WhenModal(const QString &name, std::function<void(QWidget *)> action)
    {
        m_watches << WatchForModal(name, std::move(action));
    }

    const QStringList kDoubles = {"frmMain", "frmCopyright", "frmOption", "frmCompressRepair",
                                  "frmDbUpdate"};

    // A window double: a dialog that closes itself once shown modally, or a plain window.
    void registerDouble(const QString &name, std::function<void()> whenShown = {})
    {
        WindowFactory::Register(name, [this, name, whenShown](QWidget *) -> QWidget * {
            m_windows << name;
            if (!DBEngine::SystemDB().isEmpty())
                m_signedOnAt << name;
            QWidget *window = nullptr;
            if (name == "frmMain" || name == "frmCopyright") {
                window = new QWidget;
                if (name == "frmMain")
                    m_mainWindow = window;
            } else {
                auto *dialog = new QDialog;
                QTimer::singleShot(0, dialog, [dialog, whenShown] {
                    if (whenShown)
                        whenShown();
                    dialog->reject();
                });
                window = dialog;
            }
            window->setObjectName(name);
            m_made << window;
            return window;
        });
    }

    void useLogbook(FixtureDb::Content content = FixtureDb::SchemaOnly)
    {
        m_db = std::make_unique<FixtureDb>(content);
        SaveSetting("Parameter", "PathDB", m_db->path());
    }

    // The secured set-up in the settings store: workgroup "System.mdw" with account Admin.
    QString makeWorkgroup()
    {
        const QString workgroup = m_db->folder() + "System.mdw";
        Workgroup::CreateWorkgroup(workgroup);
        Workgroup::AddAccount(workgroup, "Admin", "geheim");
        return workgroup;
    }
    void signOnSettings(const QString &workgroup, const QString &account, const QString &password)
    {
        SaveSetting(kJet, "MultiUser", "Yes");
        SaveSetting(kJet, "SystemDB", workgroup);
        SaveSetting(kJet, "Account", ScrambleText(account));
        if (!password.isEmpty())
            m_credentials->secrets.insert(
                InMemoryCredentialStore::PasswordId(),
                ScrambleText(password));
    }

    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int opensWithError(const QString &path)
    {
        try {
            OpenDatabase(path, false, true);
        } catch (const MurvexError &error) {
            return error.number();
        }
        return 0;
    }

private slots:
    void init()
    {
        SettingsFixture::Clear();
        TestEnvironment::ResetProgramState();
        m_credentials = InMemoryCredentialStore::Install();
        ReleaseInstanceLock();
        Workgroup::SignOff();
        SetArgumentTextOverride(QString());
        m_windows.clear();
        m_signedOnAt.clear();
        RegisterProgramWindows();
        for (const QString &name : kDoubles)
            registerDouble(name);
        WindowFactory::Unregister("frmCopyright");
        useLogbook();
        SaveSetting("Parameter", "LastVersion", "2.07");
        SaveSetting("Parameter", "StartCopyright", "No");
    }
    void cleanup()
    {
        for (const QPointer<QTimer> &timer : m_watches)
            delete timer.data();
        m_watches.clear();
        for (const QPointer<QWidget> &window : m_made)
            delete window.data();
        m_made.clear();
        for (const QString &name : kDoubles + QStringList{"frmAccount", "frmBackup"})
            WindowFactory::Unregister(name);
        SetArgumentTextOverride(std::nullopt);
        Workgroup::SignOff();
        ReleaseInstanceLock();
        for (const QString &log : QDir(AppPath()).entryList({"DB-Update-Protokoll*"}))
            QFile::remove(AppPath() + log);
        m_db.reset();
    }

    void normalRunShowsTheMainWindow()
    {
        SaveSetting("Parameter", "Vorlage", "Contest");
        SaveSetting("Parameter", "SaveVorlage", "Yes");
        const RunResult result = RunMain();
        QVERIFY(!result.ended);
        QCOMPARE(m_windows, QStringList{"frmMain"});
        QVERIFY(m_mainWindow && m_mainWindow->isVisible());
        QCOMPARE(CurrentVorlage, QString("Contest"));
        QCOMPARE(DialogMode, QString("Backup"));
        // The database of the run is the one the settings name at the start.
        QCOMPARE(Settings().RunPathDB(), m_db->path());
        // Without the secured set-up the engine keeps its defaults.
        QCOMPARE(DBEngine::SystemDB(), QString());
    }

    void realMainWindowOpensOnTheStarterDatabase_data()
    {
        QTest::addColumn<bool>("secured");
        QTest::newRow("plain file") << false;
        QTest::newRow("secured file, signed on") << true;
    }
    void realMainWindowOpensOnTheStarterDatabase()
    {
        QFETCH(bool, secured);
        useLogbook(FixtureDb::WithSeed);
        if (secured) {
            signOnSettings(makeWorkgroup(), "Admin", "geheim");
            Workgroup::SetSecured(m_db->path(), true);
        }
        RegisterProgramWindows();
        const RunResult result = RunMain();
        QVERIFY(!result.ended);
        QPointer<QWidget> main = frmMain::Instance();
        QVERIFY(main && main->isVisible());
        QVERIFY(EndAfterMaintenance);
        delete main.data();
    }

    void templateNotKeptIsClearedAndSaved()
    {
        SaveSetting("Parameter", "Vorlage", "Contest");
        SaveSetting("Parameter", "SaveVorlage", "No");
        RunMain();
        QCOMPARE(CurrentVorlage, QString());
        QCOMPARE(GetSetting("Parameter", "Vorlage", "<absent>"), QString(""));
        // The general settings were written back as a whole.
        QCOMPARE(GetSetting("Parameter", "StartCopyright", "<absent>"), QString("No"));
        QCOMPARE(GetSetting(kJet, "MultiUser", "<absent>"), QString("No"));
    }

    // Each switch runs only its dialog and ends the program; anything else is no switch.
    void argumentText_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("window");
        QTest::newRow("-r") << "-r" << "frmCompressRepair";
        QTest::newRow("-R") << "-R" << "frmCompressRepair";
        QTest::newRow("-o") << "-o" << "frmOption";
        QTest::newRow("-O") << "-O" << "frmOption";
        QTest::newRow("-u") << "-u" << "frmDbUpdate";
        QTest::newRow("-U") << "-U" << "frmDbUpdate";
        QTest::newRow("empty") << "" << "frmMain";
        QTest::newRow("blank after the switch") << "-r " << "frmMain";
        QTest::newRow("two switches") << "-r -o" << "frmMain";
        QTest::newRow("other letter") << "-x" << "frmMain";
        QTest::newRow("slash") << "/r" << "frmMain";
        QTest::newRow("no minus") << "r" << "frmMain";
    }
    void argumentText()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, window);
        // With the secured set-up, the switches run before the engine sign-on.
        useLogbook();
        signOnSettings(makeWorkgroup(), "Admin", "geheim");
        SetArgumentTextOverride(arguments);
        const RunResult result = RunMain();
        QCOMPARE(m_windows, QStringList{window});
        const bool isSwitch = window != "frmMain";
        QCOMPARE(result.ended, isSwitch);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(m_signedOnAt.isEmpty(), isSwitch);
        QCOMPARE(DBEngine::SystemDB().isEmpty(), isSwitch);
        if (window == "frmCompressRepair")
            QVERIFY(EndAfterMaintenance);
    }

    // "-o" with the real options dialog: the only window of the run, which ends when it closes.
    void optionsSwitchShowsTheOptionsDialog()
    {
        RegisterProgramWindows();
        SetArgumentTextOverride("-o");
        QString caption;
        QTimer::singleShot(0, [&caption] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const RunResult result = RunMain();
        QVERIFY(result.ended);
        QCOMPARE(caption, QString("Vorgaben / Optionen / Pfade einstellen"));
        QCOMPARE(m_windows, QStringList{});
    }

    void missingDatabaseFallsBackToTheProgramFolder_data()
    {
        QTest::addColumn<QString>("pathDB");
        QTest::newRow("missing file") << "/nirgends/Murvex.mdb";
        QTest::newRow("empty path") << "";
        QTest::newRow("a folder") << "/tmp";
    }
    void missingDatabaseFallsBackToTheProgramFolder()
    {
        QFETCH(QString, pathDB);
        SaveSetting("Parameter", "PathDB", pathDB);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const RunResult result = RunMain();
        QCOMPARE(responder.boxes().size(), 1);
        const MsgBoxCall box = responder.boxes().first();
        QCOMPARE(box.text, QString::fromUtf8(
                               "Der Pfad zur Murvex-Datenbank stimmt nicht mehr !!!\r\n\r\n"
                               "Es wird der Standard-Pfad (Programmverzeichnis + Murvex.mdb) "
                               "eingestellt !!!"));
        QCOMPARE(box.title, QString::fromUtf8("Murvex - Parameterprüfung"));
        QCOMPARE(box.icon(), int(Vb::Critical));
        QCOMPARE(box.buttons(), int(Vb::OKOnly));
        // Saved, whether or not the default file exists; the run goes on.
        const QString fallback = AppPath() + "Murvex.mdb";
        QVERIFY(!QFile::exists(fallback));
        QCOMPARE(Settings().PathDB(), fallback);
        QCOMPARE(Settings().RunPathDB(), fallback);
        QCOMPARE(GetSetting("Parameter", "PathDB"), fallback);
        QVERIFY(!result.ended);
        QCOMPARE(m_windows, QStringList{"frmMain"});
    }

    // Two saves of the start against a settings lock another program holds, with a box
    // between them that runs an event loop of its own, as every real box does: the start is
    // one action, so the first save waits (under the hourglass) and tells, the second tries
    // once and tells nothing. After the start a save waits again.
    void heldSettingsLockIsWaitedForOnceAtTheStart()
    {
        SaveSetting("Parameter", "Vorlage", "Contest");
        SaveSetting("Parameter", "SaveVorlage", "No");
        SaveSetting("Parameter", "PathDB", "/nirgends/Murvex.mdb");
        const QString lockFile = FileOps::ResolvedTarget(SettingsFilePath()) + ".lock";
        const int holder = ::open(QFile::encodeName(lockFile).constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX), 0);
        int tries = 0;
        QList<int> cursors;
        const LockSeams seams(
            [&](int fd, int operation) {
                if (LockKit::FileOf(fd) == lockFile) {
                    ++tries;
                    const QCursor *cursor = QGuiApplication::overrideCursor();
                    cursors << (cursor ? int(cursor->shape()) : -1);
                }
                return ::flock(fd, operation);
            },
            std::chrono::milliseconds(300));
        QStringList boxes;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call.text;
            QEventLoop box;
            QTimer::singleShot(100, &box, &QEventLoop::quit);
            box.exec();
            return int(Vb::OK);
        });
        const RunResult result = RunMain();
        QVERIFY(!result.ended);
        const int triesAtTheStart = tries;
        QTest::qWait(100);
        SaveSetting("Parameter", "Nachher", "1");
        ::close(holder);

        const QString held = "70, Zugriff verweigert: die Sperrdatei \"" + lockFile
                             + "\" wird von einem anderen Programm gehalten; die Einstellungen "
                               "wurden nicht gespeichert";
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first(), held);
        QVERIFY(boxes[1].startsWith("Der Pfad zur Murvex-Datenbank stimmt nicht mehr"));
        // The first save waited and the second tried once; the save after the start waited.
        QVERIFY2(triesAtTheStart > 3, qPrintable(QString::number(triesAtTheStart)));
        QCOMPARE(cursors.count(int(Qt::WaitCursor)), cursors.size() - 3);
        QCOMPARE(cursors.first(), -1);
        QCOMPARE(cursors.at(triesAtTheStart - 1), -1);
        QVERIFY2(tries - triesAtTheStart > 1, qPrintable(QString::number(tries)));
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A day whose tip cannot be marked in the file (the lock is held) gets one tip all the
    // same: the day the program set is the one it reads, so later activations of the main
    // window neither show another tip nor wait and tell again.
    // Where the start itself has to store its options, its box is the one box: the tip that
    // the window's first activation shows belongs to the same step.
    void heldSettingsLockGivesOneTipAndOneBox_data()
    {
        QTest::addColumn<bool>("startWrites");
        QTest::newRow("options stored, the start writes nothing") << false;
        QTest::newRow("the start stores its options") << true;
    }
    void heldSettingsLockGivesOneTipAndOneBox()
    {
        QFETCH(bool, startWrites);
        useLogbook(FixtureDb::WithSeed);
        RegisterProgramWindows();
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC));
        SaveSetting("Parameter", "TipOfTheDay", "Yes");
        SaveSetting("Parameter", "TipOfTheDay-Tag", "13.12.2026");
        Settings().LoadOptionen();
        Settings().LoadBackup();
        QVERIFY(Settings().SaveOptionen());
        QVERIFY(Settings().SaveBackup());
        // A key of the options that the file lacks: the start stores it.
        if (startWrites)
            DeleteSetting("Parameter", "StartCopyright");
        HeldSettingsLock lock;
        QVERIFY(lock.holder >= 0);
        const RunResult result = RunMain();
        QVERIFY(!result.ended);
        QPointer<QWidget> main = frmMain::Instance();
        QVERIFY(main && main->isVisible());
        // Each activation comes from the program's event loop, as the desktop sends it.
        for (int i = 0; i < 4; ++i) {
            QEventLoop program;
            QTimer::singleShot(0, &program, [&] {
                QApplication::setActiveWindow(nullptr);
                QApplication::setActiveWindow(main);
            });
            QTimer::singleShot(100, &program, &QEventLoop::quit);
            program.exec();
        }
        QCOMPARE(lock.boxes.size(), 1);
        QVERIFY2(lock.boxes[0].startsWith("70, Zugriff verweigert"), qPrintable(lock.boxes[0]));
        QCOMPARE(VisibleTopLevels("frmTipOfTheDay"), 1);
        QCOMPARE(GetSetting("Parameter", "TipOfTheDay-Tag"), ClockTodayText());
        delete main.data();
    }

    // The first start of a new installation while another program holds the settings lock:
    // one box for the start; the update dialog shows the version found, and its update runs
    // through and brings the logbook up to date (its click tells the lock in a box of its own).
    void firstStartWithHeldSettingsLockUpdates()
    {
        SettingsFixture::Clear();
        useLogbook();
        m_db->insertQso({{"CallVerkehrtMit", "DL1ABC"}});
        m_db->exec("UPDATE tblLogbuch SET CallVerkehrtMitSelect = 'ALT'");
        WindowFactory::Unregister("frmDbUpdate");
        RegisterProgramWindows();
        registerDouble("frmMain");
        QString shownVersion;
        QString ending;
        WhenModal("frmDbUpdate", [&](QWidget *dialog) {
            shownVersion = dialog->findChild<QLabel *>("lblLetzteVersion")->text();
            dialog->findChild<QPushButton *>("btnUpdate")->click();
            dialog->findChild<QPushButton *>(QString::fromUtf8("btnSchließen"))->click();
        });
        HeldSettingsLock lock;
        QVERIFY(lock.holder >= 0);
        const RunResult result = RunMain();
        QVERIFY(!result.ended);
        // One box for the start, one for the click in the dialog, whose save of the new
        // version the lock kept from the file too: each is an action of its own.
        QCOMPARE(lock.boxes.size(), 2);
        for (const QString &box : lock.boxes)
            QVERIFY2(box.startsWith("70, Zugriff verweigert"), qPrintable(box));
        QCOMPARE(shownVersion, QString("2.03"));
        QVERIFY(m_windows.contains("frmMain"));
        QCOMPARE(Settings().LastVersion(), QString("2.07"));
        QCOMPARE(m_db->scalar("SELECT CallVerkehrtMitSelect FROM tblLogbuch").toString(),
                 QString("DL1ABC"));
        const QStringList logs = QDir(AppPath()).entryList({"DB-Update-Protokoll*"});
        QCOMPARE(logs.size(), 1);
        QFile log(AppPath() + logs[0]);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(!text.contains("nach Fehler"), qPrintable(text));
        QVERIFY2(text.contains("Ende DB-Update"), qPrintable(text));
    }

    // The update dialog that the start opens, while another program holds the logbook: each
    // click in it is an action of its own, with its own wait and its own box, as in a dialog
    // opened later. The logbook is left as it was.
    void updateDialogAtTheStartTellsEachClick()
    {
        DBEngine::SetBusyTimeout(200);
        SaveSetting("Parameter", "LastVersion", "2.03");
        m_db->insertQso({{"CallVerkehrtMit", "DL1ABC"}});
        m_db->exec("UPDATE tblLogbuch SET CallVerkehrtMitSelect = 'ALT'");
        WindowFactory::Unregister("frmDbUpdate");
        RegisterProgramWindows();
        registerDouble("frmMain");
        OtherProcessHold other(m_db->path());
        QVERIFY(other.hold(OtherProcessHold::Exclusive));
        int pauses = 0;
        HoldWait::SetPauseCall([&](std::chrono::milliseconds pause) {
            ++pauses;
            QTest::qSleep(int(pause.count()));
        });
        QList<int> pausesBeforeBox;
        QStringList boxes;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call.text;
            pausesBeforeBox << pauses;
            return int(Vb::OK);
        });
        // Three clicks, each from the dialog's own loop, then "Schließen".
        WhenModal("frmDbUpdate", [&](QWidget *dialog) {
            auto *update = dialog->findChild<QPushButton *>("btnUpdate");
            auto *close = dialog->findChild<QPushButton *>(QString::fromUtf8("btnSchließen"));
            for (int click = 1; click <= 3; ++click)
                QTimer::singleShot(200 * click, update, [update] { update->click(); });
            QTimer::singleShot(800, close, [close] { close->click(); });
        });
        const RunResult result = RunMain();
        QVERIFY(result.ended);
        QCOMPARE(boxes.size(), 3);
        for (const QString &box : boxes)
            QVERIFY2(box.startsWith("3218, ") && box.contains("anderen Programm"),
                     qPrintable(box));
        // Each click waited for the logbook before its box.
        QVERIFY(pausesBeforeBox[0] > 0);
        QVERIFY(pausesBeforeBox[1] > pausesBeforeBox[0]);
        QVERIFY(pausesBeforeBox[2] > pausesBeforeBox[1]);
        other.release();
        QCOMPARE(m_db->scalar("SELECT CallVerkehrtMitSelect FROM tblLogbuch").toString(),
                 QString("ALT"));
    }

    void secondInstanceIsRefused()
    {
        QLockFile other(InstanceLockPath());
        QVERIFY(other.tryLock(0));
        SaveSetting("Parameter", "Vorlage", "Contest");
        SaveSetting("Parameter", "StartCopyright", "Yes");
        registerDouble("frmCopyright");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const RunResult result = RunMain();
        QVERIFY(result.ended);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text,
                 QString("Murvex kann nicht mehrfach ausgeführt werden !!!"));
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        // Steps 1 to 6 ran first, their writes included; nothing after the test did.
        QCOMPARE(GetSetting("Parameter", "Vorlage", "<absent>"), QString(""));
        QCOMPARE(DialogMode, QString("Backup"));
        QCOMPARE(m_windows, QStringList{});
    }

    // A folder where the lock belongs is no second instance: the box names the place, and
    // the run ends before anything else.
    void lockPlaceThatIsNoFileIsNamed()
    {
        const QString lock = InstanceLockPath();
        QVERIFY(QDir().mkpath(lock));
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const RunResult result = RunMain();
        QVERIFY(QDir().rmdir(lock));
        QVERIFY(result.ended);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text,
                 "An der Stelle der Sperrdatei \"" + lock + "\" steht ein Ordner. Murvex kann so "
                 "nicht prüfen, ob es schon läuft. Entfernen Sie den Eintrag und starten Sie "
                 "Murvex erneut.");
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(m_windows, QStringList{});
    }

    // A lock that cannot be made (here its folder is a file; a full disk or a missing
    // permission alike) is no licence to run unlocked: the box names the lock, and the run
    // ends as a refused second start does.
    void lockThatCannotBeMadeEndsTheRun()
    {
        const QString formerLock = InstanceLockPath();
        const QString folder = AppPath() + "keinOrdner";
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SetInstanceLockPath(folder + "/Murvex.lock");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const RunResult result = RunMain();
        SetInstanceLockPath(formerLock);
        QFile::remove(folder);
        QVERIFY(result.ended);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text,
                 "Die Sperrdatei \"" + folder + "/Murvex.lock\" kann nicht angelegt werden (die "
                 "Datei kann nicht angelegt oder geschrieben werden, etwa weil der Datenträger "
                 "voll ist). Murvex kann so nicht prüfen, ob es schon läuft. Beheben Sie die "
                 "Ursache und starten Sie Murvex erneut.");
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(m_windows, QStringList{});
    }

    void splashWindowComesFirstWhenAskedFor_data()
    {
        QTest::addColumn<QString>("startCopyright");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("on") << "Yes" << true << "" << QStringList{"frmCopyright", "frmMain"};
        QTest::newRow("on, before a switch")
            << "Yes" << true << "-o" << QStringList{"frmCopyright", "frmOption"};
        QTest::newRow("off") << "No" << true << "" << QStringList{"frmMain"};
        QTest::newRow("not built yet") << "Yes" << false << "" << QStringList{"frmMain"};
    }
    void splashWindowComesFirstWhenAskedFor()
    {
        QFETCH(QString, startCopyright);
        QFETCH(bool, registered);
        QFETCH(QString, arguments);
        QFETCH(QStringList, windows);
        SaveSetting("Parameter", "StartCopyright", startCopyright);
        if (registered)
            registerDouble("frmCopyright");
        SetArgumentTextOverride(arguments);
        RunMain();
        QCOMPARE(m_windows, windows);
        if (windows.first() == "frmCopyright")
            QVERIFY(m_made.first() && m_made.first()->isVisible());
    }

    // Step 11 with the real update dialog.
    void versionCheck_data()
    {
        QTest::addColumn<QString>("lastVersion");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("dialogShown");
        QTest::addColumn<bool>("mainWindow");
        QTest::newRow("current") << "2.07" << false << false << true;
        QTest::newRow("older, updated") << "2.05" << true << true << true;
        QTest::newRow("older, cancelled") << "2.05" << false << true << false;
        QTest::newRow("newer, cancelled") << "2.10" << false << true << false;
        QTest::newRow("first start, updated") << "" << true << true << true;
        QTest::newRow("first start, cancelled") << "" << false << true << false;
    }
    void versionCheck()
    {
        QFETCH(QString, lastVersion);
        QFETCH(bool, confirm);
        QFETCH(bool, dialogShown);
        QFETCH(bool, mainWindow);
        WindowFactory::Unregister("frmDbUpdate");
        RegisterProgramWindows();
        registerDouble("frmMain");
        if (lastVersion.isEmpty()) {
            // An empty store: step 2 writes "StartCopyright", so the version reads as 2.03.
            SettingsFixture::Clear();
            useLogbook();
        } else {
            SaveSetting("Parameter", "LastVersion", lastVersion);
        }
        bool shown = false;
        WhenModal("frmDbUpdate", [&](QWidget *dialog) {
            shown = true;
            if (confirm)
                dialog->findChild<QPushButton *>("btnUpdate")->click();
            dialog->findChild<QPushButton *>(QString::fromUtf8("btnSchließen"))->click();
        });
        const RunResult result = RunMain();
        QCOMPARE(shown, dialogShown);
        QCOMPARE(result.ended, !mainWindow);
        QCOMPARE(m_windows.contains("frmMain"), mainWindow);
        if (lastVersion.isEmpty())
            QCOMPARE(GetSetting("Parameter", "StartCopyright"), QString("Yes"));
        if (dialogShown)
            QCOMPARE(Settings().LastVersion(), QString(confirm ? "2.07" : lastVersion.isEmpty() ? "2.03" : lastVersion));
    }

    void missingWindowsEndTheRunWithAMessage_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("missing");
        QTest::newRow("main window") << "" << "frmMain";
        QTest::newRow("options dialog") << "-o" << "frmOption";
    }
    void missingWindowsEndTheRunWithAMessage()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, missing);
        WindowFactory::Unregister(missing);
        SetArgumentTextOverride(arguments);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const RunResult result = RunMain();
        QVERIFY(result.ended);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(responder.boxes().size(), 1);
        QVERIFY2(responder.boxes()[0].text.contains("(" + missing + ")"),
                 qPrintable(responder.boxes()[0].text));
        QVERIFY(responder.boxes()[0].text.contains("noch nicht"));
        QCOMPARE(m_windows, QStringList{});
    }

    void errorReachingMainIsReportedAndStopsStartUp()
    {
        WindowFactory::Register("frmMain", [](QWidget *) -> QWidget * {
            throw MurvexError(3024, "Datei 'x' nicht gefunden.");
        });
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const RunResult result = RunMain();
        QVERIFY(!result.ended);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text, ErrorBoxStart(DbError::FileNotFound) + "Datei 'x' nicht gefunden.");
        QCOMPARE(responder.boxes()[0].title, QString("modMain - Main"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
    }

    // The secured set-up after a normal start: what opens the marked and unmarked files.
    void securedSetUp_data()
    {
        QTest::addColumn<QString>("multiUser");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("securedOpens");
        QTest::newRow("signed on") << "Yes" << "Admin" << true;
        QTest::newRow("account in other case") << "Yes" << "admin" << true;
        QTest::newRow("MultiUser No") << "No" << "Admin" << false;
        QTest::newRow("MultiUser yes in lower case") << "yes" << "Admin" << false;
    }
    void securedSetUp()
    {
        QFETCH(QString, multiUser);
        QFETCH(QString, account);
        QFETCH(bool, securedOpens);
        const QString workgroup = makeWorkgroup();
        signOnSettings(workgroup, account, "geheim");
        SaveSetting(kJet, "MultiUser", multiUser);
        FixtureDb secured(FixtureDb::SchemaOnly, "Gesichert.mdb");
        Workgroup::SetSecured(secured.path(), true);

        QVERIFY(!RunMain().ended);
        QCOMPARE(m_windows, QStringList{"frmMain"});
        if (multiUser == "Yes") {
            QCOMPARE(DBEngine::SystemDB(), workgroup);
            QCOMPARE(DBEngine::DefaultUser(), account);
            QCOMPARE(DBEngine::DefaultPassword(), QString("geheim"));
        }
        // A file that is not marked opens in every case.
        QCOMPARE(opensWithError(m_db->path()), 0);
        // The marked one opens after a verified sign-on only, every time.
        for (int attempt = 0; attempt < 2; ++attempt)
            QCOMPARE(opensWithError(secured.path()), securedOpens ? 0 : DbError::InvalidAccount);
    }

    // A stored password that no longer matches: one box, then the sign-on dialog with the
    // account filled in. Without a credential store nothing is stored, and the dialog comes
    // first. The confirmed sign-on opens the logbook and is kept at once: the password in the
    // credential store (where there is one), the account in the settings.
    void confirmedPasswordIsKeptAtOnce_data()
    {
        QTest::addColumn<bool>("store");
        QTest::newRow("stale password in the credential store") << true;
        QTest::newRow("no credential store") << false;
    }
    void confirmedPasswordIsKeptAtOnce()
    {
        QFETCH(bool, store);
        RegisterProgramWindows();
        registerDouble("frmMain");
        signOnSettings(makeWorkgroup(), "Admin", store ? "alt" : "");
        m_credentials->present = store;
        Workgroup::SetSecured(m_db->path(), true);
        int asked = 0;
        WhenModal("frmAccount", [&](QWidget *dialog) {
            ++asked;
            QCOMPARE(dialog->findChild<QLineEdit *>("lblAccount")->text(), QString("Admin"));
            dialog->findChild<QLineEdit *>("lblAccount")->setText("ADMIN");
            dialog->findChild<QLineEdit *>("lblPasswort")->setText("geheim");
            dialog->findChild<QPushButton *>("SF_OK")->click();
        });
        ScriptedResponder responder;
        if (store)
            responder.queue(Vb::OK);
        QVERIFY(!RunMain().ended);
        QCOMPARE(asked, 1);
        QCOMPARE(responder.boxes().size(), store ? 1 : 0);
        if (store) {
            QCOMPARE(responder.boxes()[0].text, QString("3029, Kein gültiges Konto bzw. Kennwort."));
            QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        }
        QCOMPARE(opensWithError(m_db->path()), 0);
        QCOMPARE(UnscrambleText(Settings().Password()), QString("geheim"));
        // Kept before any save of the options; the password never in the settings file.
        const QString id = InMemoryCredentialStore::PasswordId();
        QCOMPARE(m_credentials->secrets.value(id, "<none>"),
                 store ? ScrambleText("geheim") : QString("<none>"));
        QCOMPARE(UnscrambleText(GetSetting(kJet, "Account")), QString("ADMIN"));
        QCOMPARE(GetSetting(kJet, "Password", "<absent>"), QString(""));
        // A save of the options in this run keeps quiet about it.
        QVERIFY(Settings().SaveOptionen());
        QCOMPARE(responder.boxes().size(), store ? 1 : 0);
    }

    // The last refusal (the third, or Abbrechen) ends the run with one message that says how
    // to get in; the real main window never opens and nothing is written to the logbook.
    void lastRefusalEndsTheRun_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("typed"); // one entry per dialog; empty: Abbrechen
        QTest::addColumn<int>("refusalBoxes");  // "3029, ..." boxes before the last message
        QTest::addColumn<QString>("reason");
        QTest::newRow("three refusals") << "falsch" << QStringList{"auch falsch", "noch falscher"}
                                        << 2 << "abgelehnt: Kein gültiges Konto bzw. Kennwort.";
        QTest::newRow("Abbrechen after a refusal")
            << "falsch" << QStringList{QString()} << 1 << "abgebrochen.";
        QTest::newRow("Abbrechen of the first question")
            << "" << QStringList{QString()} << 0 << "abgebrochen.";
    }
    void lastRefusalEndsTheRun()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, typed);
        QFETCH(int, refusalBoxes);
        QFETCH(QString, reason);
        RegisterProgramWindows();
        useLogbook(FixtureDb::WithSeed);
        signOnSettings(makeWorkgroup(), "Admin", stored);
        Workgroup::SetSecured(m_db->path(), true);
        const QByteArray before = FileBytes(m_db->path());
        int asked = 0;
        std::function<void(QWidget *)> answer = [&](QWidget *dialog) {
            const QString password = typed.value(asked++);
            if (password.isEmpty()) {
                dialog->findChild<QPushButton *>("SF_Abbrechen")->click();
                return;
            }
            dialog->findChild<QLineEdit *>("lblPasswort")->setText(password);
            dialog->findChild<QPushButton *>("SF_OK")->click();
            if (asked < typed.size())
                WhenModal("frmAccount", answer);
        };
        WhenModal("frmAccount", answer);
        ScriptedResponder responder;
        for (int i = 0; i <= refusalBoxes; ++i)
            responder.queue(Vb::OK);
        const RunResult result = RunMain();
        QVERIFY(result.ended);
        QCOMPARE(asked, typed.size());
        QCOMPARE(responder.boxes().size(), refusalBoxes + 1);
        for (int i = 0; i < refusalBoxes; ++i)
            QCOMPARE(responder.boxes()[i].text, QString("3029, Kein gültiges Konto bzw. Kennwort."));
        const MsgBoxCall last = responder.boxes().last();
        QVERIFY2(last.text.startsWith("Die Anmeldung wurde " + reason), qPrintable(last.text));
        QVERIFY(last.text.contains("Das Logbuch wurde nicht geöffnet."));
        QVERIFY(last.text.contains("\"murvex -o\""));
        QCOMPARE(last.icon(), int(Vb::Critical));
        QCOMPARE(last.title, QString("Murvex"));
        QVERIFY(!frmMain::Instance());
        QCOMPARE(FileBytes(m_db->path()), before);
    }

    // A workgroup file that is missing, unreadable or none: one message that names it,
    // before any password is asked for; the run ends without the real main window.
    void workgroupFileFaultEndsTheRunWithOneMessage_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("password");
        QTest::newRow("missing") << "Fehlt.mdw" << int(DbError::FileNotFound) << "geheim";
        QTest::newRow("missing, no stored password") << "Fehlt.mdw" << int(DbError::FileNotFound) << "";
        QTest::newRow("a folder") << "Ordner.mdw" << int(DbError::InvalidPath) << "geheim";
        QTest::newRow("no workgroup file") << "Kaputt.mdw" << int(DbError::UnrecognizedFormat) << "";
    }
    void workgroupFileFaultEndsTheRunWithOneMessage()
    {
        QFETCH(QString, fileName);
        QFETCH(int, number);
        QFETCH(QString, password);
        RegisterProgramWindows();
        useLogbook(FixtureDb::WithSeed);
        const QString workgroup = m_db->folder() + fileName;
        if (number == DbError::InvalidPath)
            QVERIFY(QDir().mkpath(workgroup));
        if (number == DbError::UnrecognizedFormat) {
            QFile file(workgroup);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        signOnSettings(workgroup, "Admin", password);
        Workgroup::SetSecured(m_db->path(), true);
        const QByteArray before = FileBytes(m_db->path());
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const RunResult result = RunMain();
        QVERIFY(result.ended);
        QCOMPARE(responder.boxes().size(), 1);
        const MsgBoxCall box = responder.boxes().first();
        QVERIFY2(box.text.startsWith(ErrorBoxStart(number)), qPrintable(box.text));
        QVERIFY(box.text.contains(fileName));
        QVERIFY(box.text.contains("\"murvex -o\""));
        QCOMPARE(box.icon(), int(Vb::Critical));
        QVERIFY(!frmMain::Instance());
        QCOMPARE(FileBytes(m_db->path()), before);
    }

    // No password could be read: the sign-on data is asked for before the sign-on.
    void missingPasswordIsAskedFor()
    {
        signOnSettings(makeWorkgroup(), "Admin", QString());
        Workgroup::SetSecured(m_db->path(), true);
        bool asked = false;
        WhenModal("frmAccount", [&](QWidget *dialog) {
            asked = true;
            QCOMPARE(dialog->findChild<QLineEdit *>("lblAccount")->text(), QString("Admin"));
            dialog->findChild<QLineEdit *>("lblPasswort")->setText("geheim");
            dialog->findChild<QPushButton *>("SF_OK")->click();
        });
        QVERIFY(!RunMain().ended);
        QVERIFY(asked);
        QCOMPARE(m_windows, QStringList{"frmMain"});
        QCOMPARE(DBEngine::DefaultPassword(), QString("geheim"));
        QCOMPARE(opensWithError(m_db->path()), 0);
        QCOMPARE(GetSetting(kJet, "Password", "<absent>"), QString(""));
    }

    // Help works in the first window a start shows, before the main window: F1 there opens
    // the window's topic in the help window, with no box about a help file.
    void helpWorksInTheFirstWindow_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("secured");
        QTest::addColumn<QString>("lastVersion");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("topic");
        QTest::addColumn<int>("boxes");
        QTest::newRow("sign-on") << "" << true << "2.07" << "frmAccount" << 50 << 1;
        QTest::newRow("-o") << "-o" << false << "2.07" << "frmOption" << 50 << 0;
        QTest::newRow("-r") << "-r" << false << "2.07" << "frmCompressRepair" << 280 << 0;
        QTest::newRow("-u") << "-u" << false << "2.07" << "frmDbUpdate" << 180 << 0;
        QTest::newRow("update at start") << "" << false << "2.03" << "frmDbUpdate" << 180 << 0;
    }
    void helpWorksInTheFirstWindow()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, secured);
        QFETCH(QString, lastVersion);
        QFETCH(QString, window);
        QFETCH(int, topic);
        QFETCH(int, boxes);
        const QString helpFolder = AppPath() + "Murvex-Hilfe/";
        QDir().mkpath(helpFolder);
        const QDir shipped(QStringLiteral(MURVEX_SOURCE_DIR "/data/help"));
        for (const QString &page : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(page), helpFolder + page);
        RegisterProgramWindows();
        SetArgumentTextOverride(arguments);
        SaveSetting("Parameter", "LastVersion", lastVersion);
        if (secured)
            signOnSettings(makeWorkgroup(), "Admin", QString());
        ScriptedResponder responder;
        for (int i = 0; i < boxes; ++i)
            responder.queue(Vb::OK);
        QString shown;
        WhenModal(window, [&](QWidget *dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTest::keyClick(dialog, Qt::Key_F1);
            if (QTextBrowser *help = HelpWindow(); help && help->isVisible())
                shown = help->source().fileName();
            QuitHelp();
            dialog->close();
        });
        RunMain();
        QTRY_VERIFY(!HelpWindow());
        QDir(helpFolder).removeRecursively();
        QCOMPARE(shown, QString("topic-%1.html").arg(topic));
        QCOMPARE(responder.boxes().size(), boxes);
    }

    void storedPasswordNeedsNoQuestion()
    {
        signOnSettings(makeWorkgroup(), "Admin", "geheim");
        Workgroup::SetSecured(m_db->path(), true);
        QVERIFY(!RunMain().ended);
        QCOMPARE(opensWithError(m_db->path()), 0);
    }

    // The password is checked once per start: the first open of the secured logbook uses the
    // result of the start's check (a change of the workgroup file meanwhile is not seen).
    void signOnIsCheckedOncePerStart()
    {
        const QString workgroup = makeWorkgroup();
        signOnSettings(workgroup, "Admin", "geheim");
        Workgroup::SetSecured(m_db->path(), true);
        QVERIFY(!RunMain().ended);
        Workgroup::RemoveAccount(workgroup, "Admin");
        QCOMPARE(opensWithError(m_db->path()), 0);
    }
};
MURVEX_TEST(tst_modMain)
#include "tst_modMain.moc"
