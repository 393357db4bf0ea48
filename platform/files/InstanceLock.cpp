#include "platform/files/InstanceLock.h"

#include "platform/core/Errors.h"
#include "platform/files/AppPath.h"
#include "platform/files/FileLocking.h"
#include "platform/files/OsError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_overridePath;
std::unique_ptr<QLockFile> g_lock;
InstanceLockAttempt g_attempt;

const QString kCannotCheck = QStringLiteral("Murvex kann so nicht prüfen, ob es schon läuft.");

QString CacheLockFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/murvex-runtime");
}

// A folder of the user's own: created for the user alone; one that others may enter is
// refused.
QString PrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QString();
    constexpr QFile::Permissions ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
        | QFile::WriteUser | QFile::ExeUser;
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(folder, ownerOnly);
    return QFileInfo(folder).permissions() & others ? QString() : folder;
}

// What stands at the lock's place must be a file the lock can be: a folder, a link or any
// other kind of entry the program did not make is left alone and named to the user.
void RefuseWhatIsNoLock(const QString &path)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || S_ISREG(entry.st_mode))
        return;
    const QString what = S_ISDIR(entry.st_mode) ? QStringLiteral("ein Ordner")
                         : S_ISLNK(entry.st_mode) ? QStringLiteral("eine Verknüpfung")
                                                  : QStringLiteral("keine gewöhnliche Datei");
    throw MurvexError(75, QStringLiteral("An der Stelle der Sperrdatei \"%1\" steht %2. Murvex "
                                         "kann so nicht prüfen, ob es schon läuft. Entfernen "
                                         "Sie den Eintrag und starten Sie Murvex erneut.")
                              .arg(QDir::toNativeSeparators(path), what));
}

QLockFile::LockError TryLockOnce(QLockFile &lock)
{
    if (g_attempt)
        return g_attempt(lock);
    return lock.tryLock(0) ? QLockFile::NoError : lock.error();
}

// Starts of one installation look at, take over and take the lock one after the other, each
// holding a system lock on the lock's folder meanwhile. Without the turns, one start could
// remove as left over the lock file that another has just made and not yet locked, and both
// would run. The turn is waited for a bounded time; on a file system without such locks the
// starts go without turns.
class LockFolderTurn {
public:
    explicit LockFolderTurn(const QString &lockPath)
    {
        const QString folderPath = QFileInfo(lockPath).absolutePath();
        m_fd = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return; // the lock attempt itself names what is wrong with the place
        const FileLocking::Answer answer = FileLocking::Wait(m_fd, folderPath);
        if (answer.outcome == FileLocking::Outcome::Locked
            || answer.outcome == FileLocking::Outcome::NoLocks)
            return;
        ::close(m_fd);
        m_fd = -1;
        const QString lock = QDir::toNativeSeparators(lockPath);
        if (answer.outcome == FileLocking::Outcome::Held)
            throw MurvexError(75, QStringLiteral("Der Ordner der Sperrdatei \"%1\" ist seit "
                                                 "über %2 belegt. %3 Starten Sie Murvex erneut.")
                                      .arg(lock, FileLocking::WaitTimeInWords(), kCannotCheck));
        throw MurvexError(75, QStringLiteral("Der Ordner der Sperrdatei \"%1\" lässt sich nicht "
                                             "sperren (%2). %3 Starten Sie Murvex erneut.")
                                  .arg(lock, OsError::Text(answer.code), kCannotCheck));
    }
    ~LockFolderTurn()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockFolderTurn(const LockFolderTurn &) = delete;
    LockFolderTurn &operator=(const LockFolderTurn &) = delete;

private:
    int m_fd = -1;
};

[[noreturn]] void ThrowLockNotMade(const QString &path, QLockFile::LockError error)
{
    // Qt tells only the kind of failure; the one it does not name is mostly a full disk.
    const QString reason = error == QLockFile::PermissionError
                               ? OsError::Text(EACCES)
                               : QStringLiteral("die Datei kann nicht angelegt oder "
                                                "geschrieben werden, etwa weil der "
                                                "Datenträger voll ist");
    throw MurvexError(75, QStringLiteral("Die Sperrdatei \"%1\" kann nicht angelegt werden "
                                         "(%2). %3 Beheben Sie die Ursache und starten Sie "
                                         "Murvex erneut.")
                              .arg(QDir::toNativeSeparators(path), reason, kCannotCheck));
}

// The lock file holds only the process's number and the machine's name, but it is the
// user's alone as every file of the program; Qt makes it with the default mode.
void MakeOwnerOnly(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat entry {};
    if (::fstat(fd, &entry) == 0 && S_ISREG(entry.st_mode) && (entry.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    ::close(fd);
}

// A running instance holds a system lock on its lock file for as long as it runs (Qt's lock
// file takes one). A lock file that no process holds is left over from a run that ended
// without removing it, whatever it holds: it is removed, under the same system lock, so two
// starting instances never remove each other's new lock. One whose lock cannot be taken (held,
// or on a file system without locks, where nobody can tell) stays. True when it was removed.
bool RemoveUnheldLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // gone meanwhile: try again
    bool removed = false;
    struct stat opened {};
    if (FileLocking::Try(fd).outcome == FileLocking::Outcome::Locked && ::fstat(fd, &opened) == 0
        && S_ISREG(opened.st_mode) && FileLocking::StillNamed(fd, path))
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}
}

QString InstanceLockFolder()
{
    // Qt makes up a folder in the shared temporary folder when the variable is not set.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    return PrivateFolder(CacheLockFolder());
}

QString InstanceLockPath()
{
    if (!g_overridePath.isEmpty())
        return g_overridePath;
    const QString lockFolder = InstanceLockFolder();
    if (lockFolder.isEmpty())
        return QString();
    // The same installation reached through another path (a link) has the same name.
    const QString programFolder = CanonicalFolder(AppPath());
    const QByteArray hash =
        QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return lockFolder + QStringLiteral("/Murvex-") + QString::fromLatin1(hash.left(16))
        + QStringLiteral(".lock");
}

bool AnotherInstanceRunning()
{
    if (g_lock && g_lock->isLocked())
        return false; // this process is the running instance
    const QString path = InstanceLockPath();
    if (path.isEmpty())
        throw MurvexError(75, QStringLiteral("Für die Sperrdatei kann kein Ordner angelegt "
                                             "werden, den nur Sie öffnen dürfen (\"%1\"). %2 "
                                             "Beheben Sie die Ursache und starten Sie Murvex "
                                             "erneut.")
                                  .arg(QDir::toNativeSeparators(CacheLockFolder()),
                                       kCannotCheck));
    RefuseWhatIsNoLock(path);
    const LockFolderTurn turn(path);
    auto lock = std::make_unique<QLockFile>(path);
    // A lock counts as stale only when its process is gone, however long a run lasts.
    lock->setStaleLockTime(0);
    QLockFile::LockError error = TryLockOnce(*lock);
    // Qt takes over a lock that names a process no longer running; one it cannot read (left
    // empty or garbled by a power cut) or that names another machine it leaves in place.
    if (error == QLockFile::LockFailedError && RemoveUnheldLock(path))
        error = TryLockOnce(*lock);
    if (error == QLockFile::LockFailedError)
        return true;
    if (error != QLockFile::NoError)
        ThrowLockNotMade(path, error);
    MakeOwnerOnly(path);
    g_lock = std::move(lock);
    return false;
}

void SetInstanceLockAttempt(InstanceLockAttempt attempt)
{
    g_attempt = std::move(attempt);
}

void SetInstanceLockPath(const QString &path)
{
    g_lock.reset();
    g_overridePath = path;
}
