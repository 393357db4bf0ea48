#include "platform/FileOps.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

[[noreturn]] void ThrowTargetFailure(const QString &target, const QString &reason)
{
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        throw MurvexError(76, QStringLiteral("Pfad nicht gefunden: %1").arg(target));
    throw MurvexError(70, QStringLiteral("Zugriff verweigert: %1 (%2)").arg(target, reason));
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
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        ThrowTargetFailure(to, QStringLiteral("Daten nicht auf den Datenträger geschrieben"));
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
        ThrowTargetFailure(to, QString::fromStdString(error.message()));
    }
    SyncFolder(QFileInfo(to).absolutePath());
}

// Copies the bytes of a file into an existing, empty file.
void CopyBytes(const QString &from, const QString &partial)
{
    QFile source(from);
    QFile target(partial);
    if (!source.open(QIODevice::ReadOnly))
        throw MurvexError(70, QStringLiteral("Zugriff verweigert: %1 (%2)")
                                  .arg(from, source.errorString()));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ThrowTargetFailure(partial, target.errorString());
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0)
            throw MurvexError(70, QStringLiteral("Zugriff verweigert: %1 (%2)")
                                      .arg(from, source.errorString()));
        if (n == 0)
            break;
        if (target.write(buffer.constData(), n) != n)
            ThrowTargetFailure(partial, target.errorString());
    }
    if (!target.flush())
        ThrowTargetFailure(partial, target.errorString());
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
            ThrowTargetFailure(to, created.errorString());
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
        ThrowTargetFailure(to, file.errorString());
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
        throw MurvexError(70, QStringLiteral("Zugriff verweigert: %1 (%2)")
                                  .arg(path, file.errorString()));
}

void WriteWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowTargetFailure(path, file.errorString());
    const qsizetype half = bytes.size() / 2;
    auto write = [&](const char *data, qsizetype size) {
        if (file.write(data, size) != size)
            throw MurvexError(57, QStringLiteral("Fehler beim Schreiben der Datei \"%1\" (%2)")
                                      .arg(path, file.errorString()));
    };
    write(bytes.constData(), half);
    AskHook({Call::Write, path, QString()});
    write(bytes.constData() + half, bytes.size() - half);
    if (!file.commit())
        ThrowTargetFailure(path, file.errorString());
}

bool Exists(const QString &path) { return QFileInfo(path).isFile(); }

void SetFaultHook(FaultHook hook) { g_hook = std::move(hook); }

}
