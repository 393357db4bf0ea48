#include "platform/files/FileLocking.h"

#include "platform/files/HoldWait.h"

#include <QFile>

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace FileLocking {
namespace {
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kDefaultWait = 5s;
// An interrupted call is tried this often in all, with a short pause before each new try:
// a signal that comes now and then lets one of them through, one that never stops ends it.
constexpr int kTriesWhenInterrupted = 10;
constexpr std::chrono::milliseconds kPauseAfterInterruption = 1ms;

LockCall g_call;
std::chrono::milliseconds g_wait = kDefaultWait;

int CallLock(int fd)
{
    return g_call ? g_call(fd, LOCK_EX | LOCK_NB) : ::flock(fd, LOCK_EX | LOCK_NB);
}

// Whether an errno of flock means that the file system keeps no locks.
bool NoLocksHere(int code)
{
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS || code == EINVAL;
}
}

Answer Try(int fd)
{
    for (int tries = 1;; ++tries) {
        if (CallLock(fd) == 0)
            return {Outcome::Locked, 0};
        const int code = errno;
        if (NoLocksHere(code))
            return {Outcome::NoLocks, code};
        if (code == EWOULDBLOCK)
            return {Outcome::Held, code};
        if (code != EINTR || tries >= kTriesWhenInterrupted)
            return {Outcome::Failed, code};
        std::this_thread::sleep_for(kPauseAfterInterruption);
    }
}

Answer Wait(int fd, const QString &name) { return Wait(fd, name, Deadline()); }

Clock::time_point Deadline() { return Clock::now() + g_wait; }

Answer Wait(int fd, const QString &name, Clock::time_point deadline)
{
    HoldWait::Wait wait(name, deadline);
    for (;;) {
        Answer answer = Try(fd);
        if (answer.outcome != Outcome::Held)
            return answer;
        if (!wait.pause())
            return answer;
    }
}

bool StillNamed(int fd, const QString &path)
{
    return StillNamed(fd, AT_FDCWD, QFile::encodeName(path));
}

bool StillNamed(int fd, int folder, const QByteArray &name)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0
           && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

QString WaitTimeInWords()
{
    const qint64 ms = g_wait.count();
    if (ms % 1000 != 0)
        return QStringLiteral("%1 Millisekunden").arg(ms);
    return ms == 1000 ? QStringLiteral("1 Sekunde") : QStringLiteral("%1 Sekunden").arg(ms / 1000);
}

void SetLockCall(LockCall call) { g_call = std::move(call); }

void SetWaitTime(std::chrono::milliseconds wait) { g_wait = wait < 0ms ? kDefaultWait : wait; }

}
