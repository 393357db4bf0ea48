#include "GivenTemporaryFolder.h"
#include "TestAccess.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/files/InstanceLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// The second process of the paired starts: the test executable started again with this
// variable set ("<lock path>|<start time in ms since the epoch>|<clean or crash>") asks for
// the lock at the start time, tells "running", "refused" or "error: …" on its output, holds
// what it got until its input is closed, and ends: cleanly (the lock is released) or as a
// crash would (the lock file is left behind).
const char *const kChildVariable = "MURVEX_INSTANCE_CHILD";
// Begins the child's answer among the lines the test library writes.
const char *const kAnswer = "answer: ";

void RunAsChild(const QString &mode)
{
    SetInstanceLockPath(mode.section('|', 0, 0));
    const qint64 startAt = mode.section('|', 1, 1).toLongLong();
    const bool late = QDateTime::currentMSecsSinceEpoch() > startAt;
    while (QDateTime::currentMSecsSinceEpoch() < startAt) {
    }
    QByteArray answer;
    try {
        answer = AnotherInstanceRunning() ? "refused" : "running";
    } catch (const MurvexError &error) {
        answer = "error: " + error.description().toUtf8();
    }
    std::printf("%s%s%s\n", kAnswer, answer.constData(), late ? " late" : "");
    std::fflush(stdout);
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    if (mode.section('|', 2, 2) == "clean")
        ReleaseInstanceLock();
    std::_Exit(0);
}

// What a lock attempt of the seam answers: Qt's error, after trying for real where asked.
struct LockAttemptSeam {
    explicit LockAttemptSeam(InstanceLockAttempt attempt)
    {
        SetInstanceLockAttempt(std::move(attempt));
    }
    ~LockAttemptSeam() { SetInstanceLockAttempt(nullptr); }
};

void RestoreVariable(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// The error AnotherInstanceRunning throws, if any.
std::optional<MurvexError> LockError()
{
    try {
        AnotherInstanceRunning();
    } catch (const MurvexError &error) {
        return error;
    }
    return std::nullopt;
}
}

// The previous-instance test where the lock cannot be made or is asked for at the same
// moment by two starts: the program never runs without the lock, and one start runs.
class tst_InstanceLock : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        const QString child = qEnvironmentVariable(kChildVariable);
        if (!child.isEmpty())
            RunAsChild(child);
    }
    void cleanup()
    {
        SetInstanceLockAttempt(nullptr);
        SetInstanceLockPath(path("instance.lock"));
        ReleaseInstanceLock();
    }

    // A lock file that cannot be made (no permission, a full disk, a folder that is a file
    // or is missing) is no reason to run unlocked: the error names the lock's place, nothing
    // is left there, and a later start with the cause gone runs.
    void lockThatCannotBeMadeIsNamed_data()
    {
        QTest::addColumn<QString>("lockName");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        const QString full = "die Datei kann nicht angelegt oder geschrieben werden, etwa weil "
                             "der Datenträger voll ist";
        QTest::newRow("no permission") << "instance.lock" << "permission" << "Zugriff verweigert";
        QTest::newRow("full disk") << "instance.lock" << "unknown" << full;
        QTest::newRow("full disk after taking over a left lock")
            << "instance.lock" << "left, then unknown" << full;
        QTest::newRow("folder is a file") << "datei/instance.lock" << "" << full;
        QTest::newRow("folder missing") << "fehlt/instance.lock" << "" << full;
    }
    void lockThatCannotBeMadeIsNamed()
    {
        QFETCH(QString, lockName);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QFile file(path("datei"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString lock = path(lockName);
        if (fault.startsWith("left")) {
            QFile left(lock); // an empty lock of a run a power cut ended
            QVERIFY(left.open(QIODevice::WriteOnly));
        }
        int attempts = 0;
        LockAttemptSeam seam([&](QLockFile &attempt) {
            ++attempts;
            if (fault == "permission")
                return QLockFile::PermissionError;
            if (fault == "unknown" || (fault.startsWith("left") && attempts == 2))
                return QLockFile::UnknownError;
            return attempt.tryLock(0) ? QLockFile::NoError : attempt.error();
        });
        SetInstanceLockPath(lock);
        const std::optional<MurvexError> error = LockError();
        QVERIFY(error);
        QCOMPARE(error->number(), 75);
        QCOMPARE(error->description(),
                 "Die Sperrdatei \"" + lock + "\" kann nicht angelegt werden (" + reason
                     + "). Murvex kann so nicht prüfen, ob es schon läuft. Beheben Sie die "
                       "Ursache und starten Sie Murvex erneut.");
        QCOMPARE(attempts, fault.startsWith("left") ? 2 : 1);
        QVERIFY(!QFile::exists(lock));
        SetInstanceLockAttempt(nullptr);
        if (fault.isEmpty())
            return;
        QVERIFY(!AnotherInstanceRunning());
        QLockFile second(lock);
        QVERIFY(!second.tryLock(0));
    }

    // Without a runtime folder, a cache folder in which no private folder can be made is
    // named as well.
    void noPrivateFolderForTheLockIsNamed()
    {
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        QFile file(path("cache-datei"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path("cache-datei")));
        SetInstanceLockPath(QString());
        const std::optional<MurvexError> error = LockError();
        RestoreVariable("XDG_RUNTIME_DIR", savedRuntime);
        RestoreVariable("XDG_CACHE_HOME", savedCache);
        QVERIFY(error);
        QCOMPARE(error->number(), 75);
        QCOMPARE(error->description(),
                 "Für die Sperrdatei kann kein Ordner angelegt werden, den nur Sie öffnen "
                 "dürfen (\"" + path("cache-datei") + "/murvex-runtime\"). Murvex kann so nicht "
                 "prüfen, ob es schon läuft. Beheben Sie die Ursache und starten Sie Murvex "
                 "erneut.");
    }

    // The lock file is the user's alone, whatever the default mode of new files.
    void lockFileIsTheOwnersAlone()
    {
        const mode_t saved = ::umask(0);
        SetInstanceLockPath(path("instance.lock"));
        const bool refused = AnotherInstanceRunning();
        ::umask(saved);
        QVERIFY(!refused);
        struct stat entry {};
        QCOMPARE(::stat(QFile::encodeName(path("instance.lock")).constData(), &entry), 0);
        QCOMPARE(entry.st_mode & 07777, mode_t(0600));
    }

    // A start waits its turn while another start looks at the lock, for a bounded time: a
    // turn that comes in time lets it run; one that does not ends with a message.
    void waitsItsTurnForABoundedTime_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::newRow("turn comes") << 300;
        QTest::newRow("turn never comes") << -1;
    }
    void waitsItsTurnForABoundedTime()
    {
        QFETCH(int, heldMs);
        const QString lock = path("instance.lock");
        SetInstanceLockPath(lock);
        const int folder = ::open(QFile::encodeName(m_dir.path()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        QCOMPARE(::flock(folder, LOCK_EX | LOCK_NB), 0);
        std::thread release;
        if (heldMs >= 0)
            release = std::thread([&] {
                QThread::msleep(heldMs);
                ::flock(folder, LOCK_UN);
            });
        const std::optional<MurvexError> error = LockError();
        if (release.joinable())
            release.join();
        ::close(folder);
        if (heldMs >= 0) {
            QVERIFY(!error);
            QLockFile second(lock);
            QVERIFY(!second.tryLock(0));
            return;
        }
        QVERIFY(error);
        QCOMPARE(error->number(), 75);
        QCOMPARE(error->description(),
                 "Der Ordner der Sperrdatei \"" + lock + "\" ist seit über 5 Sekunden belegt. "
                 "Murvex kann so nicht prüfen, ob es schon läuft. Starten Sie Murvex erneut.");
        QVERIFY(!QFile::exists(lock));
    }

    // Two starts of one installation at the same moment, as separate processes: exactly one
    // runs, the other is refused. Fifty pairs, ten at a time, each on a lock of its own. The
    // first round finds no lock; its runs end as a crash would, and so do the next ones, so
    // each later pair finds a lock left by a process that is gone and both try to take it
    // over. The last round ends cleanly and leaves nothing, in the lock's folder and in the
    // temporary folder the starts were given.
    void pairedStartsRunExactlyOnce()
    {
        constexpr int kPairs = 10;
        constexpr int kRounds = 5;
        int late = 0;
        const GivenTemporaryFolder temporary;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::unique_ptr<QProcess>> children;
            const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 4000;
            for (int pair = 0; pair < kPairs; ++pair) {
                for (int side = 0; side < 2; ++side) {
                    auto child = std::make_unique<QProcess>();
                    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                    environment.insert(kChildVariable,
                                       QString("%1|%2|%3")
                                           .arg(path(QString("pair-%1.lock").arg(pair)))
                                           .arg(startAt)
                                           .arg(round == kRounds - 1 ? "clean" : "crash"));
                    temporary.giveTo(environment);
                    child->setProcessEnvironment(environment);
                    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                    child->start(QCoreApplication::applicationFilePath(),
                                 {"-class", "tst_InstanceLock"});
                    children.push_back(std::move(child));
                }
            }
            QStringList answers;
            const QDeadlineTimer deadline(60000);
            for (auto &child : children) {
                QString answer;
                while (answer.isEmpty() && !deadline.hasExpired()) {
                    if (child->canReadLine()) {
                        const QString line = QString::fromUtf8(child->readLine()).trimmed();
                        if (line.startsWith(kAnswer))
                            answer = line.mid(int(std::strlen(kAnswer)));
                    } else if (child->state() == QProcess::NotRunning) {
                        break;
                    } else {
                        child->waitForReadyRead(100);
                    }
                }
                answers << answer;
            }
            for (auto &child : children)
                child->closeWriteChannel();
            for (auto &child : children) {
                QVERIFY(child->waitForFinished(30000));
                QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            }
            for (int pair = 0; pair < kPairs; ++pair) {
                QStringList two = answers.mid(2 * pair, 2);
                late += int(two.filter(" late").size());
                two.replaceInStrings(" late", "");
                two.sort();
                QVERIFY2(two == (QStringList{"refused", "running"}),
                         qPrintable(QString("round %1, pair %2: %3")
                                        .arg(round)
                                        .arg(pair)
                                        .arg(answers.mid(2 * pair, 2).join(" / "))));
            }
        }
        // Starts that came after the agreed moment still count, but say how close they were.
        if (late > 0)
            qInfo("%d of %d starts came after the agreed moment", late, 2 * kPairs * kRounds);
        for (int pair = 0; pair < kPairs; ++pair)
            QVERIFY(!QFile::exists(path(QString("pair-%1.lock").arg(pair))));
        QCOMPARE(temporary.left(), QStringList());
    }
};
MURVEX_TEST(tst_InstanceLock)
#include "tst_InstanceLock.moc"
