#include "ByteCopy.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/clsCompressRepair.h"
#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/files/FileOps.h"
#include "platform/files/SettingsStore.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sqlite3.h>

#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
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

// Whether every folder on the way to `folder` lets the other user through.
bool OtherUserReaches(const QString &folder)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        return false;
    for (;;) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || (info.st_mode & S_IXOTH) == 0)
            return false;
        if (path == "/")
            return true;
        path = QFileInfo(path).absolutePath();
    }
}

// A folder for the race that the other user can reach: the temporary folder, unless it is a
// private one (TMPDIR in a folder of mode 0700), else /tmp or /dev/shm; empty when none is.
QString RaceBase()
{
    for (const QString &base : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/dev/shm")})
        if (OtherUserReaches(base))
            return QFileInfo(base).canonicalFilePath();
    return QString();
}

// Why the race cannot run here, or null where it can.
const char *RaceCannotRun()
{
    if (::geteuid() != 0)
        return "only root can run a process as another user";
    if (RaceBase().isEmpty())
        return "no folder the other user can reach: the temporary folder, /tmp and /dev/shm are "
               "closed to him";
    return nullptr;
}

// The race's own folders in `base` (RaceBase): `root`, which everybody may pass through, and
// in it `shared`, which everybody may write to and which has the sticky bit, as /tmp has.
class RaceFolders {
public:
    explicit RaceFolders(const QString &base)
        : m_top(base + "/tst_SwappedFolder-XXXXXX"),
          m_root(QFileInfo(m_top.path()).canonicalFilePath()),
          m_shared(m_root + "/shared")
    {
        m_made = m_top.isValid() && QDir().mkpath(m_shared)
                 && ::chmod(QFile::encodeName(m_root).constData(), 0755) == 0
                 && ::chmod(QFile::encodeName(m_shared).constData(), 01777) == 0;
    }
    bool made() const { return m_made; }
    const QString &root() const { return m_root; }
    const QString &shared() const { return m_shared; }

private:
    QTemporaryDir m_top;
    QString m_root;
    QString m_shared;
    bool m_made = false;
};

// The other user's second process: it watches his folder (held open as `watched`, whatever
// its name is now) for the new file the program makes beside a target there, named
// `prefix`...".tmp", and at once makes a file of the same name that everybody may write in
// his other folder (`planted`), the one his link leads to. Only system calls run in it.
class Planter {
public:
    Planter(int watched, int planted, const QByteArray &prefix)
    {
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0)
            Run(watched, planted, prefix.constData(), parent);
    }
    ~Planter()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    Planter(const Planter &) = delete;
    Planter &operator=(const Planter &) = delete;
    bool running() const { return m_pid > 0; }

private:
    struct Entry {
        ino64_t inode;
        off64_t offset;
        unsigned short length;
        unsigned char type;
        char name[];
    };

    [[noreturn]] static void Run(int watched, int planted, const char *prefix, pid_t parent)
    {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent
            || ::syscall(SYS_setgroups, 0, nullptr) != 0
            || ::syscall(SYS_setresgid, kOtherUser, kOtherUser, kOtherUser) != 0
            || ::syscall(SYS_setresuid, kOtherUser, kOtherUser, kOtherUser) != 0)
            ::_exit(1);
        const size_t prefixLength = std::strlen(prefix);
        alignas(8) char entries[16384];
        for (;;) {
            ::lseek(watched, 0, SEEK_SET);
            const long read = ::syscall(SYS_getdents64, watched, entries, sizeof entries);
            for (long at = 0; at < read;) {
                const auto *entry = reinterpret_cast<const Entry *>(entries + at);
                const size_t length = std::strlen(entry->name);
                if (length > prefixLength + 4 && std::strncmp(entry->name, prefix, prefixLength) == 0
                    && std::strcmp(entry->name + length - 4, ".tmp") == 0) {
                    const int file = ::openat(planted, entry->name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
                    if (file >= 0) {
                        ::fchmod(file, 0666);
                        ::close(file);
                    }
                }
                at += entry->length;
            }
        }
    }

    pid_t m_pid = -1;
};

// A database of `rows` rows, as a logbook is one.
bool WriteRows(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    const QByteArray sql = "CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                           "i + 1 FROM n WHERE i < "
                           + QByteArray::number(rows) + ") INSERT INTO t SELECT randomblob(100) FROM n";
    const bool made = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
                      && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

// "<rows> <check>" of the database file `name` in the held folder `folder`, read through a
// copy at `copy`; what was wrong where it is no whole database.
QString RowsOf(int folder, const char *name, const QString &copy)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("<fehlt>");
    const QByteArray bytes = Bytes(fd);
    if (bytes.isEmpty())
        return QStringLiteral("<leer>");
    {
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return QStringLiteral("<nicht kopiert>");
    }
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    QString seen = QStringLiteral("<keine Datenbank>");
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT count(*), (SELECT quick_check FROM pragma_quick_check) FROM t",
                              -1, &stmt, nullptr)
               == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        seen = QStringLiteral("%1 %2").arg(sqlite3_column_int(stmt, 0)).arg(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return seen;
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
        if (const char *why = RaceCannotRun())
            QSKIP(why);
        const RaceFolders race(RaceBase());
        QVERIFY(race.made());
        const QString &root = race.root();
        const QString &shared = race.shared();
        const QString home = root + "/home";
        QVERIFY(QDir().mkpath(home));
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

    // The other user also watches his folder for the new file the program makes there and
    // makes a file of that name, which everybody may write, in the folder his link leads to.
    // A backup or a compact's safety copy is refused (the walk met his link) or whole in his
    // folder; none is empty, and no byte of the logbook reaches his file.
    void plantedNameGetsNothing_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("rounds");
        QTest::newRow("backups") << false << kRounds;
        QTest::newRow("safety copies of compacts") << true << kRounds / 3;
    }
    void plantedNameGetsNothing()
    {
        QFETCH(bool, compact);
        QFETCH(int, rounds);
        if (const char *why = RaceCannotRun())
            QSKIP(why);
        const RaceFolders race(RaceBase());
        QVERIFY(race.made());
        const QString &root = race.root();
        const QString &shared = race.shared();
        const QString his = shared + "/z";
        QVERIFY(QDir().mkpath(root + "/check") && QDir().mkpath(his));
        QVERIFY(::chown(QFile::encodeName(his).constData(), kOtherUser, kOtherUser) == 0);
        constexpr int kLogbookRows = 500;
        const QString source = root + "/Logbuch.mdb";
        QVERIFY(WriteRows(source, kLogbookRows));
        QVERIFY(::chmod(QFile::encodeName(source).constData(), 0600) == 0);
        const QString whole = QStringLiteral("%1 ok").arg(kLogbookRows);
        const QString path = shared + "/x/out.mdb";
        Settings().setRunPathDB(source);

        int refused = 0; // the walk met his link
        int done = 0;    // whole in his folder
        QStringList otherwise;
        {
            // His folder x and his link to z trade names again and again.
            const Swapper swapper(shared, his, FolderAndLink);
            QVERIFY(swapper.running());
            // The folder x itself, whatever its name is now.
            int folder = -1;
            for (int tries = 0; folder < 0 && tries < 100000; ++tries)
                folder = ::open(QFile::encodeName(shared + "/x").constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            QVERIFY(folder >= 0);
            const int planted = ::open(QFile::encodeName(his).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(planted >= 0);
            const Planter planter(folder, planted, ".murvex-out.mdb.");
            ::close(planted);
            QVERIFY(planter.running());
            for (int round = 0; round < rounds; ++round) {
                bool made = false;
                if (compact) {
                    ScriptedResponder boxes;
                    boxes.queue(Vb::Cancel);
                    made = clsCompressRepair().Start(false, path) == clsCompressRepair::Outcome::Done;
                    if (!made && boxes.boxes().size() == 1
                        && boxes.boxes().first().text.startsWith("Der Zugriff auf die Murvex-Datenbank wurde verweigert"))
                        ++refused;
                    else if (!made || !boxes.boxes().isEmpty())
                        otherwise << (boxes.boxes().isEmpty() ? QStringLiteral("<kein Kasten>")
                                                              : boxes.boxes().first().text);
                } else {
                    try {
                        clsBackupCopy::CopyDatabase(source, path);
                        made = true;
                    } catch (const MurvexError &error) {
                        if (error.number() == 70)
                            ++refused;
                        else
                            otherwise << QString::number(error.number()) + ", " + error.description();
                    }
                }
                if (!made)
                    continue;
                if (const QString copy = RowsOf(folder, "out.mdb", root + "/check/Kopie.mdb"); copy == whole)
                    ++done;
                else
                    otherwise << QStringLiteral("Runde %1 als erledigt gemeldet: %2").arg(round).arg(copy);
            }
            ::close(folder);
        }
        // His files of the new files' names got nothing.
        const QFileInfoList plantedFiles = QDir(his).entryInfoList(QDir::Files | QDir::Hidden);
        QStringList leaked;
        for (const QFileInfo &file : plantedFiles)
            if (file.size() != 0)
                leaked << file.fileName();
        QVERIFY2(leaked.isEmpty(), qPrintable(QStringLiteral("%1 of %2 planted files got bytes")
                                                  .arg(leaked.size())
                                                  .arg(plantedFiles.size())));
        QVERIFY2(otherwise.isEmpty(), qPrintable(QStringLiteral("%1 of %2: %3")
                                                     .arg(otherwise.size())
                                                     .arg(rounds)
                                                     .arg(otherwise.mid(0, 3).join(" | "))));
        // The race was run: his link was met, copies were made, and he planted names.
        QVERIFY2(refused > 0 && done > 0 && !plantedFiles.isEmpty(),
                 qPrintable(QStringLiteral("%1 refused, %2 whole, %3 planted")
                                .arg(refused)
                                .arg(done)
                                .arg(plantedFiles.size())));
    }
};
MURVEX_TEST(tst_SwappedFolder)
#include "tst_SwappedFolder.moc"
