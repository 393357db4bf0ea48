#include "ByteCopy.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/files/FileOps.h"
#include "platform/files/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Another user swaps a folder on the way to the user's file, in a sticky folder everybody may
// write to, between a folder of his own (or nothing) and a link to the user's own folder, as
// fast as he can, while the user writes and reads the file below it, in every way the program
// does. The link is one the user does not follow; whatever the walk saw, nothing swapped in
// after it leads a write or a read into the user's folder, and nothing is made there.
namespace {
// A user other than root ("nobody").
constexpr uid_t kOtherUser = 65534;
// Writes or reads per case.
constexpr int kRounds = 3000;

enum Swap { FolderAndLink, NothingAndLink };
enum Kind { WholeWrite, SettingsSave, Copy, Backup, Read };

// The other user's process: it swaps `shared`/x as `swap` says until it is ended. Only system
// calls run in it (it is forked from a process with threads).
class Swapper {
public:
    Swapper(const QString &shared, const QString &home, int swap)
    {
        const QByteArray folder = QFile::encodeName(shared);
        const QByteArray target = QFile::encodeName(home);
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            Run(folder.constData(), target.constData(), swap, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        m_running = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~Swapper()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    Swapper(const Swapper &) = delete;
    Swapper &operator=(const Swapper &) = delete;
    bool running() const { return m_running; }

private:
    [[noreturn]] static void Run(const char *shared, const char *home, int swap, int ready)
    {
        // The other user, with no group of root's left.
        if (::syscall(SYS_setgroups, 0, nullptr) != 0
            || ::syscall(SYS_setresgid, kOtherUser, kOtherUser, kOtherUser) != 0
            || ::syscall(SYS_setresuid, kOtherUser, kOtherUser, kOtherUser) != 0
            || ::chdir(shared) != 0)
            ::_exit(1);
        if (swap == FolderAndLink) {
            // His folder with a file of his where the user's file would be, and his link to
            // the user's folder beside it; the two trade names again and again.
            if (::mkdir("x", 0777) != 0 || ::symlink(home, "y") != 0)
                ::_exit(1);
            const int file = ::open("x/out.txt", O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (file < 0 || ::write(file, "fremd", 5) != 5)
                ::_exit(1);
            ::close(file);
            ::write(ready, "1", 1);
            for (;;)
                ::syscall(SYS_renameat2, AT_FDCWD, "x", AT_FDCWD, "y", 2 /* RENAME_EXCHANGE */);
        }
        ::write(ready, "1", 1);
        for (;;) {
            ::symlink(home, "x");
            ::unlink("x");
        }
    }

    pid_t m_pid = -1;
    bool m_running = false;
};

QByteArray Bytes(int fd)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QByteArray();
    }
    return file.readAll();
}

// A small database file, as a logbook is one.
bool WriteDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    const bool made = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
                      && sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES ('Logbuch')",
                                      nullptr, nullptr, nullptr)
                             == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

ino_t InodeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

class tst_SwappedFolder : public QObject {
    Q_OBJECT

private slots:
    void nothingSwappedInLeadsElsewhere_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("swap");
        const std::pair<int, const char *> kinds[] = {{WholeWrite, "whole writes"},
                                                      {SettingsSave, "settings saves"},
                                                      {Copy, "copies"},
                                                      {Backup, "backups"},
                                                      {Read, "reads"}};
        for (const auto &[kind, name] : kinds) {
            QTest::addRow("%s, his folder and his link", name) << kind << int(FolderAndLink);
            // A save makes the missing folder of its file: the folder is then the user's, and
            // nobody else can swap it any more.
            if (kind != SettingsSave)
                QTest::addRow("%s, nothing and his link", name) << kind << int(NothingAndLink);
        }
    }
    void nothingSwappedInLeadsElsewhere()
    {
        QFETCH(int, kind);
        QFETCH(int, swap);
        if (::geteuid() != 0)
            QSKIP("only root can run a process as another user");
        const QTemporaryDir top;
        const QString root = QFileInfo(top.path()).canonicalFilePath();
        const QString home = root + "/home";
        const QString shared = root + "/shared";
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const QString source = root + "/Quelle.mdb";
        QVERIFY(WriteDatabase(source));
        // The user's own file of the name that is written or read.
        const QString name = kind == SettingsSave ? QStringLiteral("Murvex.ini") : QStringLiteral("out.txt");
        const QString own = home + '/' + name;
        {
            QFile file(own);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("eigen");
        }
        const ino_t ownInode = InodeOf(own);
        const QString path = shared + "/x/" + name;
        const SettingsFixture::StoreAt store(kind == SettingsSave ? path : SettingsFilePath());

        ino_t seen = ownInode;
        int redirected = 0;
        int refused = 0;   // the walk met the link
        int elsewhere = 0; // written or read in his folder, or his folder was missing
        {
            const Swapper swapper(shared, home, swap);
            QVERIFY(swapper.running());
            for (int round = 0; round < kRounds; ++round) {
                if (kind != Read) {
                    try {
                        switch (kind) {
                        case WholeWrite: FileOps::WriteWhole(path, "neu"); break;
                        case SettingsSave:
                            SaveSettingChecked("Parameter", "Runde", QString::number(round));
                            break;
                        case Copy: CopyBytes(source, path); break;
                        default: DBEngine::CopyDatabase(source, path);
                        }
                        ++elsewhere;
                    } catch (const MurvexError &error) {
                        ++(error.number() == 70 ? refused : elsewhere);
                    }
                    // A write through the link replaces the user's file.
                    if (const ino_t now = InodeOf(own); now != seen) {
                        ++redirected;
                        seen = now;
                    }
                    continue;
                }
                const int fd = FileOps::OpenForReading(path);
                if (fd < 0) {
                    ++(errno == EACCES ? refused : elsewhere);
                    continue;
                }
                if (Bytes(fd) == "eigen")
                    ++redirected;
                else
                    ++elsewhere;
            }
        }
        QCOMPARE(redirected, 0);
        // Nothing else is made in the user's folder, and his file is untouched.
        QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{name});
        QCOMPARE(InodeOf(own), ownInode);
        QFile file(own);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("eigen"));
        // The swaps came while the walks ran: each of the two things was met.
        QVERIFY2(refused > 0 && elsewhere > 0,
                 qPrintable(QStringLiteral("%1 refused, %2 elsewhere").arg(refused).arg(elsewhere)));
    }
};
MURVEX_TEST(tst_SwappedFolder)
#include "tst_SwappedFolder.moc"
