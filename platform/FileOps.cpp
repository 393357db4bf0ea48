#include "platform/FileOps.h"

#include "platform/Errors.h"
#include "platform/OsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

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

// What a write of `path` that was cut off (the program killed) left beside it: a temporary
// file named after it with a dot and six letters or digits.
void RemoveLeftovers(const QString &path)
{
    static const QRegularExpression tail(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(file.fileName())
            && tail.match(QStringView(name).mid(file.fileName().size())).hasMatch())
            QFile::remove(folder.filePath(name));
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

// Puts a complete file in place of `to` in one rename, after its data is on disk; the
// folder is synced afterwards, so the new name survives a crash too.
void Replace(const QString &complete, const QString &to)
{
    try {
        SyncBeforeRename(complete, to);
    } catch (...) {
        QFile::remove(complete);
        throw;
    }
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(complete).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    if (error) {
        QFile::remove(complete);
        ThrowTargetFailure(to, error.value());
    }
    SyncFolder(QFileInfo(to).absolutePath());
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
    const QString partial = to + QStringLiteral(".part");
    QFile::remove(partial);
    {
        QFile created(partial);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            ThrowTargetFailure(to, created);
    }
    try {
        write(partial);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    Replace(partial, to);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowTargetFailure(path, file);
    // Qt's save file can report a cut-off write as complete and still put it in place, so its
    // error state is checked before the commit (the system's error is read at once).
    auto check = [&](bool ok) {
        const int code = errno;
        if (ok && file.error() == QFileDevice::NoError)
            return;
        const int named = OsError::CodeOf(file);
        file.cancelWriting();
        ThrowTargetFailure(path, named != 0 ? named : code);
    };
    const qsizetype half = bytes.size() / 2;
    check(file.write(bytes.constData(), half) == half);
    AskHook({Call::Write, path, QString()});
    check(file.write(bytes.constData() + half, bytes.size() - half) == bytes.size() - half);
    check(file.flush());
    if (!file.commit())
        ThrowTargetFailure(path, file);
    RemoveLeftovers(path);
}

bool Exists(const QString &path) { return QFileInfo(path).isFile(); }

void SetFaultHook(FaultHook hook) { g_hook = std::move(hook); }

}
