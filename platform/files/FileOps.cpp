#include "platform/files/FileOps.h"

#include "platform/core/Errors.h"
#include "platform/files/FileLocking.h"
#include "platform/files/OsError.h"
#include "platform/files/PathWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
FileOps::FaultHook g_hook;
FileOps::BesideSeams g_beside;
FileOps::SyncCall g_sync;

// Forces `fd` to disk: 0, or -1 with errno set.
int Sync(int fd) { return g_sync ? g_sync(fd) : ::fsync(fd); }

void AskHook(const FileOps::Call &call)
{
    if (g_hook)
        if (std::optional<MurvexError> error = g_hook(call))
            throw *error;
}

[[noreturn]] void ThrowNotFound(const QString &path)
{
    throw MurvexError(53, QStringLiteral("Datei nicht gefunden: %1").arg(path));
}

[[noreturn]] void ThrowTargetFailure(const QString &target, int code)
{
    throw OsError::WriteError(target, code);
}

// The file a whole write of a target fills before it takes the target's name. Its name has a
// prefix and a suffix of the program's own, ".murvex-<name>.XXXXXX.tmp" in the target's
// folder, so that a cleanup that goes by the name never meets a file of the user's.
const QByteArray kBesidePrefix = QByteArrayLiteral(".murvex-");
const QByteArray kBesideSuffix = QByteArrayLiteral(".tmp");

// The random part of a name beside a target: so many letters or digits.
constexpr int kTagLength = 6;

QByteArray RandomTag()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return tag;
}

// The path of the entry `name` in the folder whose path is `folder`, for messages and seams.
QString PathIn(const QString &folder, const QByteArray &name)
{
    return (folder.endsWith('/') ? folder : folder + '/') + QFile::decodeName(name);
}

// The umask of this process.
mode_t Umask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask) & 0777;
        }
    }
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask & 0777;
}

// What stands at `name` in the held folder `folder` (a link is not followed); false when
// nothing does or it cannot be looked at.
bool LookAt(int folder, const QByteArray &name, struct stat &info)
{
    return ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Whether lstat's `info` is a regular file of this user's: a link, pipe, socket, device or
// folder, and another user's file, are none.
bool IsOwnRegularFile(const struct stat &info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Whether a folder is one whose entries others may add, while they may not remove or rename
// each other's there (the sticky bit, as /tmp has it).
bool IsSticky(const struct stat &folder) { return (folder.st_mode & S_ISVTX) != 0; }

// Whether `entry` (its own stat), in the held folder `folder`, is another user's in a sticky
// folder: the system lets nobody else rename over it, and the program reads none such as its
// own.
bool IsOthersInStickyFolder(int folder, const struct stat &entry)
{
    struct stat info {};
    return entry.st_uid != ::geteuid() && ::fstat(folder, &info) == 0 && IsSticky(info);
}

// How the messages call an entry that is no regular file.
QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("ein Ordner");
    if (S_ISFIFO(mode))
        return QStringLiteral("eine Pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("ein Socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("ein Gerät");
    if (S_ISLNK(mode))
        return QStringLiteral("eine Verknüpfung");
    return QStringLiteral("etwas anderes");
}

// Throws unless what stands at `name` in the held folder `folder` (the file a write of `path`
// replaces) may be replaced: nothing, or a regular file, in a sticky folder one of this user's
// (the system lets nobody else rename over it, and root keeps to the same rule). Nothing is
// opened, so a pipe there holds nothing up. A name that cannot be looked at is left to the
// write to report.
void CheckReplaceable(const QString &path, int folder, const QByteArray &name)
{
    struct stat entry {};
    if (!LookAt(folder, name, entry))
        return;
    if (!S_ISREG(entry.st_mode))
        throw OsError::WriteError(path, 0,
                                  QStringLiteral("Dort steht keine gewöhnliche Datei, sondern %1")
                                      .arg(KindOf(entry.st_mode)));
    if (IsOthersInStickyFolder(folder, entry))
        throw OsError::WriteError(path, EPERM,
                                  QStringLiteral("Die Datei gehört einem anderen Benutzer und "
                                                 "liegt in einem gemeinsamen Ordner, in dem nur "
                                                 "ihr Eigentümer sie ersetzen darf"));
}

// The permission bits the file that replaces `name` in `folder` gets: those of that file when
// it is a regular file of this user's, else `newMode`.
mode_t ModeReplacing(int folder, const QByteArray &name, mode_t newMode)
{
    struct stat existing {};
    if (LookAt(folder, name, existing) && IsOwnRegularFile(existing))
        return existing.st_mode & 07777;
    return newMode;
}

// Opens `name` in the held folder `folder` for reading when it is a regular file (of the user
// `owner`, when given), and never waits while it does: the descriptor, or -1 with errno set
// (ELOOP for a link, which the walk that found the folder would have followed, so it was put
// there after the walk; EISDIR for a folder; EINVAL for anything else that is no regular file,
// or another user's). A look at the entry comes first, so that no device is ever opened; the
// open itself never waits (a pipe planted there after the look) nor follows a link, and what
// it opened is checked again.
int OpenRegularFile(int folder, const QByteArray &name, std::optional<uid_t> owner)
{
    const auto fits = [&](const struct stat &info) {
        errno = S_ISLNK(info.st_mode) ? ELOOP : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return S_ISREG(info.st_mode) && (!owner || info.st_uid == *owner);
    };
    struct stat named {};
    if (!LookAt(folder, name, named) || !fits(named))
        return -1;
    const int fd = ::openat(folder, name.constData(),
                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !fits(opened) || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino) {
        const int code = errno;
        ::close(fd);
        errno = code;
        return -1;
    }
    return fd;
}

// A new, empty file beside a target, open for reading and writing (the database engine reads
// back the pages it wrote) and locked (flock) for as long as it is open: the lock tells a
// cleanup that a running write still fills it. It is the owner's alone until it is complete.
struct BesideFile {
    QByteArray name; // in the target's folder
    int fd = -1;
    ~BesideFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Names tried before a write gives up: each try takes a new random name, so only a fault
// (another program locking or taking every new name) uses them up.
constexpr int kBesideTries = 100;

// Makes the file beside `target`'s file in the folder it holds; a failure names the path given.
void CreateBeside(const FileOps::WriteTarget &target, BesideFile &beside)
{
    const int folder = target.folder();
    for (int attempt = 0; attempt < kBesideTries; ++attempt) {
        const QByteArray name = kBesidePrefix + target.name() + '.' + RandomTag() + kBesideSuffix;
        const int fd = ::openat(folder, name.constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            ThrowTargetFailure(target.path(), errno);
        }
        if (g_beside.created)
            g_beside.created(PathIn(target.folderPath(), name));
        // On a file system that keeps no locks the file goes unlocked (NoLocks).
        const FileLocking::Answer lock = FileLocking::Try(fd);
        if (lock.outcome == FileLocking::Outcome::Held || lock.outcome == FileLocking::Outcome::Failed) {
            // Someone holds the new file (a cleanup that is about to remove it): it goes, and
            // another name is tried. A lock that cannot be taken at all (interrupted at every
            // try) ends the write with its cause, as every lock of the program does.
            if (FileLocking::StillNamed(fd, folder, name))
                ::unlinkat(folder, name.constData(), 0);
            ::close(fd);
            if (lock.outcome == FileLocking::Outcome::Failed)
                ThrowTargetFailure(target.path(), lock.code);
            continue;
        }
        // A cleanup that came between the creation and the lock took the name: make another.
        if (!FileLocking::StillNamed(fd, folder, name)) {
            ::close(fd);
            continue;
        }
        beside.name = name;
        beside.fd = fd;
        return;
    }
    throw MurvexError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Die neue "
                                         "Datei daneben lässt sich nicht anlegen und sperren)")
                              .arg(target.path()));
}

// Whether `name` is a name the program gives its files beside a target: `prefix`
// (".murvex-<name>."), a random tag of letters and digits, ".tmp". Only bytes are compared.
bool IsBesideName(std::string_view name, std::string_view prefix)
{
    constexpr std::string_view suffix = ".tmp";
    if (name.size() != prefix.size() + kTagLength + suffix.size() || !name.starts_with(prefix)
        || !name.ends_with(suffix))
        return false;
    for (const char c : name.substr(prefix.size(), kTagLength))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The names in the held folder `folder` that a write of `target` there gives its files beside
// it. One pass over the folder: no sort, and no look at any other name, so a crowded folder
// costs no more than the listing itself. An entry that says it is no regular file is passed
// over here.
std::vector<QByteArray> BesideNames(int folder, const QByteArray &target)
{
    const QByteArray prefix = kBesidePrefix + target + '.';
    std::vector<QByteArray> names;
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return names;
    DIR *entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return names;
    }
    while (const dirent *entry = ::readdir(entries)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        if (IsBesideName(entry->d_name, std::string_view(prefix.constData(), size_t(prefix.size()))))
            names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

// Removes what writes of `target` in the held folder `folder` that were cut off (the program
// killed) left beside it: only regular files of this user's under the program's own name for
// such files, with the journal the database engine may have left beside such a file, and none
// that a running write still holds locked. Anything else there (a pipe, socket, device or
// folder, another user's file) is left alone and never opened in a way that waits. A file
// whose lock cannot be tried (a file system without locks) stays.
void RemoveLeftovers(int folder, const QByteArray &target)
{
    for (const QByteArray &name : BesideNames(folder, target)) {
        const int fd = FileOps::OpenOwnFile(folder, name);
        if (fd < 0)
            continue;
        if (FileLocking::Try(fd).outcome == FileLocking::Outcome::Locked
            && FileLocking::StillNamed(fd, folder, name)) {
            ::unlinkat(folder, name.constData(), 0);
            const QByteArray journal = name + "-journal";
            struct stat info {};
            if (LookAt(folder, journal, info) && IsOwnRegularFile(info))
                ::unlinkat(folder, journal.constData(), 0);
        }
        ::close(fd);
    }
}

// Forces the entries of the held folder `folder` to disk, so that a rename there survives a
// crash: 0, or the errno of a failure that leaves that in doubt. A file system that cannot
// force a folder to disk (EINVAL, EOPNOTSUPP) and a folder this user may not open for reading
// (one he may only write to) give 0: nothing more can be done there, and the rename is as safe
// as the file system keeps it.
int SyncFolder(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0)
        return errno == EACCES ? 0 : errno;
    const int code = Sync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return code == EINVAL || code == EOPNOTSUPP || code == ENOTSUP ? 0 : code;
}

// The words of a failed sync of the folder `folder` after the file `path` took its name there.
QString FolderNotSafe(const QString &folder, int code, bool replacedAFile)
{
    return QStringLiteral("Die Datei wurde geschrieben, ist aber vielleicht nicht sicher auf dem "
                          "Datenträger: der Ordner \"%1\" ließ sich nicht auf den Datenträger "
                          "schreiben (%2). Nach einem Absturz %3 dort vielleicht %4")
        .arg(folder, OsError::Text(code), replacedAFile ? QStringLiteral("steht") : QStringLiteral("fehlt"),
             replacedAFile ? QStringLiteral("wieder die bisherige Datei.") : QStringLiteral("die neue Datei."));
}
}

namespace FileOps {

void RemoveLeftoversOf(const QString &path)
{
    try {
        const PathWalk::Held walk = Hold(path);
        if (walk.error == 0 && !walk.name.isEmpty() && !walk.namesFolder)
            RemoveLeftovers(walk.folder.get(), walk.name);
    } catch (const MurvexError &) {
        // A link another user planted: nothing beside it is looked at.
    }
}

void CopyThrough(const QString &from, const QString &to,
                 const std::function<void(const Replacement &partial)> &write)
{
    AskHook({Call::Copy, from, to});
    if (!QFileInfo(from).isFile())
        ThrowNotFound(from);
    // Copy beside the target first, so a failed copy never costs the old target.
    Replacement copy(to);
    copy.NewTargetLike(from);
    try {
        write(copy);
    } catch (const MurvexError &error) {
        // The user chose the target; the file beside it is gone with the failed copy.
        QString description = error.description();
        throw error.withDescription(description.replace(copy.file(), to));
    }
    copy.Commit();
}

void WriteWhole(const QString &path, const QByteArray &bytes) { WriteWhole(WriteTarget(path), bytes); }

void WriteWhole(const WriteTarget &target, const QByteArray &bytes)
{
    const QString &path = target.path();
    Replacement whole(target);
    const auto writeAll = [&](const char *data, qsizetype size) {
        while (size > 0) {
            const ssize_t n = ::write(whole.handle(), data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int code = n < 0 ? errno : ENOSPC;
                whole.Discard();
                ThrowTargetFailure(path, code);
            }
            data += n;
            size -= n;
        }
    };
    const qsizetype half = bytes.size() / 2;
    writeAll(bytes.constData(), half);
    AskHook({Call::Write, path, QString()});
    writeAll(bytes.constData() + half, bytes.size() - half);
    whole.Commit();
}

bool Exists(const QString &path) { return QFileInfo(path).isFile(); }

int OpenOwnFile(int folder, const QByteArray &name)
{
    return OpenRegularFile(folder, name, ::geteuid());
}

namespace {
// Opens `name` in the held folder `folder` for reading as OpenForReading does.
int OpenHeldForReading(int folder, const QByteArray &name)
{
    const int fd = OpenRegularFile(folder, name, std::nullopt);
    struct stat opened {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || IsOthersInStickyFolder(folder, opened))) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}
}

int OpenForReading(const WriteTarget &target) { return OpenHeldForReading(target.folder(), target.name()); }

int OpenForReading(const QString &path)
{
    const PathWalk::Held walk = PathWalk::Hold(path);
    if (walk.result.tooManyLinks || !walk.result.refusedLink.isEmpty()) {
        errno = walk.result.tooManyLinks ? ELOOP : EACCES;
        return -1;
    }
    if (walk.error != 0) {
        errno = walk.error;
        return -1;
    }
    const int folder = walk.folder.get();
    // A folder is named: as the system answers a read of it.
    if (walk.name.isEmpty()) {
        errno = EISDIR;
        return -1;
    }
    if (walk.namesFolder) {
        // Something that is no folder stands there, or nothing (ENOENT).
        struct stat info {};
        if (LookAt(folder, walk.name, info))
            errno = ENOTDIR;
        return -1;
    }
    return OpenHeldForReading(folder, walk.name);
}

mode_t CopyModeOf(const QString &source)
{
    struct stat info {};
    if (::stat(QFile::encodeName(source).constData(), &info) != 0)
        return 0600;
    return info.st_mode & 0777 & ~Umask();
}

mode_t CopyModeOf(int folder, const QByteArray &name)
{
    struct stat info {};
    if (!LookAt(folder, name, info))
        return 0600;
    return info.st_mode & 0777 & ~Umask();
}

namespace {
// Nothing to do: a write past the limit fails with EFBIG once the signal is caught, as when
// it is ignored. Unlike an ignored signal, a caught one gets its default back in every
// program started from here (exec keeps an ignored signal ignored).
void WritePastSizeLimit(int) {}
}

void FailWritesPastSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = WritePastSizeLimit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

PathWalk::Held Hold(const QString &path, PathWalk::Missing missing)
{
    PathWalk::Held walk = PathWalk::Hold(path, missing);
    if (walk.result.tooManyLinks)
        throw OsError::WriteError(path, ELOOP,
                                  QStringLiteral("Der Pfad führt über mehr als %1 Verknüpfungen, "
                                                 "vielleicht im Kreis; Murvex folgt ihnen nicht")
                                      .arg(PathWalk::kMaxLinks));
    if (!walk.result.refusedLink.isEmpty()) {
        const QString refused = walk.result.refusedLink;
        const QString link = refused == QFileInfo(path).absoluteFilePath()
                                 ? QStringLiteral("Die Verknüpfung")
                                 : QStringLiteral("Die Verknüpfung \"%1\"").arg(refused);
        throw OsError::WriteError(path, EACCES,
                                  QStringLiteral("%1 gehört einem anderen Benutzer und liegt in "
                                                 "einem gemeinsamen Ordner, in den auch andere "
                                                 "schreiben dürfen; Murvex folgt ihr nicht")
                                      .arg(link));
    }
    return walk;
}

QString ResolvedTarget(const QString &path) { return Hold(path).result.target; }

WriteTarget::WriteTarget(const QString &path, PathWalk::Missing missing)
    : m_path(path), m_walk(FileOps::Hold(path, missing))
{
    // Where open(2) would refuse to create the file: a folder on the way missing or none, or
    // a folder named.
    if (m_walk.error != 0)
        ThrowTargetFailure(path, m_walk.error);
    if (m_walk.name.isEmpty() || m_walk.namesFolder)
        ThrowTargetFailure(path, EISDIR);
    CheckReplaceable();
}

WriteTarget::WriteTarget(const WriteTarget &other) : m_path(other.m_path)
{
    m_walk.result = other.m_walk.result;
    m_walk.folderPath = other.m_walk.folderPath;
    m_walk.name = other.m_walk.name;
    m_walk.namesFolder = other.m_walk.namesFolder;
    m_walk.error = other.m_walk.error;
    m_walk.folder = PathWalk::Descriptor(::fcntl(other.folder(), F_DUPFD_CLOEXEC, 0));
    if (m_walk.folder.get() < 0)
        ThrowTargetFailure(m_path, errno);
}

bool WriteTarget::exists() const
{
    struct stat info {};
    return LookAt(folder(), name(), info);
}

bool WriteTarget::writable() const
{
    return ::faccessat(folder(), name().constData(), W_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

void WriteTarget::CheckReplaceable() const { ::CheckReplaceable(m_path, folder(), name()); }

void SetFaultHook(FaultHook hook) { g_hook = std::move(hook); }

void SetBesideSeams(BesideSeams seams) { g_beside = std::move(seams); }

void SetSyncCall(SyncCall call) { g_sync = std::move(call); }

Replacement::Replacement(const QString &path) : Replacement(WriteTarget(path)) {}

// A file written piece by piece beside its target, which it replaces when complete.
Replacement::Replacement(WriteTarget target) : m_target(std::move(target))
{
    m_replacesAFile = m_target.exists();
    // Every kind of write cleans up after the cut-off writes of its target before it adds a
    // file of its own.
    RemoveLeftovers(m_target.folder(), m_target.name());
    BesideFile beside;
    CreateBeside(m_target, beside);
    m_fileName = beside.name;
    m_file = PathIn(m_target.folderPath(), m_fileName);
    m_fd = std::exchange(beside.fd, -1);
}

Replacement::~Replacement() { Discard(); }

void Replacement::NewTargetLike(const QString &source) { m_newTargetMode = int(CopyModeOf(source)); }

void Replacement::Discard()
{
    if (m_fd < 0)
        return;
    ::unlinkat(m_target.folder(), m_fileName.constData(), 0);
    ::close(m_fd);
    m_fd = -1;
}

void Replacement::Commit()
{
    const auto fail = [&](int code) {
        Discard();
        ThrowTargetFailure(path(), code);
    };
    if (m_fd < 0)
        ThrowTargetFailure(path(), EBADF);
    // The data is on disk before the file takes the name, the name after the rename. What
    // stands at the name now must still be something this write may replace: another user may
    // have put something there meanwhile.
    try {
        AskHook({Call::Sync, m_file, target()});
        m_target.CheckReplaceable();
    } catch (...) {
        Discard();
        throw;
    }
    // Until now the file was the owner's alone. It takes the permissions of the target it
    // replaces, or those any new file of this process would have, or those of the file it
    // copies, less the umask.
    const int folder = m_target.folder();
    const mode_t newMode = m_newTargetMode >= 0 ? mode_t(m_newTargetMode) : mode_t(0666) & ~Umask();
    if (::fchmod(m_fd, ModeReplacing(folder, m_target.name(), newMode)) != 0)
        fail(errno);
    if (Sync(m_fd) != 0)
        fail(errno);
    // The name beside must still be the file written, and afterwards the target's name: in a
    // folder another user may write to, he may move it away and put a file of his there,
    // which is then no copy of the user's that was made.
    const auto lost = [&] {
        ::close(m_fd);
        m_fd = -1;
        throw OsError::WriteError(path(), ENOENT,
                                  QStringLiteral("Die neue Datei daneben wurde während des Schreibens "
                                                 "von einem anderen Programm verschoben oder ersetzt"));
    };
    if (!FileLocking::StillNamed(m_fd, folder, m_fileName))
        lost();
    if (::renameat(folder, m_fileName.constData(), folder, m_target.name().constData()) != 0)
        fail(errno);
    if (!FileLocking::StillNamed(m_fd, folder, m_target.name()))
        lost();
    ::close(m_fd);
    m_fd = -1;
    m_inPlace = true;
    // The file is written and in place: a folder that cannot be forced to disk takes nothing
    // back, but the user learns that the new name may not survive a crash.
    if (const int code = SyncFolder(folder))
        throw OsError::WriteError(path(), code, FolderNotSafe(m_target.folderPath(), code, m_replacesAFile));
}

}
