#include "platform/InstanceLock.h"

#include "platform/AppPath.h"
#include "platform/Errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_overridePath;
std::unique_ptr<QLockFile> g_lock;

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

// A running instance holds a system lock on its lock file for as long as it runs (Qt's lock
// file takes one). A lock file that no process holds is left over from a run that ended
// without removing it, whatever it holds: it is removed, under the same system lock, so two
// starting instances never remove each other's new lock. True when it was removed.
bool RemoveUnheldLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // gone meanwhile: try again
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0
        && ::lstat(name.constData(), &named) == 0 && S_ISREG(opened.st_mode)
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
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
    return PrivateFolder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                         + QStringLiteral("/murvex-runtime"));
}

QString InstanceLockPath()
{
    if (!g_overridePath.isEmpty())
        return g_overridePath;
    const QString lockFolder = InstanceLockFolder();
    if (lockFolder.isEmpty())
        return QString();
    // The same installation reached through another path (a link) has the same name.
    const QFileInfo folder(AppPath());
    QString programFolder = folder.canonicalFilePath();
    if (programFolder.isEmpty())
        programFolder = QDir::cleanPath(folder.absoluteFilePath());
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
        return false; // no private folder for the lock: nothing to test against
    RefuseWhatIsNoLock(path);
    auto lock = std::make_unique<QLockFile>(path);
    // A lock counts as stale only when its process is gone, however long a run lasts.
    lock->setStaleLockTime(0);
    bool locked = lock->tryLock(0);
    // Qt takes over a lock that names a process no longer running; one it cannot read (left
    // empty or garbled by a power cut) or that names another machine it leaves in place.
    if (!locked && lock->error() == QLockFile::LockFailedError && RemoveUnheldLock(path))
        locked = lock->tryLock(0);
    if (!locked)
        return lock->error() == QLockFile::LockFailedError;
    g_lock = std::move(lock);
    return false;
}

void SetInstanceLockPath(const QString &path)
{
    g_lock.reset();
    g_overridePath = path;
}
