#include "platform/db/detail/WriteWatch.h"

#include "platform/db/detail/HeldFile.h"
#include "platform/files/OsError.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dbdetail {

namespace {
// The folders SQLite looks at for its temporary files, in its order, as its environment was
// when it started (it reads the variables once).
std::array<QByteArray, 2> g_variables;

WriteFault &Fault()
{
    static WriteFault fault;
    return fault;
}

thread_local std::optional<FailedWrite> t_failed;

// An open file: SQLite's part first, the system's file right behind it in the same block.
struct WatchedFile {
    sqlite3_file base;
    sqlite3_file *real;
    // Null for a temporary file. SQLite keeps the name until the file closes; a file the
    // program holds open (HeldFile) keeps its path as long.
    const char *name;
    int injected;       // the error number a seam gave the last failed write, else 0
};

sqlite3_vfs g_vfs;
sqlite3_vfs *g_system = nullptr;

WatchedFile *Watched(sqlite3_file *file) { return reinterpret_cast<WatchedFile *>(file); }
sqlite3_file *Real(sqlite3_file *file) { return Watched(file)->real; }

// Notes a failed write; the cause is the system's error number of the file.
int Noted(sqlite3_file *file, int rc)
{
    if (rc == SQLITE_OK)
        return rc;
    WatchedFile *watched = Watched(file);
    int code = watched->injected;
    if (code == 0 && (rc & 0xff) == SQLITE_FULL)
        code = ENOSPC;
    if (code == 0)
        watched->real->pMethods->xFileControl(watched->real, SQLITE_FCNTL_LAST_ERRNO, &code);
    t_failed = FailedWrite{watched->name == nullptr, code};
    return rc;
}

int Close(sqlite3_file *file)
{
    const int rc = Real(file)->pMethods->xClose(Real(file));
    file->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset)
{
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
}
int Write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    WatchedFile *watched = Watched(file);
    watched->injected = 0;
    if (const WriteFault &fault = Fault()) {
        const QString name = watched->name ? QFile::decodeName(watched->name) : QString();
        if (const int code = fault(watched->name == nullptr, name, offset + amount)) {
            watched->injected = code;
            errno = code;
            return Noted(file, code == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE);
        }
    }
    return Noted(file, Real(file)->pMethods->xWrite(Real(file), data, amount, offset));
}
int Truncate(sqlite3_file *file, sqlite3_int64 size)
{
    return Noted(file, Real(file)->pMethods->xTruncate(Real(file), size));
}
int Sync(sqlite3_file *file, int flags)
{
    return Noted(file, Real(file)->pMethods->xSync(Real(file), flags));
}
int FileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file *file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file *file, int level)
{
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file *file, int *out)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file *file, int op, void *arg)
{
    if (op == SQLITE_FCNTL_LAST_ERRNO && Watched(file)->injected != 0) {
        *static_cast<int *>(arg) = Watched(file)->injected;
        return SQLITE_OK;
    }
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file *file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file *file)
{
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file *file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **out)
{
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file *file, sqlite3_int64 offset, void *page)
{
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

const sqlite3_io_methods g_methods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch, Unfetch,
};

int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    WatchedFile *watched = Watched(file);
    watched->real = reinterpret_cast<sqlite3_file *>(watched + 1);
    watched->name = name;
    watched->injected = 0;
    // A file the program holds open is SQLite's through its descriptor, and named by its
    // path here, as any other file is.
    const int rc = heldfile::IsHeldName(name)
                       ? heldfile::Open(name, watched->real, flags, outFlags, &watched->name)
                       : g_system->xOpen(g_system, name, watched->real, flags, outFlags);
    // A file the system could not open has nothing to close.
    file->pMethods = (rc == SQLITE_OK || watched->real->pMethods) ? &g_methods : nullptr;
    return rc;
}

// The names of files the program holds open are the layer's own (HeldFile); nothing under
// them is deleted, and only the file itself exists. The rest of the system's calls are
// passed on as they are.
int Delete(sqlite3_vfs *, const char *name, int syncDir)
{
    if (heldfile::IsHeldName(name))
        return SQLITE_IOERR_DELETE_NOENT;
    return g_system->xDelete(g_system, name, syncDir);
}
int Access(sqlite3_vfs *, const char *name, int flags, int *out)
{
    if (heldfile::IsHeldName(name))
        return heldfile::Access(name, out);
    return g_system->xAccess(g_system, name, flags, out);
}
int FullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    if (heldfile::FullName(name, size, out))
        return SQLITE_OK;
    return g_system->xFullPathname(g_system, name, size, out);
}
void *DlOpen(sqlite3_vfs *, const char *name) { return g_system->xDlOpen(g_system, name); }
void DlError(sqlite3_vfs *, int size, char *out) { g_system->xDlError(g_system, size, out); }
void (*DlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return g_system->xDlSym(g_system, handle, symbol);
}
void DlClose(sqlite3_vfs *, void *handle) { g_system->xDlClose(g_system, handle); }
int Randomness(sqlite3_vfs *, int size, char *out)
{
    return g_system->xRandomness(g_system, size, out);
}
int Sleep(sqlite3_vfs *, int microseconds) { return g_system->xSleep(g_system, microseconds); }
int CurrentTime(sqlite3_vfs *, double *out) { return g_system->xCurrentTime(g_system, out); }
int GetLastError(sqlite3_vfs *, int size, char *out)
{
    return g_system->xGetLastError(g_system, size, out);
}
int CurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return g_system->xCurrentTimeInt64(g_system, out);
}
int SetSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr call)
{
    return g_system->xSetSystemCall(g_system, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs *, const char *name)
{
    return g_system->xGetSystemCall(g_system, name);
}
const char *NextSystemCall(sqlite3_vfs *, const char *name)
{
    return g_system->xNextSystemCall(g_system, name);
}

bool UsableFolder(const QByteArray &folder)
{
    struct stat info {};
    return !folder.isEmpty() && ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && ::access(folder.constData(), W_OK | X_OK) == 0;
}
}

void InstallWriteWatch()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        g_variables = {qgetenv("SQLITE_TMPDIR"), qgetenv("TMPDIR")};
        g_system = sqlite3_vfs_find(nullptr);
        g_vfs = *g_system;
        g_vfs.iVersion = 3;
        g_vfs.szOsFile = int(sizeof(WatchedFile)) + std::max(g_system->szOsFile, heldfile::FileSize());
        g_vfs.zName = "murvex-watch";
        g_vfs.pNext = nullptr;
        g_vfs.pAppData = nullptr;
        g_vfs.xOpen = Open;
        g_vfs.xDelete = Delete;
        g_vfs.xAccess = Access;
        g_vfs.xFullPathname = FullPathname;
        g_vfs.xDlOpen = DlOpen;
        g_vfs.xDlError = DlError;
        g_vfs.xDlSym = DlSym;
        g_vfs.xDlClose = DlClose;
        g_vfs.xRandomness = Randomness;
        g_vfs.xSleep = Sleep;
        g_vfs.xCurrentTime = CurrentTime;
        g_vfs.xGetLastError = GetLastError;
        g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        g_vfs.xSetSystemCall = SetSystemCall;
        g_vfs.xGetSystemCall = GetSystemCall;
        g_vfs.xNextSystemCall = NextSystemCall;
        sqlite3_vfs_register(&g_vfs, 1);
    });
}

std::optional<FailedWrite> TakeFailedWrite() { return std::exchange(t_failed, std::nullopt); }

void ForgetFailedWrite() { t_failed.reset(); }

void SetWriteFault(WriteFault fault) { Fault() = std::move(fault); }

QString TemporaryFolder()
{
    // SQLite reads the variables when it starts, and so does the layer: asked before the first
    // database opens, the answer starts both, so that it is the folder SQLite then uses.
    InstallWriteWatch();
    // SQLite's own order: the folder set in the library, then SQLITE_TMPDIR, TMPDIR,
    // /var/tmp, /usr/tmp, /tmp and the working folder; the first that can be written.
    if (sqlite3_temp_directory && UsableFolder(sqlite3_temp_directory))
        return QFile::decodeName(sqlite3_temp_directory);
    for (const QByteArray &folder : g_variables)
        if (UsableFolder(folder))
            return QFile::decodeName(folder);
    for (const char *folder : {"/var/tmp", "/usr/tmp", "/tmp", "."})
        if (UsableFolder(folder))
            return QFile::decodeName(folder);
    return QStringLiteral(".");
}

QString TemporaryFolderAdvice()
{
    return QStringLiteral("Schaffen Sie dort Platz oder wählen Sie mit der Umgebungsvariablen "
                          "TMPDIR einen anderen Ordner.");
}

MurvexError TemporaryFolderError(int code)
{
    const MurvexError error = OsError::WriteError(TemporaryFolder(), code);
    QString text = error.description();
    if (OsError::IsDiskFull(code))
        text += QStringLiteral(" - im Ordner für temporäre Dateien. ") + TemporaryFolderAdvice();
    else
        text += QStringLiteral(" - beim Schreiben einer temporären Datei im Ordner für "
                               "temporäre Dateien.");
    return error.withDescription(text);
}
}
