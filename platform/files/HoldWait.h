#pragma once
#include "platform/core/Errors.h"

#include <QString>

#include <chrono>
#include <functional>

// The one way the program waits for a file that another program holds: a lock of its own
// (FileLocking) or a database file the engine reads or writes. A wait pauses, a little longer
// each time, until its deadline, and the hourglass pointer shows from its first pause until
// the program handles events again.
// A hold that outlasted its wait is not waited for again in the same action: the rest of the
// action tries it once. That spares the user a second wait, never a box: what the user was told
// is recorded by the box that told it (Told, RecordTold). An action ends when control is back
// in the event loop that ran it (a modal box the action shows runs a loop of its own inside the
// action, a dialog the program opens does not: see DialogScope); in the main thread only, other
// threads always wait.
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

private:
    QString m_name;
    Clock::time_point m_deadline;
    std::chrono::milliseconds m_pause;
    bool m_ranOutBefore = false;
};

// What the boxes of the running action told: a box that tells an outside cause (another
// program's hold, a full disk, a size limit) records it with its place, and a later failure of
// the same cause at the same place in the action shows no second box. A failure whose cause no
// box of the action told always gets its box. Main thread only: elsewhere nothing is recorded
// and nothing counts as told.
bool Told(OutsideCause cause, const QString &place);
void RecordTold(OutsideCause cause, const QString &place);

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
// was told of or waited for. When the object goes, that action goes on with its memory as it was, and still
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

// Ends the running action's memory of the files that ran out of their waits and of what its
// boxes told: the user's "Wiederholen" asks for a new wait, and a failure then gets its box
// again; tests start each case fresh.
void ForgetTimeouts();

// Seam: the one call that pauses a wait (a sleep unless a test sets another; an empty call
// restores it). It runs while the wait runs, so a test sees what the user sees then.
using PauseCall = std::function<void(std::chrono::milliseconds)>;
void SetPauseCall(PauseCall call);
}
