#pragma once
#include <QLockFile>
#include <QString>
#include <functional>

// The previous-instance test: a lock file in the user's runtime folder, named after the
// program folder, so one installation runs once per user while another installation of the
// program is not held up. The first instance takes it and holds it to the end of the run; a
// lock left by a run that is no longer running is taken over, whatever it holds (a power cut
// may leave it empty or garbled). Returns true when another running instance of this
// installation holds the lock. The program never runs without the lock: where something else
// than a file stands at the lock's place (a folder, a link), it is left alone, and where the
// lock cannot be made (no private folder for it, no permission, a full disk), MurvexError 75
// names the place in German. The lock file is the user's alone (0600). Starts at the same
// moment take turns, so exactly one of them runs.
bool AnotherInstanceRunning();

// Seam: another lock file path (empty restores the one made from the program folder). A lock
// this process holds is released first.
void SetInstanceLockPath(const QString &path);
// Empty when no private folder can be made for the lock.
QString InstanceLockPath();

// Seam: the one attempt to take the lock file (the default tries it once, without waiting,
// and tells Qt's error); tests make it fail as a full disk or a missing permission would.
// An empty function restores the default.
using InstanceLockAttempt = std::function<QLockFile::LockError(QLockFile &lock)>;
void SetInstanceLockAttempt(InstanceLockAttempt attempt);

// The folder of the lock: the user's runtime folder ($XDG_RUNTIME_DIR, each login has its
// own); where that is not set or not usable, a private folder in the user's cache folder,
// never a folder that other users share.
QString InstanceLockFolder();
