#pragma once
#include <QString>

// The previous-instance test: a lock file in the user's runtime folder. The first instance
// takes it and holds it to the end of the run; a lock left by a crashed run is taken over.
// Returns true when another running instance holds the lock.
bool AnotherInstanceRunning();

// Seam: another lock file path (empty restores the runtime folder's). A lock this process
// holds is released first.
void SetInstanceLockPath(const QString &path);
QString InstanceLockPath();
