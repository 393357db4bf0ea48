#pragma once
#include "platform/files/PathWalk.h"

#include <QString>
#include <sys/types.h>
#include <functional>
#include <optional>

class MurvexError;

// File operations of the maintenance code (backup copies, compacting, profiles). Failures
// throw MurvexError with the number the program reports: 53 file not found, and for a target
// that cannot be written the number of its cause with the German reason (OsError::WriteError:
// 61 disk full, 70 access denied, 75, 76 path not found).
namespace FileOps {
class Replacement;
class WriteTarget;
// A copy of the file `from` whose content `write` makes: it fills the new, empty file beside
// the target that a Replacement of the target makes (a name of the program's own), through
// its descriptor or, for a writer that can only open a path, its path. The new file is forced
// to disk and then replaces the target in one rename, so a failed or interrupted copy never
// costs the old target, and no file of the user's beside it is touched. A new target gets the
// permission bits of `from` less the umask (as `cp` gives them), so a copy of a private file
// stays private; an existing target of this user's keeps its own. The fault hook sees it as a
// copy. An error `write` throws that names the new file is passed on naming `to`.
void CopyThrough(const QString &from, const QString &to,
                 const std::function<void(const Replacement &partial)> &write);
// Writes a whole file anew. The bytes go to a file beside it that takes the name only once
// every byte is on disk, so a failed write keeps the former file whole; a symbolic link is
// followed and stays. The file beside it is a Replacement's (see there).
void WriteWhole(const QString &path, const QByteArray &bytes);
// The same for a target already walked: no walk of its own, all of it in the folder held.
void WriteWhole(const WriteTarget &target, const QByteArray &bytes);
bool Exists(const QString &path);
// Opens the file `name` in the held folder `folder` for reading only when it is a regular file
// of this user's (not a link, pipe, socket, device or folder, nor another user's file), and
// never waits for anyone while it does: the descriptor, or -1. For looks at files under the
// program's own names, where another user of a shared folder may have put anything.
int OpenOwnFile(int folder, const QByteArray &name);
// Opens the file `path` names for reading, a link in any part followed only where a write
// follows it (Hold), and only a file a write of it may replace: a regular file (never a pipe,
// socket, device or folder, so it never waits), and in a sticky folder only one of this
// user's. The file is opened from the folder the walk holds, and a link put at its name
// meanwhile is not followed. The descriptor, or -1 with errno set (EACCES for a link that is
// not followed or another user's file in a sticky folder, ELOOP for too many links or a link
// put there after the walk, ENOENT or ENOTDIR where nothing is found, also where the path
// names a folder (ends in "/") and none is there, EISDIR for a folder, EINVAL for anything
// else that is no regular file).
int OpenForReading(const QString &path);
// The same for the file a write of `target` replaces, opened from the folder its walk holds:
// no walk of its own (ENOENT where nothing stands there, ELOOP for a link put at the name
// after the walk).
int OpenForReading(const WriteTarget &target);
// The permission bits a new copy of the file `source` gets: its own less the umask, as `cp`
// gives them (the owner's alone when it cannot be looked at).
mode_t CopyModeOf(const QString &source);
// The same for the file `name` in the held folder `folder` (a link there is not followed).
mode_t CopyModeOf(int folder, const QByteArray &name);
// Called once at start: a write past the file-size limit of the process (`ulimit -f`) then
// fails as a write to a full disk does and is reported so, naming its file ("Die Datei ist
// zu groß"), instead of the signal that would end the program without a word. Programs
// started from the program get the signal's default answer back.
void FailWritesPastSizeLimit();
// The walk of `path` as the system walks it (PathWalk::Hold), with the folder it reached held:
// a link in any part is followed, so a link at the name stays a link. A link is followed only
// where the system would follow it for this user even in a shared folder: in a sticky folder
// that everybody may write to, only a link of this user's or of the folder's owner; another
// one is refused (70, naming `path` and the link), for root too, so that a link another user
// plants never leads a write elsewhere. More links than the system follows are refused with
// 75. A folder on the way that is missing or no folder is no refusal: the walk tells it
// (`error`), and an operation fails as on the path itself.
PathWalk::Held Hold(const QString &path, PathWalk::Missing missing = PathWalk::Missing::Stop);
// The same walk's path reached, as text (for names in messages and for looks).
QString ResolvedTarget(const QString &path);
// Removes what writes of `path` that were cut off (the program killed) left beside the file
// it names, as a Replacement of it does before it begins; for a file the program changes in
// place, whose earlier writes went through a file beside it. A link that a write would not
// follow leaves everything as it is.
void RemoveLeftoversOf(const QString &path);

// The file a write of `path` replaces, walked (Hold) and with its folder held, so that all the
// write does afterwards happens in that folder. What stands there must be something a write
// may replace: nothing yet, or a regular file; in a sticky folder only one of this user's
// (another user's file there is refused with 70, for root too). A folder, pipe, socket or
// device is refused at once (75), never opened. A path that names a folder (it ends in "/" or
// "/.") or whose folder is missing is refused as open(2) refuses its creation (EISDIR,
// ENOENT, ENOTDIR, told through OsError). Every refusal names `path`; `missing` Make makes
// the missing folders on the way first.
class WriteTarget {
public:
    explicit WriteTarget(const QString &path, PathWalk::Missing missing = PathWalk::Missing::Stop);
    // The same target with the same folder held (its descriptor duplicated), not walked again.
    WriteTarget(const WriteTarget &other);
    WriteTarget(WriteTarget &&other) = default;
    WriteTarget &operator=(const WriteTarget &) = delete;
    WriteTarget &operator=(WriteTarget &&) = delete;
    // The path given, which the messages name.
    const QString &path() const { return m_path; }
    // The file that is replaced (the links followed), as text.
    const QString &target() const { return m_walk.result.target; }
    // The folder it lies in, held, its path, and the file's name there.
    int folder() const { return m_walk.folder.get(); }
    const QString &folderPath() const { return m_walk.folderPath; }
    const QByteArray &name() const { return m_walk.name; }
    // Whether something stands at the name, and whether this user may write that file.
    bool exists() const;
    bool writable() const;
    // Throws unless what stands at the name now may still be replaced (see above).
    void CheckReplaceable() const;

private:
    QString m_path;
    PathWalk::Held m_walk;
};

// Seam of the file beside a target: `created` sees the new file right after it is made,
// before anything else is done to it. An empty function is the real thing. (Its lock, and
// the locks of the files a cleanup looks at, answer through FileLocking's seam.)
struct BesideSeams {
    std::function<void(const QString &file)> created;
};
void SetBesideSeams(BesideSeams seams);

// Seam: a fault hook asked before each operation; an error it returns is thrown instead of
// doing the operation (tests run as root, where file permissions cannot make a copy fail).
struct Call {
    // Copy: CopyThrough copies `from` to `to`, asked before anything is made.
    // Sync: the data of the new file `from` beside a target is forced to disk before it takes
    // the name `to` (every Replacement's Commit).
    // Write: a whole write of `from` (WriteWhole), asked when half of it is written; `to` is
    // empty.
    enum Kind { Copy, Sync, Write } kind;
    QString from;
    QString to;
};
using FaultHook = std::function<std::optional<MurvexError>(const Call &)>;
void SetFaultHook(FaultHook hook);

// Seam: the one call that forces a file or folder to disk (fsync(fd) unless a test sets
// another, which returns 0, or -1 with errno set); an empty one restores the real one.
using SyncCall = std::function<int(int fd)>;
void SetSyncCall(SyncCall call);

// A file that a caller writes piece by piece and that replaces the file `path` names only
// when it is complete. The pieces go to a new file beside that file (a symbolic link is
// followed, so the link stays a link), named ".murvex-<name>.XXXXXX.tmp" as the program's own
// files beside a target are, and locked while it is open, so that no cleanup takes it (on a
// file system without locks it stays unlocked, and no cleanup removes such a file). The
// target is a WriteTarget: what it refuses is refused before any file is made, and the new
// file is made, renamed and removed in the folder it holds. Before it is made, what cut-off
// writes of the same target left under that name goes, unless a running write still holds
// it; only regular files of this user's count as such, anything else there stays untouched
// and cannot hold the write up. The new file is the owner's alone until Commit: only just
// before it takes the target's name it gets the permissions of the target it replaces (one
// of this user's), or else those of a new file (or NewTargetLike's). Until Commit the file at
// `path`, if any, is untouched; a replacement that is not committed is removed again, and
// nothing of it stays. Every failure names `path`.
class Replacement {
public:
    // Creates the new, empty file; throws as a failed write of `path` does.
    explicit Replacement(const QString &path);
    explicit Replacement(WriteTarget target);
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // The new file's descriptor, open for reading and writing; it stays owned here.
    int handle() const { return m_fd; }
    // The new file's path.
    const QString &file() const { return m_file; }
    // The file that is replaced (the link followed).
    const QString &target() const { return m_target.target(); }
    // The path given, which the messages name.
    const QString &path() const { return m_target.path(); }
    // Whether a file is there to be replaced.
    bool replacesAFile() const { return m_replacesAFile; }
    // A new target gets the permission bits of the file `source` less the umask, as a copy of
    // it, in place of those of any new file.
    void NewTargetLike(const QString &source);
    // The data to disk, then the new file takes the target's name (with the permissions the
    // target had), once the target is still one it may replace; a failure throws as a failed
    // write of `path` and removes the new file. Then the folder is forced to disk, so that the
    // new name survives a crash; a failure there is thrown too, naming the folder and its
    // cause, and telling that the file was written but may not be safe on disk (inPlace()
    // tells such a failure from the others). A file system that cannot force a folder to
    // disk, and a folder this user may not open for reading (one he may only write to), are
    // no failure: nothing more can be done there.
    void Commit();
    // The new file took the target's name (Commit got past the rename).
    bool inPlace() const { return m_inPlace; }
    // Removes the new file; the target stays as it was.
    void Discard();

private:
    WriteTarget m_target;
    QString m_file;
    QByteArray m_fileName; // the new file's name in the target's folder
    int m_fd = -1;
    bool m_replacesAFile = false;
    int m_newTargetMode = -1; // -1: that of any new file
    bool m_inPlace = false;
};
}
