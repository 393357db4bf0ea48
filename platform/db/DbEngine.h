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

// What the check of a database file found.
struct RepairResult {
    // The check stops once it has found this many faults.
    static constexpr int kFindingsLimit = 10000;
    // The integrity check's findings before anything was mended (empty: the file is sound),
    // SQLite's own words, one line each.
    QStringList findings;
    // The findings were faults of indexes only, and rebuilding the indexes mended them: a
    // check afterwards found the file sound.
    bool repaired = false;
    bool sound() const { return findings.isEmpty() || repaired; }
    // The check stopped at its limit: the file may hold more faults than the findings.
    bool stoppedAtLimit() const { return findings.size() >= kFindingsLimit; }
};
// Checks the file and rebuilds its indexes, in one transaction. Where the check finds damage
// in the data itself, or the rebuilt indexes still do not pass a second check, the file stays
// as it was. A file too damaged to be read gives its error as the one finding. A cause outside
// the file is thrown, never told as a finding: 3218 another program holds the file beyond the
// busy timeout, a failed write names the file (OsError::WriteError: 61 a full disk, 75 a size
// limit) or the temporary folder where the rebuild sorts.
RepairResult RepairDatabase(const QString &path);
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
// is forced to disk and then replaces `target` in one rename (FileOps::CopyThrough). SQLite
// writes that new file through the descriptor it was made with in the folder the walk of
// `target` holds, never by its path, so no byte of the copy reaches any other file. The
// copy is always a consistent database: a write of an earlier run that was cut off is rolled
// back first; and it takes the target's name only when the new file holds it whole (the
// pages copied, as long as they are), else it is refused (75). Failures: 53 no source, 70
// the file cannot be read or a link on the way is refused, 76 no target folder, 3218 another
// program holds the file, engine errors for a file that is no database.
void CopyDatabase(const QString &source, const QString &target);
// Whether another program holds the file so that it cannot be read now: its lock outlasted
// the busy timeout (3218). Any other failure gives false; the caller's own reads tell it.
bool InUseByAnotherProgram(const QString &path);
// Seam: runs when a look found the file free, before the caller reads it (a test starts
// another program's hold there). An empty call removes it.
void SetAfterLookCall(std::function<void()> call);
// Nothing to wait for with this engine; kept for callers that let the engine catch up.
inline void Idle() {}

// The folder SQLite puts its temporary files in (the copy a compact builds, the sort runs of
// an index build): as SQLite chooses it, SQLITE_TMPDIR, else TMPDIR, else /var/tmp, /usr/tmp,
// /tmp, the first that can be written. The variables count as SQLite read them when it
// started; asked before any database opened, the answer starts SQLite.
QString TemporaryFolder();

// The room a compact of a database file needs while it runs, and where.
struct CompactRoom {
    // Bytes the compacted data needs at least, in the temporary folder and again in the
    // file's folder (the journal of the pages it rewrites).
    qint64 least = 0;
    // Bytes it takes at most there: the pages of the file that hold data.
    qint64 most = 0;
    // Bytes a copy of the file takes (CopyDatabase): all its pages, the free ones too.
    qint64 copy = 0;
};
CompactRoom RoomForCompact(const QString &path);
// Refuses a compact that surely cannot fit before anything is written: 61 naming the
// temporary folder or the file's folder where its free space is less than `room.least`
// (both needs on one disk where the two folders share it), with the size needed. With a
// `keptCopy`, the copy of the file that is made before the compact and kept at that path
// (the safety copy) is refused the same way: its folder needs `room.copy`, and a disk it
// shares with the compact's folders needs the copy and the compact together, less the file
// the copy replaces.
void CheckRoomForCompact(const QString &path, const CompactRoom &room,
                         const QString &keptCopy = QString());

// Seam: the free bytes of the disk a folder lies on (default: the system's answer), so tests
// can make each place small.
using FreeSpaceProbe = std::function<qint64(const QString &folder)>;
void SetFreeSpaceProbe(FreeSpaceProbe probe);

// Busy timeout in milliseconds for files that another program holds (default 5000).
void SetBusyTimeout(int milliseconds);

// Seam: whether a file is write-protected (default: the file system says so). Tests set it
// because they run as root, for whom no file is write-protected.
using WriteProtectedProbe = std::function<bool(const QString &path)>;
void SetWriteProtectedProbe(WriteProtectedProbe probe);
}
