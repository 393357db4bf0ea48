#include "platform/FileOps.h"

#include "platform/Errors.h"
#include "platform/OsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
FileOps::FaultHook g_hook;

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

[[noreturn]] void ThrowTargetFailure(const QString &target, const QFileDevice &file)
{
    throw OsError::WriteError(target, file);
}

[[noreturn]] void ThrowTargetFailure(const QString &target, int code)
{
    throw OsError::WriteError(target, code);
}

[[noreturn]] void ThrowSourceFailure(const QString &source, const QFileDevice &file)
{
    throw MurvexError(70, QStringLiteral("Zugriff verweigert: \"%1\" (%2)")
                              .arg(source, OsError::TextOf(file)));
}

// The file a whole write of `target` fills before it takes the target's name. Its name has a
// prefix and a suffix of the program's own, "<folder>/.murvex-<name>.XXXXXX.tmp", so that a
// cleanup that goes by the name never meets a file of the user's.
const QString kBesidePrefix = QStringLiteral(".murvex-");
const QString kBesideSuffix = QStringLiteral(".tmp");

QString BesideName(const QString &target, const QString &tag)
{
    const QFileInfo file(target);
    return file.absolutePath() + '/' + kBesidePrefix + file.fileName() + '.' + tag + kBesideSuffix;
}

QString RandomTag()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return tag;
}

// True when `fd` is still the file named `path` (a cleanup may have removed the name).
bool StillNamed(int fd, const QString &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A new, empty file beside `target`, open for writing and locked (flock) for as long as it is
// open: the lock tells a cleanup that a running write still fills it. It has the target's
// permissions when the target exists.
struct BesideFile {
    QString path;
    int fd = -1;
    ~BesideFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

void CreateBeside(const QString &target, BesideFile &beside)
{
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    for (;;) {
        const QString path = BesideName(target, RandomTag());
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            ThrowTargetFailure(target, errno);
        }
        // A cleanup that came between the creation and the lock took the name: make another.
        if (::flock(fd, LOCK_EX) != 0 || !StillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        beside.path = path;
        beside.fd = fd;
        if (exists)
            ::fchmod(fd, existing.st_mode & 07777);
        return;
    }
}

// Removes what writes of `target` that were cut off (the program killed) left beside it: only
// files under the program's own name for such files, and none that a running write still
// holds locked.
void RemoveLeftovers(const QString &target)
{
    const QFileInfo file(target);
    const QRegularExpression leftover(
        '^' + QRegularExpression::escape(kBesidePrefix + file.fileName())
        + QStringLiteral("\\.[A-Za-z0-9]{6}") + QRegularExpression::escape(kBesideSuffix) + '$');
    const QDir folder = file.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!leftover.match(name).hasMatch())
            continue;
        const QString path = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, path))
            ::unlink(QFile::encodeName(path).constData());
        ::close(fd);
    }
}

// The file a write of `path` replaces: a symbolic link is followed to the file it names, so
// the link stays a link.
QString ResolvedTarget(const QString &path)
{
    QString target = path;
    for (int depth = 0; depth < 40 && QFileInfo(target).isSymLink(); ++depth)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// Forces a folder's entries to disk; a failure there is not reported (the data is safe).
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Forces the data of `file` to disk before it takes the name `to`: a rename that reaches the
// disk before the data would leave an empty or partial file under the new name after a crash.
void SyncBeforeRename(const QString &file, const QString &to)
{
    AskHook({FileOps::Call::Sync, file, to});
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const int code = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        ThrowTargetFailure(to, code);
}

// Copies the bytes of a file into an existing, empty file.
void CopyBytes(const QString &from, const QString &partial)
{
    QFile source(from);
    QFile target(partial);
    if (!source.open(QIODevice::ReadOnly))
        ThrowSourceFailure(from, source);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ThrowTargetFailure(partial, target);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0)
            ThrowSourceFailure(from, source);
        if (n == 0)
            break;
        if (target.write(buffer.constData(), n) != n)
            ThrowTargetFailure(partial, target);
    }
    if (!target.flush())
        ThrowTargetFailure(partial, target);
}
}

namespace FileOps {

void Copy(const QString &from, const QString &to)
{
    CopyThrough(from, to, [&](const QString &partial) { CopyBytes(from, partial); });
}

void CopyThrough(const QString &from, const QString &to,
                 const std::function<void(const QString &partial)> &write)
{
    AskHook({Call::Copy, from, to});
    if (!QFileInfo(from).isFile())
        ThrowNotFound(from);
    // Copy beside the target first, so a failed copy never costs the old target.
    Replacement copy(to);
    write(copy.file());
    copy.Commit();
}

void Rename(const QString &from, const QString &to)
{
    AskHook({Call::Rename, from, to});
    if (!QFileInfo::exists(from))
        ThrowNotFound(from);
    if (QFileInfo::exists(to))
        throw MurvexError(58, QStringLiteral("Datei existiert bereits: %1").arg(to));
    SyncBeforeRename(from, to);
    QFile file(from);
    if (!file.rename(to))
        ThrowTargetFailure(to, file);
    SyncFolder(QFileInfo(to).absolutePath());
    if (QFileInfo(from).absolutePath() != QFileInfo(to).absolutePath())
        SyncFolder(QFileInfo(from).absolutePath());
}

void Remove(const QString &path)
{
    AskHook({Call::Remove, path, QString()});
    if (!QFileInfo::exists(path))
        ThrowNotFound(path);
    QFile file(path);
    if (!file.remove())
        ThrowSourceFailure(path, file);
}

void WriteWhole(const QString &path, const QByteArray &bytes)
{
    Replacement whole(path);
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
    RemoveLeftovers(whole.target());
}

bool Exists(const QString &path) { return QFileInfo(path).isFile(); }

void SetFaultHook(FaultHook hook) { g_hook = std::move(hook); }

// A file written piece by piece beside its target, which it replaces when complete.
Replacement::Replacement(const QString &path) : m_path(path), m_target(ResolvedTarget(path))
{
    m_replacesAFile = QFileInfo::exists(m_target);
    BesideFile beside;
    CreateBeside(m_target, beside);
    m_file = beside.path;
    m_fd = std::exchange(beside.fd, -1);
}

Replacement::~Replacement() { Discard(); }

void Replacement::Discard()
{
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_file).constData());
    ::close(m_fd);
    m_fd = -1;
}

void Replacement::Commit()
{
    const auto fail = [&](int code) {
        Discard();
        ThrowTargetFailure(m_path, code);
    };
    if (m_fd < 0)
        ThrowTargetFailure(m_path, EBADF);
    // The data is on disk before the file takes the name, the name after the rename.
    try {
        AskHook({Call::Sync, m_file, m_target});
    } catch (...) {
        Discard();
        throw;
    }
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (::rename(QFile::encodeName(m_file).constData(), QFile::encodeName(m_target).constData())
        != 0)
        fail(errno);
    ::close(m_fd);
    m_fd = -1;
    SyncFolder(QFileInfo(m_target).absolutePath());
}

}
