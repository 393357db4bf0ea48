#pragma once
#include <QString>

#include <chrono>
#include <functional>

// The one way the program waits for a file that another program holds: a lock of its own
// (FileLocking) or a database file the engine reads or writes. A wait pauses, a little longer
// each time, until its deadline, and the hourglass pointer shows from its first pause until
// the program handles events again.
// A hold that outlasted its wait is not waited for again in the same action: the rest of the
// action tries it once, and a failure then is one the user has been told of. An action ends
// when control is back in the event loop that ran it (a modal box the action shows runs a loop
// of its own inside the action, a dialog the program opens does not: see DialogScope); in the
// main thread only, other threads always wait.
namespace HoldWait {

using Clock = std::chrono::steady_clock;

class Wait {
public:
    // A wait for the file `name` until `deadline` at most.
    Wait(const QString &name, Clock::time_point deadline);
    // After a try that found the file held: pauses and returns true, or returns false when
    // the wait is over. A wait that runs out is remembered for the rest of the action; a
    // file that ran out earlier in the action is not waited for at all.
    bool pause();
    // Whether the file ran out of its wait earlier in the action, so this one did not wait.
    bool toldBefore() const { return m_toldBefore; }

private:
    QString m_name;
    Clock::time_point m_deadline;
    std::chrono::milliseconds m_pause;
    bool m_toldBefore = false;
};

// Whether a wait for the file `name` in the running action gave up without waiting, because the
// file had run out of its wait earlier in the action: the failure that follows is the one the
// user has been told of, and no box tells it again. Main thread only (false elsewhere).
bool GaveUpAsToldBefore(const QString &name);

// Everything the program does while the object lives is one action, whatever event loops run
// inside it: the start, which runs before the program's event loop does. Its memory of the
// files that ran out of their waits ends with the object.
class OneAction {
public:
    OneAction();
    ~OneAction();
    OneAction(const OneAction &) = delete;
    OneAction &operator=(const OneAction &) = delete;
};

// While the object lives, a modal dialog of the program runs its event loop: each click or key
// in the dialog is an action of its own, with no memory of the holds the action that opened it
// was told of. When the object goes, that action goes on with its memory as it was, and still
// ends when its own loop handles events again. Inside a OneAction nothing changes.
class DialogScope {
public:
    DialogScope();
    ~DialogScope();
    DialogScope(const DialogScope &) = delete;
    DialogScope &operator=(const DialogScope &) = delete;

private:
    bool m_opened = false;
};

// Ends the running action's memory of the files that ran out of their waits: the user's
// "Wiederholen" asks for a new wait; tests start each case fresh.
void ForgetTimeouts();

// Seam: the one call that pauses a wait (a sleep unless a test sets another; an empty call
// restores it). It runs while the wait runs, so a test sees what the user sees then.
using PauseCall = std::function<void(std::chrono::milliseconds)>;
void SetPauseCall(PauseCall call);
}
