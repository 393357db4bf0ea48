#pragma once
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

// Opens an existing database file: never creates one, never exclusive (the flag is accepted
// and ignored). Read-only opens take a shared read; an open for writing fails at once when the
// file cannot be written. A missing file fails with 3024, a file that is no database with 3343.
Database OpenDatabase(const QString &path, bool exclusive = false, bool readOnly = false);

// Engine-wide settings and maintenance.
namespace DBEngine {
// The secured set-up: workgroup file, account and password set once at start.
void SetSystemDB(const QString &path);
QString SystemDB();
void SetDefaultUser(const QString &user);
QString DefaultUser();
void SetDefaultPassword(const QString &password);
QString DefaultPassword();

// The marker in the file header of a secured logbook file (PRAGMA application_id).
constexpr int kSecuredApplicationId = 0x4D525658;   // "MRVX"

// Decides whether a secured file may be opened; it is asked on every open of a secured file.
// The default refuses (error 3029). The sign-on installs the real check.
using SecuredOpenCheck = std::function<bool()>;
void SetSecuredOpenCheck(SecuredOpenCheck check);

// Checks the file and rebuilds its indexes; returns the findings (empty: the file is sound).
QStringList RepairDatabase(const QString &path);
// Writes a compacted copy of `source` to `target` (which must not exist).
void CompactDatabase(const QString &source, const QString &target);
// Compacts the database file in place, under SQLite's own locks, in one journaled
// transaction: the file stays the same file, so other programs that have it open keep
// writing to it. No one else reads or writes the file while it is compacted; what others
// committed before is in the compacted file, and what they commit meanwhile waits for the
// end (or, past their own busy timeout, is refused to them with SQLite's error). A failure
// or a crash leaves the file as it was. Failures: 3218 another program holds the
// file beyond the busy timeout; a write that fails names the file with the system's cause
// (OsError::WriteError).
void CompactInPlace(const QString &path);
// Copies a database file through SQLite's online backup into a file beside `target`, which
// is forced to disk and then replaces `target` in one rename (FileOps::CopyThrough). The
// copy is always a consistent database: a write of an earlier run that was cut off is rolled
// back first. Failures: 53 no source, 70 the file cannot be read, 76 no target
// folder, 3218 another program holds the file, engine errors for a file that is no database.
void CopyDatabase(const QString &source, const QString &target);
// Whether another program holds the file so that it cannot be read now: its lock outlasted
// the busy timeout (3218). Any other failure gives false; the caller's own reads tell it.
bool InUseByAnotherProgram(const QString &path);
// Nothing to wait for with this engine; kept for callers that let the engine catch up.
inline void Idle() {}

// Busy timeout in milliseconds for files that another program holds (default 5000).
void SetBusyTimeout(int milliseconds);

// Seam: whether a file is write-protected (default: the file system says so). Tests set it
// because they run as root, for whom no file is write-protected.
using WriteProtectedProbe = std::function<bool(const QString &path)>;
void SetWriteProtectedProbe(WriteProtectedProbe probe);
}
