#include "EnvironmentVariable.h"
#include "FixtureDb.h"
#include "SettingsFixture.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "platform/desktop/Shell.h"
#include "platform/files/AppPath.h"
#include "platform/files/FileOps.h"
#include "platform/files/SettingsLocation.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FirstPaintMarker.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>

// The program as a process of its own: the program itself, started as the user starts it,
// turns a write past a file-size limit into a failed write rather than its end; a program it
// starts begins with the system's default answer to that signal, as it would without it.
namespace {

// How a process answers SIGXFSZ, as its status in /proc tells: "ignored", "caught" or
// "default"; empty when the status holds no answer.
QString SizeLimitAnswer(const QByteArray &status)
{
    const quint64 bit = quint64(1) << (SIGXFSZ - 1);
    const auto mask = [&](const char *name) -> std::optional<quint64> {
        const QRegularExpression line(QStringLiteral("^%1:\\s*([0-9a-f]+)$").arg(name),
                                      QRegularExpression::MultilineOption);
        const auto match = line.match(QString::fromLatin1(status));
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toULongLong(nullptr, 16);
    };
    const auto ignored = mask("SigIgn");
    const auto caught = mask("SigCgt");
    if (!ignored || !caught)
        return QString();
    if (*ignored & bit)
        return QStringLiteral("ignored");
    return (*caught & bit) ? QStringLiteral("caught") : QStringLiteral("default");
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class tst_ProgramProcess : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TestEnvironment::ResetSeams(); }

    // The program started from its build folder, with settings of its own that lead straight
    // to the main window: once that window is painted, the program catches the signal.
    void programCatchesTheSizeLimitSignal()
    {
        const QString program = QStringLiteral(MURVEX_BINARY_DIR) + QStringLiteral("/murvex");
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        QTemporaryDir home;
        const QString config = home.filePath("config");
        const QString runtime = home.filePath("run");
        QVERIFY(QDir().mkpath(config));
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        // The settings file of the build folder's installation below this test's settings
        // folder: this logbook, no splash window, the current version.
        QString settingsFile;
        {
            const EnvironmentVariable configHome("XDG_CONFIG_HOME", config);
            SetAppPathOverride(QFileInfo(program).absolutePath());
            settingsFile = DefaultSettingsFilePath();
            SetAppPathOverride(QString());
        }
        const FixtureDb logbook(FixtureDb::WithSeed);
        {
            const SettingsFixture::StoreAt store(settingsFile);
            SaveSetting("Parameter", "PathDB", logbook.path());
            SaveSetting("Parameter", "StartCopyright", "No");
            SaveSetting("Parameter", "LastVersion", Settings().AppVersionNummer());
        }
        QVERIFY(QFile::exists(settingsFile));

        const QString marker = home.filePath("painted");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", config);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert(QString::fromLatin1(kFirstPaintMarkerVariable), marker);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // As a shell starts it: the signal at its default.
        process.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        const QDeadlineTimer deadline(60000);
        while (!QFile::exists(marker) && process.state() != QProcess::NotRunning
               && !deadline.hasExpired())
            QTest::qWait(20);
        const QByteArray status = FileBytes(QStringLiteral("/proc/%1/status").arg(process.processId()));
        const bool painted = QFile::exists(marker);
        process.kill();
        process.waitForFinished();
        QVERIFY2(painted, "the main window was never painted");
        QCOMPARE(SizeLimitAnswer(status), QString("caught"));
    }

    // A program the program starts (the test runs as the program does) begins with the
    // default answer: a file-size limit of its own ends it, as the system means it to.
    void startedProgramHasTheDefaultAnswer()
    {
        FileOps::FailWritesPastSizeLimit();
        QTemporaryDir dir;
        const QString told = dir.filePath("status");
        SetShellHandler(nullptr);
        QVERIFY(StartProgram("/bin/cp", {"/proc/self/status", told}));
        QTRY_VERIFY_WITH_TIMEOUT(FileBytes(told).contains("nonvoluntary_ctxt_switches"), 10000);
        QCOMPARE(SizeLimitAnswer(FileBytes(told)), QString("default"));
        QCOMPARE(SizeLimitAnswer(FileBytes("/proc/self/status")), QString("caught"));
    }
};

MURVEX_TEST(tst_ProgramProcess)
#include "tst_ProgramProcess.moc"
