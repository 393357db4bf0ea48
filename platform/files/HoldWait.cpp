#include "platform/files/HoldWait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <thread>
#include <utility>

namespace HoldWait {
namespace {
using namespace std::chrono_literals;

// The pauses between the tries of a wait grow from the first to the last.
constexpr std::chrono::milliseconds kFirstPause = 1ms;
constexpr std::chrono::milliseconds kLongestPause = 50ms;
// How often the end of an action is looked for while a modal box of the action is open.
constexpr std::chrono::milliseconds kActionEndCheck = 50ms;

PauseCall g_pause;

// The files that ran out of their waits in the running action, and the level of the event
// loop that runs it: the action ends when that loop (or one further out) handles events
// again, or when the action that the program marked as one ends.
QSet<QString> g_timedOut;
// The outside causes the boxes of the running action told, each with its place.
QSet<QString> g_told;
int g_actionLoopLevel = 0;
// The innermost event loop an action may end in: the loop of the innermost open dialog, so an
// action of the dialog never ends in a loop further out.
int g_lowestActionLoop = 1;
int g_oneActions = 0;
// Each action's watch for its end has its own number; a watch of an action that is over
// (forgotten at once) finds another number and ends.
quint64 g_watch = 0;
bool g_watching = false;

// The memory of each action that opened a dialog still open, the innermost last.
struct OpenerMemory {
    QSet<QString> timedOut;
    QSet<QString> told;
    int actionLoopLevel;
    int lowestActionLoop;
    int oneActions;
    bool watching;
};
QList<OpenerMemory> g_openers;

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
        // A timer that fires in a modal box's loop fires inside the action, and so does
        // every timer of an action marked as one.
        if (g_oneActions > 0 || QThread::currentThread()->loopLevel() > g_actionLoopLevel) {
            WatchForTheActionsEnd(kActionEndCheck);
            return;
        }
        ForgetTimeouts();
    });
}

// Watches for the end of the running action, whose memory now holds something.
void WatchTheAction()
{
    if (g_watching)
        return;
    g_watching = true;
    ++g_watch;
    // Code that runs before any event loop (a test), or before the loop of a dialog it opens,
    // ends its action in the first loop that handles events.
    g_actionLoopLevel = std::max(g_lowestActionLoop, QThread::currentThread()->loopLevel());
    WatchForTheActionsEnd(0ms);
}

void RememberTimeout(const QString &name)
{
    if (!InMainThread())
        return;
    g_timedOut.insert(name);
    WatchTheAction();
}

// One key for a cause at a place: a place is a file or folder, named as the file system
// reaches it from here.
QString ToldKey(OutsideCause cause, const QString &place)
{
    return QString::number(int(cause)) + QLatin1Char('|')
           + QDir::cleanPath(QFileInfo(place).absoluteFilePath());
}

bool TimedOutInThisAction(const QString &name)
{
    return InMainThread() && g_timedOut.contains(name);
}

bool g_hourglassShown = false;

// Shows the hourglass until the program handles events again: the engine waits inside the
// database library, which never says when a wait that succeeded ends. In the main thread only;
// shown once however often it is asked for meanwhile.
void ShowHourglassUntilIdle()
{
    if (g_hourglassShown || !qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || !InMainThread())
        return;
    g_hourglassShown = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        g_hourglassShown = false;
        QGuiApplication::restoreOverrideCursor();
    });
}
}

Wait::Wait(const QString &name, Clock::time_point deadline)
    : m_name(name), m_deadline(deadline), m_pause(kFirstPause),
      m_ranOutBefore(TimedOutInThisAction(name))
{
}

bool Wait::pause()
{
    if (m_ranOutBefore)
        return false;
    const auto now = Clock::now();
    if (now >= m_deadline) {
        RememberTimeout(m_name);
        return false;
    }
    // The windows stop while the wait runs: the pointer says so.
    ShowHourglassUntilIdle();
    const auto pause = std::min<Clock::duration>(m_pause, m_deadline - now);
    const auto milliseconds =
        std::max(1ms, std::chrono::ceil<std::chrono::milliseconds>(pause));
    if (g_pause)
        g_pause(milliseconds);
    else
        std::this_thread::sleep_for(pause);
    m_pause = std::min(m_pause * 2, kLongestPause);
    return true;
}

bool Told(OutsideCause cause, const QString &place)
{
    return cause != OutsideCause::None && InMainThread() && g_told.contains(ToldKey(cause, place));
}

void RecordTold(OutsideCause cause, const QString &place)
{
    if (cause == OutsideCause::None || !InMainThread())
        return;
    g_told.insert(ToldKey(cause, place));
    WatchTheAction();
}

OneAction::OneAction() { ++g_oneActions; }

OneAction::~OneAction()
{
    if (--g_oneActions == 0)
        ForgetTimeouts();
}

DialogScope::DialogScope()
{
    if (!InMainThread())
        return;
    m_opened = true;
    // Also a dialog that the start opens: each click in it is an action of its own.
    g_openers.append({std::exchange(g_timedOut, {}), std::exchange(g_told, {}),
                      g_actionLoopLevel, g_lowestActionLoop, std::exchange(g_oneActions, 0),
                      g_watching});
    // The opener's watch ends in the dialog's loop; a new one takes over when the dialog closes.
    g_watching = false;
    g_lowestActionLoop = QThread::currentThread()->loopLevel() + 1;
}

DialogScope::~DialogScope()
{
    if (!m_opened)
        return;
    OpenerMemory opener = g_openers.takeLast();
    g_timedOut = std::move(opener.timedOut);
    g_told = std::move(opener.told);
    g_actionLoopLevel = opener.actionLoopLevel;
    g_lowestActionLoop = opener.lowestActionLoop;
    g_oneActions = opener.oneActions;
    g_watching = opener.watching;
    if (g_watching) {
        ++g_watch;
        WatchForTheActionsEnd(0ms);
    }
}

void ForgetTimeouts()
{
    g_timedOut.clear();
    g_told.clear();
    g_watching = false;
}

void SetPauseCall(PauseCall call) { g_pause = std::move(call); }
}
