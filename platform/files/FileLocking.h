#pragma once
#include "platform/files/HoldWait.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

// The one way the program takes a lock (flock, exclusive) on a file of its own: the file a
// write fills beside its target, the settings file's lock file, the folder of the instance
// lock while a start takes its turn. Every user gets the same answers from the file system:
// - a file system that keeps no locks (ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL; a network file
//   system without a lock service) is no error: the user goes on without a lock;
// - an interrupted call (EINTR) is tried again, a few times with a short pause; one that is
//   interrupted every time ends with that cause;
// - a lock someone else holds is waited for until a deadline at most, or not at all, as
//   HoldWait waits for every hold of another program (under the hourglass, and not again in
//   the same action once a wait ran out).
namespace FileLocking {

enum class Outcome {
    Locked,  // the descriptor holds the lock
    NoLocks, // the file system keeps no locks: go on without one
    Held,    // someone else holds the lock (after a wait: until its deadline)
    Failed,  // the lock cannot be taken; `code` tells why (EINTR: interrupted every time)
};

struct Answer {
    Outcome outcome = Outcome::Failed;
    int code = 0;  // the errno of the last try; 0 when locked
};

// Tries to lock `fd` once, without waiting for another holder.
Answer Try(int fd);
// Takes the lock on `fd`, waiting for another holder at most the wait time. `name` (the locked
// file) tells the lock apart from others for the memory of the running action.
Answer Wait(int fd, const QString &name);
// The same, waiting until `deadline` at most: a user that tries several files in turn (one that
// was replaced meanwhile) shares one deadline among them.
using Clock = HoldWait::Clock;
Answer Wait(int fd, const QString &name, Clock::time_point deadline);
// The deadline of a wait that starts now.
Clock::time_point Deadline();

// How long Wait waits (five seconds unless a test sets another time), in words for a message
// ("5 Sekunden").
QString WaitTimeInWords();

// Whether `fd` is still the file named `path` (not followed if a link): a lock on a file that
// lost its name, or whose name another file took meanwhile, guards nothing.
bool StillNamed(int fd, const QString &path);
// The same for the entry `name` in the folder held open as `folder`.
bool StillNamed(int fd, int folder, const QByteArray &name);

// Seams: the one call that tries a lock (flock(fd, operation) unless a test sets another, which
// returns 0, or -1 with errno set), and the time Wait waits; an empty call and a negative time
// restore the real ones.
using LockCall = std::function<int(int fd, int operation)>;
void SetLockCall(LockCall call);
void SetWaitTime(std::chrono::milliseconds wait);
}
