#include "platform/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

namespace {
QString g_overridePath;
std::unique_ptr<QLockFile> g_lock;
}

QString InstanceLockPath()
{
    if (!g_overridePath.isEmpty())
        return g_overridePath;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Murvex.lock");
}

bool AnotherInstanceRunning()
{
    if (g_lock && g_lock->isLocked())
        return false; // this process is the running instance
    auto lock = std::make_unique<QLockFile>(InstanceLockPath());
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
