#include "platform/InstanceLock.h"

#include "platform/AppPath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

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
    auto lock = std::make_unique<QLockFile>(path);
    // A lock counts as stale only when its process is gone, however long a run lasts.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError;
    g_lock = std::move(lock);
    return false;
}

void SetInstanceLockPath(const QString &path)
{
    g_lock.reset();
    g_overridePath = path;
}
