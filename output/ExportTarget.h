#pragma once
#include <QString>

// An export file must never be the logbook in use (PathDB) or the workgroup file (SystemDB):
// writing the export there destroys it. True when the path names one of them, also through
// another spelling of the path, a symbolic link or a hard link.
bool IsProgramDatabase(const QString &path);

// Tells the user that such a target is refused: "Die Exportdatei darf nicht die
// Murvex-Datenbank selbst sein !!!" (critical icon, title the application name).
void RefuseProgramDatabaseTarget();
