#include "FixtureDb.h"
#include "ModalWatch.h"
#include "SettingsFixture.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "app/modMain.h"
#include "app/RegisterWindows.h"
#include "logbook/frmBackup.h"
#include "mainwindow/frmMain.h"
#include "platform/desktop/EndProgram.h"
#include "platform/files/AppPath.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

// Two installations of the program, each installed by the installer into its own folder and
// started as a process of its own from there, in a home and settings folder of the test's
// own. The program started there is this test executable, which runs the program's start-up
// as the installed program does (its program folder is the folder it was started from) and
// tells what it sees on its standard output.
namespace {

const char *const kRunVariable = "MURVEX_INSTALLATION_RUN";
const QString kTold = QStringLiteral("told: ");

void Tell(const QString &line)
{
    std::fputs((kTold + line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Closes the main window as the user does: the question whether to end is answered with
// "Ja", and the backup dialog that follows saves to the file it proposes ("Sichern").
void CloseWithBackup(QWidget *main)
{
    SetMsgBoxHandler([](const MsgBoxCall &call) {
        Tell("box: [" + call.title + "] " + QString(call.text).replace("\r\n", " / "));
        return int(Vb::Yes);
    });
    main->close();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *backup = qobject_cast<frmBackup *>(window);
        if (!backup || !backup->isVisible())
            continue;
        Tell("backup to: " + backup->findChild<QLineEdit *>("txtBackupPath")->text());
        try {
            backup->btnSichern_Click();
        } catch (const ProgramEnded &) {
            Tell(QStringLiteral("ended"));
        }
        return;
    }
    Tell(QStringLiteral("no backup dialog"));
}

// The start of an installed program, as the user makes it: no settings given, the program
// folder and the settings file its own. The update dialog is answered as the README says:
// "Datenbank-Update starten", then "Schließen". Run "stay" keeps the program running until
// its standard input ends, run "close" closes it with a backup.
void RunInstallation(const QString &run)
{
    SetSettingsFilePath(QString());
    SetAppPathOverride(QString());
    SetInstanceLockPath(QString());
    TestEnvironment::ResetProgramState();
    SetMsgBoxHandler([](const MsgBoxCall &call) {
        Tell("box: [" + call.title + "] " + QString(call.text).replace("\r\n", " / "));
        return int(Vb::OK);
    });
    WatchForModal(QStringLiteral("frmDbUpdate"), [](QWidget *dialog) {
        Tell(QStringLiteral("update dialog"));
        dialog->findChild<QPushButton *>(QStringLiteral("btnUpdate"))->click();
        dialog->findChild<QPushButton *>(QString::fromUtf8("btnSchließen"))->click();
    })->setParent(qApp);
    RegisterProgramWindows();
    SetArgumentTextOverride(QString());
    try {
        Main();
    } catch (const ProgramEnded &) {
        Tell(QStringLiteral("ended"));
    }
    Tell(QStringLiteral("settings: ") + SettingsFilePath());
    QPointer<QWidget> main = frmMain::Instance();
    if (main && main->isVisible()) {
        Tell(QStringLiteral("main window shown"));
        if (run == QLatin1String("stay")) {
            QFile input;
            if (input.open(stdin, QIODevice::ReadOnly))
                input.readAll();
        } else if (run == QLatin1String("close")) {
            CloseWithBackup(main);
        }
        delete main.data();
    }
    SetArgumentTextOverride(std::nullopt);
}

// A started installation as the test sees it.
class Started {
public:
    // `run` as RunInstallation takes it: "once", "stay" or "close".
    Started(const QString &program, const QProcessEnvironment &environment, const QString &run)
    {
        QProcessEnvironment own = environment;
        own.insert(kRunVariable, run);
        m_process.setProcessEnvironment(own);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {"-class", "tst_Installations", "runInstallation"});
    }
    ~Started()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool waitForLine(const QString &line, int milliseconds)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!told().contains(line) && m_process.state() != QProcess::NotRunning
               && !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        return told().contains(line);
    }
    // Ends its standard input and waits for its end; true when it ended well in time.
    bool finish(int milliseconds)
    {
        m_process.closeWriteChannel();
        const bool ended = m_process.waitForFinished(milliseconds);
        told();
        return ended && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }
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

constexpr int kStartTime = 120000;

QString ValueIn(const QString &settingsFile, const QString &key)
{
    return QSettings(settingsFile, QSettings::IniFormat).value(key).toString();
}

} // namespace

class tst_Installations : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    // Below the test's folder, links resolved, as the program sees its own folder.
    QString path(const QString &relative) const
    {
        return QFileInfo(m_root->path()).canonicalFilePath() + "/" + relative;
    }

    // The user's home, settings, data, run and temporary folders of a test, and a build
    // folder; empty when they cannot be made.
    QString Prepare()
    {
        for (const char *folder : {"user", "config", "data", "tmp"})
            if (!QDir().mkpath(path(folder)))
                return QString();
        if (!QDir().mkdir(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QString();
        return FakeBuild();
    }

    // A build folder with what the installer takes from it; the program is this executable.
    QString FakeBuild()
    {
        const QString build = path("build");
        QDir().mkpath(build);
        if (!QFile::link(QCoreApplication::applicationFilePath(), build + "/murvex"))
            return QString();
        for (const char *file : {"Readme.txt", "Haftung.txt", "murvex.png", "Murvex-Hilfe/index.html"})
            if (!WriteFile(build + "/" + file, file))
                return QString();
        const FixtureDb starter(FixtureDb::WithSeed);
        return QFile::copy(starter.path(), build + "/Murvex.mdb") ? build : QString();
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", path("user"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_RUNTIME_DIR", path("run"));
        environment.insert("TMPDIR", path("tmp"));
        return environment;
    }

    bool Install(const QString &build, const QString &folder)
    {
        QProcess run;
        run.setProcessEnvironment(Environment());
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start("bash", {QStringLiteral(MURVEX_SOURCE_DIR) + "/scripts/install-program",
                           build, folder});
        return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit
            && run.exitCode() == 0;
    }

    // The desktop entry the installer made for the installation in `folder`.
    QString EntryOf(const QString &folder) const
    {
        const QString applications = path("data/applications");
        for (const QString &name : QDir(applications).entryList({"murvex*.desktop"}, QDir::Files))
            if (FileBytes(applications + "/" + name).contains("Exec=\"" + folder.toUtf8() + "/murvex\""))
                return name;
        return QString();
    }

    // A logbook in `folder` before the installer comes, with one QSO whose remark tells its
    // copies from the copies of other logbooks.
    static bool PlaceLogbook(const QString &folder, const char *remark)
    {
        const FixtureDb logbook(FixtureDb::WithSeed);
        logbook.insertQso({{"Bemerkung1", remark}});
        return QDir().mkpath(folder) && QFile::copy(logbook.path(), folder + "/Murvex.mdb");
    }

    static QString SettingsTold(const QStringList &told)
    {
        for (const QString &line : told)
            if (line.startsWith("settings: "))
                return line.mid(QString("settings: ").size());
        return QString();
    }

private slots:
    void init() { m_root = std::make_unique<QTemporaryDir>(); }

    // The default installation ~/Murvex runs; another one, started meanwhile from its own
    // folder, uses its own starter logbook, shows its own update dialog and keeps its settings
    // in a file of its own, named like its desktop entry. The first installation's logbook and
    // settings file stay byte for byte as they were.
    void eachInstallationKeepsItsOwnSettings()
    {
        const QString build = Prepare();
        QVERIFY(!build.isEmpty());
        const QString first = path("user/Murvex");
        const QString second = path("user/Murvex-Test");
        QVERIFY(Install(build, first));
        QVERIFY(Install(build, second));
        const QString firstSettings = path("config/Murvex/Murvex.ini");

        Started one(first + "/murvex", Environment(), "stay");
        QVERIFY2(one.waitForLine("main window shown", kStartTime), qPrintable(one.told().join(" | ")));
        QCOMPARE(one.told(), (QStringList{"update dialog", "settings: " + firstSettings,
                                          "main window shown"}));
        QCOMPARE(ValueIn(firstSettings, "Parameter/PathDB"), first + "/Murvex.mdb");
        const QString version = ValueIn(firstSettings, "Parameter/LastVersion");
        QVERIFY(!version.isEmpty());
        const QByteArray firstSettingsBytes = FileBytes(firstSettings);
        const QByteArray firstLogbook = FileBytes(first + "/Murvex.mdb");

        Started two(second + "/murvex", Environment(), "once");
        QVERIFY2(two.finish(kStartTime), qPrintable(two.told().join(" | ")));
        const QStringList told = two.told();
        QCOMPARE(told.value(0), QString("update dialog"));
        QVERIFY2(told.value(1).startsWith("settings: "), qPrintable(told.join(" | ")));
        QCOMPARE(told.value(2), QString("main window shown"));
        QCOMPARE(told.size(), 3);

        // Its file lies beside the first one's and bears the name of its desktop entry.
        const QString secondSettings = told.value(1).mid(QString("settings: ").size());
        const QString entry = EntryOf(second);
        QCOMPARE(entry, QString("murvex-murvex-test.desktop"));
        QCOMPARE(QFileInfo(secondSettings).absolutePath(), path("config/Murvex"));
        QVERIFY2(QFileInfo(secondSettings).fileName().startsWith(entry.chopped(8) + "-"),
                 qPrintable(secondSettings));
        QCOMPARE(ValueIn(secondSettings, "Parameter/PathDB"), second + "/Murvex.mdb");
        QCOMPARE(ValueIn(secondSettings, "Parameter/LastVersion"), version);

        QCOMPARE(FileBytes(firstSettings), firstSettingsBytes);
        QCOMPARE(FileBytes(first + "/Murvex.mdb"), firstLogbook);
        QVERIFY(one.finish(kStartTime));
    }

    // Two installations closed one after the other, each with "Sichern" in the backup dialog
    // that comes at every close: the default installation ~/Murvex saves to ~/Murvex.mdb, the
    // other one to a file of its own in the home folder, named as its settings file, and
    // neither replaces the other one's backup. The other one's settings hold ~/Murvex.mdb, as
    // an Ok of its options wrote it there when that was every installation's default.
    void eachInstallationBacksUpToItsOwnFile()
    {
        const QString build = Prepare();
        QVERIFY(!build.isEmpty());
        const QString first = path("user/Murvex");
        const QString second = path("user/Murvex-Test");
        QVERIFY(PlaceLogbook(first, "Logbuch der Standard-Installation"));
        QVERIFY(PlaceLogbook(second, "Logbuch der Test-Installation"));
        QVERIFY(Install(build, first));
        QVERIFY(Install(build, second));
        const QString question = "box: [Murvex] Wollen Sie Murvex wirklich beenden ???";

        Started firstRun(second + "/murvex", Environment(), "once");
        QVERIFY2(firstRun.finish(kStartTime), qPrintable(firstRun.told().join(" | ")));
        const QString secondSettings = SettingsTold(firstRun.told());
        QVERIFY(QFile::exists(secondSettings));
        {
            SettingsFixture::StoreAt store(secondSettings);
            SaveSetting("Parameter", "BackupPath", path("user/Murvex.mdb"));
            FlushSettings();
        }
        const QString secondBackup =
            path("user/") + QFileInfo(secondSettings).completeBaseName() + ".mdb";
        Started closeSecond(second + "/murvex", Environment(), "close");
        QVERIFY2(closeSecond.finish(kStartTime), qPrintable(closeSecond.told().join(" | ")));
        QCOMPARE(closeSecond.told(),
                 (QStringList{"settings: " + secondSettings, "main window shown", question,
                              "backup to: " + secondBackup, "ended"}));
        const QByteArray secondCopy = FileBytes(secondBackup);
        QVERIFY(secondCopy.contains("Logbuch der Test-Installation"));

        Started closeFirst(first + "/murvex", Environment(), "close");
        QVERIFY2(closeFirst.finish(kStartTime), qPrintable(closeFirst.told().join(" | ")));
        QCOMPARE(closeFirst.told(),
                 (QStringList{"update dialog", "settings: " + path("config/Murvex/Murvex.ini"),
                              "main window shown", question,
                              "backup to: " + path("user/Murvex.mdb"), "ended"}));
        QVERIFY(FileBytes(path("user/Murvex.mdb")).contains("Logbuch der Standard-Installation"));
        QCOMPARE(FileBytes(secondBackup), secondCopy);
    }

    // A folder reached through a link is, for the installer as for the program, the folder
    // the link leads to: installed once through the link and once directly, it has one
    // desktop entry, which starts the program there and is named after that folder, and the
    // program started through the link names its settings file alike.
    void installedThroughALinkIsOneInstallation()
    {
        const QString build = Prepare();
        QVERIFY(!build.isEmpty());
        const QString folder = path("user/Echt");
        const QString link = path("user/Murvex-Link");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(folder, link));
        // The default installation holds murvex.desktop; the other one is named after its folder.
        QVERIFY(Install(build, path("user/Murvex")));
        QVERIFY(Install(build, link));
        QVERIFY(Install(build, folder));
        QCOMPARE(QDir(path("data/applications")).entryList(QDir::Files, QDir::Name),
                 (QStringList{"murvex-echt.desktop", "murvex.desktop"}));
        QCOMPARE(EntryOf(folder), QString("murvex-echt.desktop"));

        Started run(link + "/murvex", Environment(), "once");
        QVERIFY2(run.finish(kStartTime), qPrintable(run.told().join(" | ")));
        const QString settings = SettingsTold(run.told());
        QVERIFY2(QFileInfo(settings).fileName().startsWith("murvex-echt-"), qPrintable(settings));
    }

    // The installed program's start itself; skipped where it is not started as one.
    void runInstallation()
    {
        const QString run = qEnvironmentVariable(kRunVariable);
        if (run.isEmpty())
            QSKIP("runs only as the installed program of the test above");
        RunInstallation(run);
    }
};
MURVEX_TEST(tst_Installations)
#include "tst_Installations.moc"
