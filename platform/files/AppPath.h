#pragma once
#include <QString>

// The program folder, ending in "/". The program keeps its database, logs and profiles there.
QString AppPath();
// A folder's path with its links resolved, so an installation reached through a link is the
// same installation; a folder that is not there has its cleaned absolute path.
QString CanonicalFolder(const QString &path);
// Seam: another folder for tests (empty restores the executable's folder).
void SetAppPathOverride(const QString &path);
