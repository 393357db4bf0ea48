#include "FixtureDb.h"
#include "ModalWatch.h"
#include "SettingsFixture.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "app/RegisterWindows.h"
#include "app/modMain.h"
#include "mainwindow/frmMain.h"
#include "platform/AppPath.h"
#include "platform/CredentialStore.h"
#include "platform/EndProgram.h"
#include "platform/Errors.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "platform/db/Workgroup.h"
#include "startup/modScramble.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

// A start and the options dialog run in a second process whose credential store is a
// stand-in: it tells the first process each time it is asked, and then waits for ever, as a
// locked keyring waits for its unlock prompt, or refuses, as a keyring whose prompt was
// cancelled does. The first process reads what the second one told and the settings file it
// left behind.
namespace {

const char *const kTaskVariable = "MURVEX_STANDIN_TASK";
const char *const kFolderVariable = "MURVEX_STANDIN_FOLDER";
const QString kTold = QStringLiteral("told: ");
const QString kJet = QStringLiteral("Engines\\Jet");

// One line for the first process.
void Tell(const QString &line)
{
    std::fputs((kTold + line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Tells each call; then waits for ever where it blocks. Otherwise it holds nothing and
// refuses every change.
class StandInStore : public CredentialBackend {
public:
    explicit StandInStore(bool blocks) : m_blocks(blocks) {}
    bool available() override
    {
        Tell(QStringLiteral("store asked: available"));
        return true;
    }
    std::optional<QString> read(const QString &, const QString &) override
    {
        Asked(QStringLiteral("read"));
        return std::nullopt;
    }
    void write(const QString &, const QString &, const QString &) override
    {
        Asked(QStringLiteral("write"));
        Refuse();
    }
    void remove(const QString &, const QString &) override
    {
        Asked(QStringLiteral("remove"));
        Refuse();
    }

private:
    void Asked(const QString &what)
    {
        Tell(QStringLiteral("store asked: ") + what);
        if (m_blocks) {
            QEventLoop never;
            never.exec();
        }
    }
    [[noreturn]] static void Refuse()
    {
        throw MurvexError(3901, QStringLiteral("Der Schlüsselbund des Systems meldet beim "
                                               "Speichern einen Fehler: Der Zugriff wurde "
                                               "abgelehnt."));
    }
    bool m_blocks;
};

// Acts on the modal window `name` once it is up; the watch goes with the application.
void WhenModal(const QString &name, std::function<void(QWidget *)> action)
{
    WatchForModal(name, std::move(action))->setParent(qApp);
}

template <typename T> T *Control(QWidget *window, const char *name)
{
    T *control = window->findChild<T *>(QString::fromLatin1(name));
    if (!control)
        Tell(QStringLiteral("no control ") + QString::fromLatin1(name));
    return control;
}

// "murvex -o": the multi-user switch on, a password typed into "Anmelde-Daten", Ok, and
// then "Abbrechen".
void DriveOptionsDialog()
{
    WhenModal(QStringLiteral("frmOption"), [](QWidget *options) {
        Control<QCheckBox>(options, "chkMultiuser")->click();
        WhenModal(QStringLiteral("frmAccount"), [](QWidget *account) {
            Control<QLineEdit>(account, "lblPasswort")->setText(QStringLiteral("geheim"));
            Control<QPushButton>(account, "SF_OK")->click();
        });
        Control<QPushButton>(options, "btnAccount")->click();
        Control<QPushButton>(options, "btnOk")->click();
        Tell(options->isVisible() ? QStringLiteral("dialog open") : QStringLiteral("dialog closed"));
        Control<QPushButton>(options, "btnAbbrechen")->click();
    });
}

// The sign-on dialog at the start: the account's password typed, Ok.
void TypePasswordAtTheSignOn()
{
    WhenModal(QStringLiteral("frmAccount"), [](QWidget *account) {
        Control<QLineEdit>(account, "lblPasswort")->setText(QStringLiteral("geheim"));
        Control<QPushButton>(account, "SF_OK")->click();
    });
}

// The options of the main window, opened twice: Ok without a change, then Ok with the grid
// switch ticked. Each time the first process is told where the dialog begins and whether Ok
// closed it; a dialog left open is cancelled.
void OkInTheOptionsTwice()
{
    for (const bool change : {false, true}) {
        WhenModal(QStringLiteral("frmOption"), [change](QWidget *options) {
            Tell(QStringLiteral("options shown"));
            if (change)
                Control<QCheckBox>(options, "chkGridInLists")->setChecked(true);
            Control<QPushButton>(options, "btnOk")->click();
            Tell(options->isVisible() ? QStringLiteral("dialog open")
                                      : QStringLiteral("dialog closed"));
            if (options->isVisible())
                Control<QPushButton>(options, "btnAbbrechen")->click();
        });
        frmMain::Instance()->MenuItem(QStringLiteral("mnu_Option"))->trigger();
    }
}

// The second process: the program's start (or "murvex -o") on the first process's settings
// file and program folder, with the stand-in store; boxes are told and answered with Ok.
void RunAsSecondProcess(const QString &task, const QString &folder)
{
    SetSettingsFilePath(folder + "/Murvex.ini");
    SetAppPathOverride(folder + "/app/");
    TestEnvironment::ResetProgramState();
    SetCredentialBackend(std::make_unique<StandInStore>(task == QLatin1String("start")));
    SetMsgBoxHandler([](const MsgBoxCall &call) {
        Tell("box: [" + call.title + "] " + QString(call.text).replace("\r\n", " / "));
        return int(Vb::OK);
    });
    RegisterProgramWindows();
    SetArgumentTextOverride(task == QLatin1String("options") ? QStringLiteral("-o") : QString());
    if (task == QLatin1String("options"))
        DriveOptionsDialog();
    if (task == QLatin1String("sign-on, options"))
        TypePasswordAtTheSignOn();
    try {
        Main();
    } catch (const ProgramEnded &) {
        Tell(QStringLiteral("ended"));
    }
    if (task == QLatin1String("sign-on, options") && frmMain::Instance())
        OkInTheOptionsTwice();
    if (QPointer<QWidget> main = frmMain::Instance(); main && main->isVisible()) {
        Tell(QStringLiteral("main window shown"));
        delete main.data();
    }
    SetArgumentTextOverride(std::nullopt);
}

// The second process as the first one sees it.
class SecondProcess {
public:
    SecondProcess(const QString &task, const QString &folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kTaskVariable, task);
        environment.insert(kFolderVariable, folder);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {"-class", "tst_KeyringStart", "secondProcess"});
    }
    ~SecondProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Waits until the process has told `line`, or has ended; true when it was told.
    bool waitForLine(const QString &line, int milliseconds)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!told().contains(line) && m_process.state() != QProcess::NotRunning
               && !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        return told().contains(line);
    }
    // Waits for the end of the process; true when it ended by itself in time, with success.
    bool finish(int milliseconds)
    {
        const bool ended = m_process.waitForFinished(milliseconds);
        told();
        return ended && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }
    // Every line the process told so far.
    QStringList told()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        QStringList lines;
        for (const QString &line : m_output.split('\n'))
            if (line.startsWith(kTold))
                lines << line.mid(kTold.size());
        return lines;
    }

private:
    QProcess m_process;
    QString m_output;
};

constexpr int kStartTime = 60000;

} // namespace

class tst_KeyringStart : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FixtureDb> m_db;
    QString m_ownSettings;

    QString folder() const { return m_folder->path(); }
    QString settingsFile() const { return folder() + "/Murvex.ini"; }

    // The second process's settings: a current logbook on the starter data, no splash
    // window and no tip; `change` adds to them.
    void writeSettings(const std::function<void()> &change)
    {
        SetSettingsFilePath(settingsFile());
        SaveSetting("Parameter", "PathDB", m_db->path());
        SaveSetting("Parameter", "LastVersion", "2.07");
        SaveSetting("Parameter", "StartCopyright", "No");
        SaveSetting("Parameter", "TipOfTheDay", "No");
        change();
        SetSettingsFilePath(m_ownSettings);
    }

    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QDir().mkpath(folder() + "/app");
        m_db = std::make_unique<FixtureDb>(FixtureDb::WithSeed);
        m_ownSettings = SettingsFilePath();
    }
    void cleanup()
    {
        m_db.reset();
        m_folder.reset();
    }

    // A start without the secured set-up shows the main window without ever asking the
    // credential store, which would keep it waiting.
    void startWithoutSecuredSetUpNeverAsksTheStore_data()
    {
        QTest::addColumn<QString>("multiUser");
        QTest::newRow("switch off") << "No";
        QTest::newRow("switch not stored") << "";
        QTest::newRow("switch off, account stored") << "No, account";
    }
    void startWithoutSecuredSetUpNeverAsksTheStore()
    {
        QFETCH(QString, multiUser);
        writeSettings([&] {
            if (multiUser.startsWith("No"))
                SaveSetting(kJet, "MultiUser", "No");
            if (multiUser.endsWith("account"))
                SaveSetting(kJet, "Account", ScrambleText("Admin"));
        });
        SecondProcess start("start", folder());
        QVERIFY2(start.finish(kStartTime), qPrintable(start.told().join(" | ")));
        QCOMPARE(start.told(), QStringList{"main window shown"});
    }

    // With the secured set-up the store is asked at the sign-on, and the start waits for it
    // there: the stand-in does keep a start waiting.
    void securedStartAsksTheStoreAtTheSignOn()
    {
        const QString workgroup = folder() + "/System.mdw";
        Workgroup::CreateWorkgroup(workgroup);
        Workgroup::AddAccount(workgroup, "Admin", "geheim");
        writeSettings([&] {
            SaveSetting(kJet, "MultiUser", "Yes");
            SaveSetting(kJet, "SystemDB", workgroup);
        });
        SecondProcess start("start", folder());
        QVERIFY2(start.waitForLine("store asked: read", kStartTime),
                 qPrintable(start.told().join(" | ")));
        QTest::qWait(300);
        QVERIFY(!start.told().contains("main window shown"));
    }

    // "murvex -o" with a store that refuses the typed password: the box says that nothing
    // was saved, the dialog stays open, and after "Abbrechen" the settings file is as it was.
    void refusedPasswordLeavesTheSettingsFileAsItWas()
    {
        // A template to keep: the start itself has nothing to save then.
        writeSettings([] {
            SaveSetting(kJet, "MultiUser", "No");
            SaveSetting("Parameter", "SaveVorlage", "Yes");
        });
        const QByteArray before = FileBytes(settingsFile());
        SecondProcess options("options", folder());
        QVERIFY2(options.finish(kStartTime), qPrintable(options.told().join(" | ")));
        const QStringList told = options.told();
        const QString refused =
            "box: [clsOptionen - SaveOptionen] 3901, Der Schlüsselbund des Systems meldet beim "
            "Speichern einen Fehler: Der Zugriff wurde abgelehnt. /  / Die Einstellungen "
            "wurden nicht gespeichert.";
        QVERIFY2(told.contains(refused), qPrintable(told.join(" | ")));
        QVERIFY(told.contains("store asked: write"));
        QVERIFY(told.contains("dialog open"));
        QVERIFY(told.contains("ended"));
        QCOMPARE(FileBytes(settingsFile()), before);
    }

    // The store refuses the password typed at the sign-on (its owner cancels the unlock
    // prompt): the box says that the sign-on goes on, and it does. The options' Ok does not
    // ask the store again for that password: without a change the dialog closes, with one
    // the settings file takes it; the store is never asked after the sign-on.
    void storeRefusedAtTheSignOnIsNotAskedAgainByTheOptions()
    {
        const QString workgroup = folder() + "/System.mdw";
        Workgroup::CreateWorkgroup(workgroup);
        Workgroup::AddAccount(workgroup, "Admin", "geheim");
        writeSettings([&] {
            SaveSetting(kJet, "MultiUser", "Yes");
            SaveSetting(kJet, "SystemDB", workgroup);
            SaveSetting("Parameter", "GridInLists", "No");
        });
        SecondProcess start("sign-on, options", folder());
        QVERIFY2(start.finish(kStartTime), qPrintable(start.told().join(" | ")));
        const QStringList told = start.told();
        const QString refused =
            "box: [clsOptionen - KeepConfirmedSignOn] 3901, Der Schlüsselbund des Systems "
            "meldet beim Speichern einen Fehler: Der Zugriff wurde abgelehnt. /  / Das Kennwort "
            "wurde nicht im Schlüsselbund gespeichert. Die Anmeldung wird fortgesetzt.";
        QVERIFY2(told.contains(refused), qPrintable(told.join(" | ")));
        QVERIFY(told.indexOf(refused) > told.indexOf("store asked: write"));
        const QStringList afterSignOn = told.mid(told.indexOf("options shown"));
        QCOMPARE(afterSignOn,
                 QStringList({"options shown", "dialog closed", "options shown", "dialog closed",
                              "main window shown"}));
        const QByteArray settings = FileBytes(settingsFile());
        QVERIFY2(settings.contains("GridInLists=Yes"), settings.constData());
        QVERIFY(!settings.contains("geheim"));
    }

    // The second process itself; skipped where it is not started as one.
    void secondProcess()
    {
        const QString task = qEnvironmentVariable(kTaskVariable);
        if (task.isEmpty())
            QSKIP("runs only as the second process of the tests above");
        RunAsSecondProcess(task, qEnvironmentVariable(kFolderVariable));
    }
};
MURVEX_TEST(tst_KeyringStart)
#include "tst_KeyringStart.moc"
