#pragma once
#include <QString>

// The program folder, ending in "/". The program keeps its database, logs and profiles there.
QString AppPath();
// Seam: another folder for tests (empty restores the executable's folder).
void SetAppPathOverride(const QString &path);
