#pragma once
#include "platform/core/Errors.h"

#include <QString>
#include <functional>
#include <optional>

// Where SQLite failed to write: every file SQLite opens goes through a thin layer over the
// system's own (a VFS that passes each call on), which notes the last failed write of this
// thread and whether it was a temporary file. SQLite puts its temporary files (the copy a
// VACUUM builds, the sort runs of an index build, statement journals) in the temporary
// folder, not beside the logbook; a failure there is told as the temporary folder's, so that
// the user frees the right disk. A file the program made and holds open is handed to SQLite
// by its descriptor through the same layer (HeldFile), watched as every other file is.
namespace dbdetail {

// Installs the layer as SQLite's default; later calls do nothing. Called before the first
// open of a database, and before the temporary folder is first looked up.
void InstallWriteWatch();

struct FailedWrite {
    bool temporary = false;   // a temporary file in the temporary folder
    int code = 0;             // the system's error number (ENOSPC, EFBIG, ...)
};
// The last failed write of this thread since the last Forget; taking it forgets it.
std::optional<FailedWrite> TakeFailedWrite();
void ForgetFailedWrite();

// The folder SQLite puts its temporary files in now.
QString TemporaryFolder();

// What the user can do about a temporary folder without room, as the messages say it.
QString TemporaryFolderAdvice();

// The error for a failed write of a temporary file: the system's cause, naming the temporary
// folder, with what the user can do about it.
MurvexError TemporaryFolderError(int code);

// Seam: an error number the next write of a file should fail with (0: write it). `temporary`
// tells a temporary file, else `file` names it (the database or its journal); `end` is the
// offset the write would reach.
using WriteFault = std::function<int(bool temporary, const QString &file, long long end)>;
void SetWriteFault(WriteFault fault);
}
