#include "platform/db/detail/HeldFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbdetail {

namespace {
// The layer's names begin so; no full name of the system's layer does (it begins with "/").
constexpr char kPrefix[] = "murvex-held-file:";

struct Registered {
    int fd;
    QByteArray path;
};

std::mutex g_mutex;
std::map<std::string, Registered> g_registered;

// An open file of the layer: SQLite's part first.
struct HeldFile {
    sqlite3_file base;
    int fd;         // a duplicate of the registered descriptor, closed with the file
    int lastErrno;  // the system's error number of the last failed call
    char *path;     // the file's path, for the write watch
};

HeldFile *Held(sqlite3_file *file) { return reinterpret_cast<HeldFile *>(file); }

// The system's error number of a failed call, kept for SQLITE_FCNTL_LAST_ERRNO.
int Failed(sqlite3_file *file, int rc, int code)
{
    Held(file)->lastErrno = code;
    errno = code;
    return rc;
}

int Close(sqlite3_file *file)
{
    HeldFile *held = Held(file);
    ::close(held->fd);
    sqlite3_free(held->path);
    held->fd = -1;
    held->path = nullptr;
    return SQLITE_OK;
}

int Read(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset)
{
    char *bytes = static_cast<char *>(data);
    int done = 0;
    while (done < amount) {
        const ssize_t n = ::pread(Held(file)->fd, bytes + done, size_t(amount - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failed(file, SQLITE_IOERR_READ, errno);
        if (n == 0)
            break;
        done += int(n);
    }
    if (done == amount)
        return SQLITE_OK;
    // What lies past the end reads as zeros, as SQLite expects of a short read.
    std::memset(bytes + done, 0, size_t(amount - done));
    return SQLITE_IOERR_SHORT_READ;
}

int Write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    const char *bytes = static_cast<const char *>(data);
    int done = 0;
    while (done < amount) {
        const ssize_t n = ::pwrite(Held(file)->fd, bytes + done, size_t(amount - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that puts nothing down found no room.
        const int code = n < 0 ? errno : n == 0 ? ENOSPC : 0;
        if (code == ENOSPC)
            return Failed(file, SQLITE_FULL, code);
        if (code != 0)
            return Failed(file, SQLITE_IOERR_WRITE, code);
        done += int(n);
    }
    return SQLITE_OK;
}

int Truncate(sqlite3_file *file, sqlite3_int64 size)
{
    while (::ftruncate(Held(file)->fd, off_t(size)) != 0)
        if (errno != EINTR)
            return Failed(file, SQLITE_IOERR_TRUNCATE, errno);
    return SQLITE_OK;
}

int Sync(sqlite3_file *file, int)
{
    return ::fsync(Held(file)->fd) == 0 ? SQLITE_OK : Failed(file, SQLITE_IOERR_FSYNC, errno);
}

int FileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    struct stat info {};
    if (::fstat(Held(file)->fd, &info) != 0)
        return Failed(file, SQLITE_IOERR_FSTAT, errno);
    *size = info.st_size;
    return SQLITE_OK;
}

// Nobody else has the file: every lock is had at once.
int Lock(sqlite3_file *, int) { return SQLITE_OK; }
int Unlock(sqlite3_file *, int) { return SQLITE_OK; }
int CheckReservedLock(sqlite3_file *, int *out)
{
    *out = 0;
    return SQLITE_OK;
}

int FileControl(sqlite3_file *file, int op, void *arg)
{
    if (op != SQLITE_FCNTL_LAST_ERRNO)
        return SQLITE_NOTFOUND;
    *static_cast<int *>(arg) = Held(file)->lastErrno;
    return SQLITE_OK;
}

int SectorSize(sqlite3_file *) { return 4096; }
int DeviceCharacteristics(sqlite3_file *) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

// No write-ahead log: no shared memory, no mapping of the file.
int ShmMap(sqlite3_file *, int, int, int, void volatile **out)
{
    *out = nullptr;
    return SQLITE_IOERR_SHMMAP;
}
int ShmLock(sqlite3_file *, int, int, int) { return SQLITE_IOERR_SHMLOCK; }
void ShmBarrier(sqlite3_file *) {}
int ShmUnmap(sqlite3_file *, int) { return SQLITE_OK; }
int Fetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

const sqlite3_io_methods g_methods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch, Unfetch,
};

bool IsRegistered(const char *name)
{
    std::lock_guard lock(g_mutex);
    return g_registered.count(name) != 0;
}
}

HeldFileName::HeldFileName(int fd, const QString &path)
{
    static std::atomic<unsigned long long> next{0};
    m_name = QByteArray(kPrefix) + QByteArray::number(++next);
    std::lock_guard lock(g_mutex);
    g_registered[m_name.toStdString()] = Registered{fd, QFile::encodeName(path)};
}

HeldFileName::~HeldFileName()
{
    std::lock_guard lock(g_mutex);
    g_registered.erase(m_name.toStdString());
}

namespace heldfile {

bool IsHeldName(const char *name)
{
    return name && std::strncmp(name, kPrefix, sizeof kPrefix - 1) == 0;
}

bool FullName(const char *name, int size, char *out)
{
    const size_t length = std::strlen(name);
    if (!IsHeldName(name) || !IsRegistered(name) || length >= size_t(size))
        return false;
    std::memcpy(out, name, length + 1);
    return true;
}

int FileSize() { return int(sizeof(HeldFile)); }

int Open(const char *name, sqlite3_file *file, int flags, int *outFlags, const char **path)
{
    HeldFile *held = Held(file);
    held->base.pMethods = nullptr;
    held->fd = -1;
    held->lastErrno = 0;
    held->path = nullptr;
    *path = nullptr;
    // A journal, a write-ahead log or anything else for the name: the file takes none.
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0) {
        errno = EACCES;
        return SQLITE_CANTOPEN;
    }
    QByteArray shown;
    {
        std::lock_guard lock(g_mutex);
        const auto it = g_registered.find(name);
        if (it == g_registered.end()) {
            errno = ENOENT;
            return SQLITE_CANTOPEN;
        }
        held->fd = ::fcntl(it->second.fd, F_DUPFD_CLOEXEC, 0);
        shown = it->second.path;
    }
    if (held->fd < 0)
        return SQLITE_CANTOPEN;
    held->path = sqlite3_mprintf("%s", shown.constData());
    if (!held->path) {
        ::close(held->fd);
        held->fd = -1;
        return SQLITE_NOMEM;
    }
    held->base.pMethods = &g_methods;
    *path = held->path;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

int Access(const char *name, int *out)
{
    *out = IsRegistered(name) ? 1 : 0;
    return SQLITE_OK;
}
}
}
