#include "FixtureDb.h"
#include "ModalWatch.h"
#include "RecordedKeychain.h"
#include "SettingsFixture.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "app/modMain.h"
#include "app/RegisterWindows.h"
#include "mainwindow/frmMain.h"
#include "platform/db/Workgroup.h"
#include "platform/desktop/CredentialStore.h"
#include "platform/desktop/EndProgram.h"
#include "platform/desktop/KeychainLibrary.h"
#include "platform/files/AppPath.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modScramble.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

// Starts and the options dialog run in a second process whose credential library is a
// stand-in for QtKeychain on a desktop with GNOME's keyring: it keeps its items in a file of
// the first process, so every process sees the same keyring, and it gives exactly the
// answers that QtKeychain gave there (RecordedKeychain.h), with the unlock prompt where one
// came. The second process tells the first one what it is asked and shows; the first process
// reads that and the files the second one left behind.
namespace {

const char *const kTaskVariable = "MURVEX_STANDIN_TASK";
const char *const kFolderVariable = "MURVEX_STANDIN_FOLDER";
const char *const kKeyringVariable = "MURVEX_STANDIN_KEYRING";
const char *const kPasswordVariable = "MURVEX_STANDIN_PASSWORD";
const QString kTold = QStringLiteral("told: ");
const QString kJet = QStringLiteral("Engines\\Jet");
const QString kPasswordKey = QString::fromLatin1(clsOptionen::kCredentialPasswordKey);

// One line for the first process.
void Tell(const QString &line)
{
    std::fputs((kTold + line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The desktop the stand-in plays.
struct Desktop {
    // "secret service", "no session bus" or "bus without the secret service".
    QString bus = QStringLiteral("secret service");
    bool locked = false;
    // What the unlock prompt of a locked keyring meets: "cancel" (its owner cancels it),
    // "no prompter" (none can be shown) or "wait" (it stays open).
    QString prompt = QStringLiteral("cancel");
    // "service|key" -> secret.
    QJsonObject items;

    static Desktop Load(const QString &file)
    {
        QFile in(file);
        const QJsonObject o = in.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(in.readAll()).object()
            : QJsonObject();
        return {o.value("bus").toString(), o.value("locked").toBool(),
                o.value("prompt").toString(), o.value("items").toObject()};
    }
    bool save(const QString &file) const
    {
        QSaveFile out(file);
        const QJsonObject o{{"bus", bus}, {"locked", locked}, {"prompt", prompt},
                            {"items", items}};
        return out.open(QIODevice::WriteOnly)
            && out.write(QJsonDocument(o).toJson()) >= 0 && out.commit();
    }
    static QString Item(const QString &service, const QString &key)
    {
        return service + QLatin1Char('|') + key;
    }
};

using Job = KeychainLibrary::Job;

using namespace RecordedKeychain;

class StandInKeychain : public KeychainLibrary {
public:
    explicit StandInKeychain(QString file) : m_file(std::move(file)) {}

    bool available() override
    {
        return Desktop::Load(m_file).bus == QLatin1String("secret service");
    }
    Reply run(Job job, const QString &service, const QString &key, const QString &secret) override
    {
        const QString name = job == Job::Read ? QStringLiteral("read")
            : job == Job::Write                ? QStringLiteral("write")
                                               : QStringLiteral("remove");
        Tell(QStringLiteral("keyring asked: %1 %2").arg(name, service));
        Desktop desktop = Desktop::Load(m_file);
        if (desktop.bus == QLatin1String("no session bus"))
            return kNoSessionBus;
        if (desktop.bus != QLatin1String("secret service"))
            return kNoSecretService;
        const QString item = Desktop::Item(service, key);
        switch (job) {
        case Job::Read:
            if (!desktop.items.contains(item))
                return kEntryNotFound;
            if (desktop.locked) {
                Prompt(desktop);
                return kEntryNotFound;
            }
            return {QKeychain::NoError, {}, desktop.items.value(item).toString()};
        case Job::Write:
            if (desktop.locked) {
                Prompt(desktop);
                return kLockedCollection;
            }
            desktop.items.insert(item, secret);
            break;
        case Job::Delete:
            if (desktop.locked)
                return kDone;
            desktop.items.remove(item);
            break;
        }
        if (!desktop.save(m_file))
            Tell(QStringLiteral("keyring file not written"));
        return kDone;
    }
    bool heldLocked(const QString &service, const QString &key) override
    {
        const Desktop desktop = Desktop::Load(m_file);
        return desktop.bus == QLatin1String("secret service") && desktop.locked
            && desktop.items.contains(Desktop::Item(service, key));
    }

private:
    // The unlock prompt, where one can be shown: its owner cancels it, or it stays open.
    static void Prompt(const Desktop &desktop)
    {
        if (desktop.prompt == QLatin1String("no prompter"))
            return;
        Tell(QStringLiteral("unlock prompt"));
        if (desktop.prompt == QLatin1String("wait")) {
            QEventLoop never;
            never.exec();
        }
    }
    QString m_file;
};

// Acts on the modal window `name` once it is up; the watch goes with the application.
QPointer<QTimer> WhenModal(const QString &name, std::function<void(QWidget *)> action)
{
    QTimer *watch = WatchForModal(name, std::move(action));
    watch->setParent(qApp);
    return watch;
}

template <typename T> T *Control(QWidget *window, const char *name)
{
    T *control = window->findChild<T *>(QString::fromLatin1(name));
    if (!control)
        Tell(QStringLiteral("no control ") + QString::fromLatin1(name));
    return control;
}

QString Password() { return qEnvironmentVariable(kPasswordVariable); }

// "murvex -o": the multi-user switch on, a password typed into "Anmelde-Daten", Ok, and
// then "Abbrechen".
void DriveOptionsDialog()
{
    WhenModal(QStringLiteral("frmOption"), [](QWidget *options) {
        Control<QCheckBox>(options, "chkMultiuser")->click();
        WhenModal(QStringLiteral("frmAccount"), [](QWidget *account) {
            Control<QLineEdit>(account, "lblPasswort")->setText(Password());
            Control<QPushButton>(account, "SF_OK")->click();
        });
        Control<QPushButton>(options, "btnAccount")->click();
        Control<QPushButton>(options, "btnOk")->click();
        Tell(options->isVisible() ? QStringLiteral("dialog open") : QStringLiteral("dialog closed"));
        Control<QPushButton>(options, "btnAbbrechen")->click();
    });
}

// The sign-on dialog at the start, where it comes: it tells whether a password was filled
// in; the installation's password is typed, Ok.
QPointer<QTimer> TypePasswordAtTheSignOn()
{
    return WhenModal(QStringLiteral("frmAccount"), [](QWidget *account) {
        QLineEdit *password = Control<QLineEdit>(account, "lblPasswort");
        Tell(password->text().isEmpty() ? QStringLiteral("sign-on dialog")
                                        : QStringLiteral("sign-on dialog with a password"));
        password->setText(Password());
        Control<QPushButton>(account, "SF_OK")->click();
    });
}

// The options of the main window, opened four times: Ok without a change, Ok with the grid
// switch ticked, "Abbrechen", and "..." to see the sign-on data ("Anmelde-Daten" and the
// options then left with "Abbrechen"). Each time the first process is told how the dialog
// ends.
void UseTheOptions()
{
    enum Step { Ok, OkWithChange, Cancel, SignOnData };
    for (const Step step : {Ok, OkWithChange, Cancel, SignOnData}) {
        WhenModal(QStringLiteral("frmOption"), [step](QWidget *options) {
            Tell(QStringLiteral("options shown"));
            if (step == OkWithChange)
                Control<QCheckBox>(options, "chkGridInLists")->setChecked(true);
            if (step == SignOnData) {
                WhenModal(QStringLiteral("frmAccount"), [](QWidget *account) {
                    const QString shown = Control<QLineEdit>(account, "lblPasswort")->text();
                    Tell(shown.isEmpty()          ? QStringLiteral("sign-on data: no password")
                             : shown == Password() ? QStringLiteral("sign-on data: the password")
                                                   : QStringLiteral("sign-on data: another one"));
                    Control<QPushButton>(account, "SF_Abbrechen")->click();
                });
                Control<QPushButton>(options, "btnAccount")->click();
            }
            if (step == Ok || step == OkWithChange)
                Control<QPushButton>(options, "btnOk")->click();
            if (options->isVisible()) {
                Control<QPushButton>(options, "btnAbbrechen")->click();
                Tell(QStringLiteral("dialog cancelled"));
            } else {
                Tell(QStringLiteral("dialog closed"));
            }
        });
        frmMain::Instance()->MenuItem(QStringLiteral("mnu_Option"))->trigger();
    }
}

// An installation's first start after the update is set up already: its settings file (at
// its own place) names its logbook, with the secured set-up on. The installation's own
// workgroup file is the default one in its program folder.
void SetUpInstallation(const QString &programFolder)
{
    if (!GetSetting("Parameter", "PathDB").isEmpty())
        return;
    SaveSetting("Parameter", "PathDB", programFolder + "Murvex.mdb");
    SaveSetting("Parameter", "LastVersion", "2.07");
    SaveSetting("Parameter", "StartCopyright", "No");
    SaveSetting("Parameter", "TipOfTheDay", "No");
    SaveSetting(kJet, "MultiUser", "Yes");
}

// The second process: the program's start (or "murvex -o") with the stand-in keyring; boxes
// are told and answered with Ok. "installation" starts the program of the folder named, with
// the settings file of that installation; the other tasks use the first process's settings
// file and program folder.
void RunAsSecondProcess(const QString &task, const QString &folder)
{
    const bool installation = task == QLatin1String("installation");
    SetSettingsFilePath(installation ? QString() : folder + "/Murvex.ini");
    SetAppPathOverride(installation ? folder : folder + "/app/");
    TestEnvironment::ResetProgramState();
    if (installation) {
        Tell(QStringLiteral("settings: ") + SettingsFilePath());
        SetUpInstallation(AppPath());
    }
    SetCredentialBackend(nullptr);
    SetKeychainLibrary(std::make_unique<StandInKeychain>(qEnvironmentVariable(kKeyringVariable)));
    SetMsgBoxHandler([](const MsgBoxCall &call) {
        Tell("box: [" + call.title + "] " + QString(call.text).replace("\r\n", " / "));
        return int(Vb::OK);
    });
    RegisterProgramWindows();
    SetArgumentTextOverride(task == QLatin1String("options") ? QStringLiteral("-o") : QString());
    if (task == QLatin1String("options"))
        DriveOptionsDialog();
    QPointer<QTimer> signOn;
    if (task == QLatin1String("sign-on, options") || installation)
        signOn = TypePasswordAtTheSignOn();
    try {
        Main();
    } catch (const ProgramEnded &) {
        Tell(QStringLiteral("ended"));
    }
    delete signOn.data();
    if (task == QLatin1String("sign-on, options") && frmMain::Instance())
        UseTheOptions();
    if (QPointer<QWidget> main = frmMain::Instance(); main && main->isVisible()) {
        Tell(QStringLiteral("main window shown"));
        delete main.data();
    }
    SetArgumentTextOverride(std::nullopt);
}

// The second process as the first one sees it.
class SecondProcess {
public:
    // `environment` holds the first process's folder as TMPDIR: the temporary files of the
    // second one go with it, also when it is killed.
    SecondProcess(const QString &task, const QString &folder, const QString &keyring,
                  QProcessEnvironment environment, const QString &password = QStringLiteral("geheim"))
    {
        environment.insert(kTaskVariable, task);
        environment.insert(kFolderVariable, folder);
        environment.insert(kKeyringVariable, keyring);
        environment.insert(kPasswordVariable, password);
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
    QString keyringFile() const { return folder() + "/keyring.json"; }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", folder());
        return environment;
    }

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

    // The secured set-up of the second process: its workgroup file with the account "Admin"
    // and the password "geheim".
    // A locked keyring that holds the installation's password and keeps its unlock prompt
    // open ("wait").
    bool saveLockedKeyringWithPassword() const
    {
        Desktop desktop;
        desktop.locked = true;
        desktop.prompt = "wait";
        desktop.items.insert(Desktop::Item(ServiceOf(folder() + "/app/"), kPasswordKey),
                             ScrambleText("geheim"));
        return desktop.save(keyringFile());
    }
    void writeSecuredSettings()
    {
        const QString workgroup = folder() + "/System.mdw";
        Workgroup::CreateWorkgroup(workgroup);
        Workgroup::AddAccount(workgroup, "Admin", "geheim");
        Workgroup::SetSecured(m_db->path(), true);
        writeSettings([&] {
            SaveSetting(kJet, "MultiUser", "Yes");
            SaveSetting(kJet, "SystemDB", workgroup);
            SaveSetting("Parameter", "GridInLists", "No");
        });
    }

    // The keyring item of the installation in `programFolder`, as the program names it.
    static QString ServiceOf(const QString &programFolder)
    {
        const QString saved = AppPath();
        SetAppPathOverride(programFolder);
        const QString service = clsOptionen::CredentialService();
        SetAppPathOverride(saved);
        return service;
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
    // credential store, whose locked keyring would keep it waiting at the unlock prompt.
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
        QVERIFY(saveLockedKeyringWithPassword());
        SecondProcess start("start", folder(), keyringFile(), environment());
        QVERIFY2(start.finish(kStartTime), qPrintable(start.told().join(" | ")));
        QCOMPARE(start.told(), QStringList{"main window shown"});
    }

    // With the secured set-up the store is asked at the sign-on, and the start waits there
    // while the unlock prompt of a locked keyring is open.
    void securedStartAsksTheStoreAtTheSignOn()
    {
        writeSecuredSettings();
        QVERIFY(saveLockedKeyringWithPassword());
        SecondProcess start("start", folder(), keyringFile(), environment());
        QVERIFY2(start.waitForLine("unlock prompt", kStartTime),
                 qPrintable(start.told().join(" | ")));
        QTest::qWait(300);
        QVERIFY(!start.told().contains("main window shown"));
    }

    // "murvex -o" with a locked keyring whose unlock prompt is cancelled when the typed
    // password is to be stored: the box says that nothing was saved, the dialog stays open,
    // and after "Abbrechen" the settings file is as it was.
    void refusedPasswordLeavesTheSettingsFileAsItWas()
    {
        // A template to keep: the start itself has nothing to save then.
        writeSettings([] {
            SaveSetting(kJet, "MultiUser", "No");
            SaveSetting("Parameter", "SaveVorlage", "Yes");
        });
        Desktop desktop;
        desktop.locked = true;
        QVERIFY(desktop.save(keyringFile()));
        const QByteArray before = FileBytes(settingsFile());
        SecondProcess options("options", folder(), keyringFile(), environment());
        QVERIFY2(options.finish(kStartTime), qPrintable(options.told().join(" | ")));
        const QStringList told = options.told();
        const QString refused =
            "box: [clsOptionen - SaveOptionen] 3901, Der Schlüsselbund des Systems meldet beim "
            "Speichern einen Fehler: Der Zugriff wurde verweigert (der Schlüsselbund ist "
            "gesperrt). /  / Die Einstellungen wurden nicht gespeichert.";
        QVERIFY2(told.contains(refused), qPrintable(told.join(" | ")));
        QVERIFY(told.indexOf(refused) > told.indexOf("unlock prompt"));
        QVERIFY(told.contains("dialog open"));
        QVERIFY(told.contains("ended"));
        QCOMPARE(FileBytes(settingsFile()), before);
        QCOMPARE(Desktop::Load(keyringFile()).items, QJsonObject());
    }

    // The sign-on with each answer the desktop's store gave. A cancelled unlock prompt, at
    // the reading of the stored password or at keeping the typed one, is its owner's refusal
    // for the run: one prompt, the sign-on goes on, a plain note where the keep was refused
    // and none where the reading was. The options' Ok, without and with a change, a cancel
    // and the sign-on data afterwards never ask the store again; the sign-on data show the
    // password typed at the sign-on.
    void signOnWithEachAnswerOfTheStore_data()
    {
        QTest::addColumn<QString>("bus");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("signOn");
        QTest::addColumn<QString>("signOnData");
        const QString service = "secret service";
        const QString note =
            "box: [Murvex] Der Schlüsselbund des Systems ist gesperrt. Das Kennwort wurde "
            "deshalb nicht darin gespeichert; die Anmeldung wird fortgesetzt.";
        const QString read = "keyring asked: read ";
        const QString write = "keyring asked: write ";
        // The item's service, filled in by the test.
        QTest::newRow("unlock cancelled at the reading")
            << service << true << "cancel" << true
            << QStringList{read, "unlock prompt", "sign-on dialog"} << "the password";
        QTest::newRow("unlock cancelled at the keep")
            << service << true << "cancel" << false
            << QStringList{read, "sign-on dialog", write, "unlock prompt", note}
            << "the password";
        QTest::newRow("locked without a prompter, item stored")
            << service << true << "no prompter" << true
            << QStringList{read, "sign-on dialog"} << "the password";
        QTest::newRow("locked without a prompter, nothing stored")
            << service << true << "no prompter" << false
            << QStringList{read, "sign-on dialog", write, note} << "the password";
        // Without a store nothing is kept, and the password typed at the sign-on is gone with
        // the options that "Abbrechen" loads anew.
        QTest::newRow("no session bus")
            << "no session bus" << false << "cancel" << true << QStringList{"sign-on dialog"}
            << "no password";
        QTest::newRow("bus without the secret service")
            << "bus without the secret service" << false << "cancel" << true
            << QStringList{"sign-on dialog"} << "no password";
    }
    void signOnWithEachAnswerOfTheStore()
    {
        QFETCH(QString, bus);
        QFETCH(bool, locked);
        QFETCH(QString, prompt);
        QFETCH(bool, stored);
        QFETCH(QStringList, signOn);
        QFETCH(QString, signOnData);
        writeSecuredSettings();
        const QString service = ServiceOf(folder() + "/app/");
        Desktop desktop{bus, locked, prompt, {}};
        if (stored)
            desktop.items.insert(Desktop::Item(service, kPasswordKey), ScrambleText("geheim"));
        QVERIFY(desktop.save(keyringFile()));
        for (QString &line : signOn)
            if (line.startsWith("keyring asked: "))
                line += service;

        SecondProcess start("sign-on, options", folder(), keyringFile(), environment());
        QVERIFY2(start.finish(kStartTime), qPrintable(start.told().join(" | ")));
        const QStringList expected =
            signOn
            + QStringList{"options shown", "dialog closed", "options shown", "dialog closed",
                          "options shown", "dialog cancelled", "options shown",
                          "sign-on data: " + signOnData, "dialog cancelled",
                          "main window shown"};
        // Joined, so that a difference shows both sequences.
        QCOMPARE(start.told().join(" | "), expected.join(" | "));
        const QByteArray settings = FileBytes(settingsFile());
        QVERIFY2(settings.contains("GridInLists=Yes"), settings.constData());
        QVERIFY(!settings.contains("geheim"));
        QCOMPARE(Desktop::Load(keyringFile()).items, desktop.items);
    }

    // Two installations, ~/Murvex and ~/Murvex-Test, each with its own workgroup file and
    // password, start in turn. The password that ~/Murvex stored before each installation
    // had its own keyring item is found under the item every installation shared; the other
    // installation does not read it: it asks once, with an empty password field, and keeps
    // the typed password in its own item, named as its settings file. Then each signs on
    // from its own item, without a prompt and without a refusal, every time.
    void eachInstallationSignsOnWithItsOwnPassword()
    {
        const QString home = folder() + "/user";
        const QString first = home + "/Murvex/";
        const QString second = home + "/Murvex-Test/";
        const QHash<QString, QString> passwords{{first, "geheim1"}, {second, "anders2"}};
        for (auto it = passwords.cbegin(); it != passwords.cend(); ++it) {
            QVERIFY(QDir().mkpath(it.key()));
            QVERIFY(QFile::copy(m_db->path(), it.key() + "Murvex.mdb"));
            Workgroup::SetSecured(it.key() + "Murvex.mdb", true);
            Workgroup::CreateWorkgroup(it.key() + "System.mdw");
            Workgroup::AddAccount(it.key() + "System.mdw", "Admin", it.value());
        }
        Desktop desktop;
        desktop.items.insert(Desktop::Item("Murvex", kPasswordKey), ScrambleText("geheim1"));
        QVERIFY(desktop.save(keyringFile()));
        QProcessEnvironment ownHome = environment();
        ownHome.insert("HOME", home);
        ownHome.insert("XDG_CONFIG_HOME", folder() + "/config");

        const QString firstSettings = folder() + "/config/Murvex/Murvex.ini";
        QString secondService;
        for (int round = 1; round <= 3; ++round) {
            for (const QString &installation : {second, first}) {
                SecondProcess start("installation", installation, keyringFile(), ownHome,
                                    passwords.value(installation));
                QVERIFY2(start.finish(kStartTime), qPrintable(start.told().join(" | ")));
                const QStringList told = start.told();
                const QString settings = told.value(0).mid(QString("settings: ").size());
                const QString service =
                    installation == first ? QString("Murvex") : QFileInfo(settings).completeBaseName();
                if (installation == first)
                    QCOMPARE(settings, firstSettings);
                else
                    secondService = service;
                QStringList expected{"settings: " + settings, "keyring asked: read " + service};
                if (installation == second && round == 1)
                    expected << "sign-on dialog" << "keyring asked: write " + service;
                expected << "main window shown";
                QCOMPARE(told.join(" | "), expected.join(" | "));
            }
        }
        QVERIFY2(secondService.startsWith("murvex-murvex-test-"), qPrintable(secondService));
        const QJsonObject items{
            {Desktop::Item("Murvex", kPasswordKey), ScrambleText("geheim1")},
            {Desktop::Item(secondService, kPasswordKey), ScrambleText("anders2")}};
        QCOMPARE(Desktop::Load(keyringFile()).items, items);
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
