#include "platform/FileLocking.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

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
// The pauses between the tries of a wait grow from the first to the last.
constexpr std::chrono::milliseconds kFirstPause = 1ms;
constexpr std::chrono::milliseconds kLongestPause = 50ms;
// How often the end of an action is looked for while a modal box of the action is open.
constexpr std::chrono::milliseconds kActionEndCheck = 50ms;

LockCall g_call;
std::chrono::milliseconds g_wait = kDefaultWait;

// The locks that timed out in the running action, and the level of the event loop that runs
// it: the action ends when that loop (or one further out) handles events again.
QSet<QString> g_timedOut;
int g_actionLoopLevel = 0;
// Each action's watch for its end has its own number; a watch of an action that is over
// (forgotten at once) finds another number and ends.
quint64 g_watch = 0;
bool g_watching = false;

bool InMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void WatchForTheActionsEnd(std::chrono::milliseconds after)
{
    QTimer::singleShot(after, QCoreApplication::instance(), [watch = g_watch] {
        if (!g_watching || watch != g_watch)
            return;
        // A timer that fires in a modal box's loop fires inside the action.
        if (QThread::currentThread()->loopLevel() > g_actionLoopLevel) {
            WatchForTheActionsEnd(kActionEndCheck);
            return;
        }
        ForgetTimeouts();
    });
}

void RememberTimeout(const QString &name)
{
    if (!InMainThread())
        return;
    g_timedOut.insert(name);
    if (g_watching)
        return;
    g_watching = true;
    ++g_watch;
    // Code that runs before any event loop (the start, a test) ends its action in the first
    // loop that handles events.
    g_actionLoopLevel = std::max(1, QThread::currentThread()->loopLevel());
    WatchForTheActionsEnd(0ms);
}

bool TimedOutInThisAction(const QString &name)
{
    return InMainThread() && g_timedOut.contains(name);
}

int CallLock(int fd)
{
    return g_call ? g_call(fd, LOCK_EX | LOCK_NB) : ::flock(fd, LOCK_EX | LOCK_NB);
}
}

bool NoLocksHere(int code)
{
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS || code == EINVAL;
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
    if (TimedOutInThisAction(name)) {
        Answer answer = Try(fd);
        answer.toldBefore = answer.outcome == Outcome::Held;
        return answer;
    }
    auto pause = kFirstPause;
    for (;;) {
        const Answer answer = Try(fd);
        if (answer.outcome != Outcome::Held)
            return answer;
        const auto now = Clock::now();
        if (now >= deadline) {
            RememberTimeout(name);
            return answer;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
    }
}

bool StillNamed(int fd, const QString &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::chrono::milliseconds WaitTime() { return g_wait; }

QString WaitTimeInWords()
{
    const qint64 ms = g_wait.count();
    if (ms % 1000 != 0)
        return QStringLiteral("%1 Millisekunden").arg(ms);
    return ms == 1000 ? QStringLiteral("1 Sekunde") : QStringLiteral("%1 Sekunden").arg(ms / 1000);
}

void SetLockCall(LockCall call) { g_call = std::move(call); }

void SetWaitTime(std::chrono::milliseconds wait) { g_wait = wait < 0ms ? kDefaultWait : wait; }

void ForgetTimeouts()
{
    g_timedOut.clear();
    g_watching = false;
}
}
