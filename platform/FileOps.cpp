#include "platform/FileOps.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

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
}

namespace FileOps {

void Copy(const QString &from, const QString &to)
{
    AskHook({Call::Copy, from, to});
    if (!QFileInfo(from).isFile())
        ThrowNotFound(from);
    // Copy beside the target first, so a failed copy never costs the old target.
    const QString partial = to + QStringLiteral(".part");
    QFile::remove(partial);
    QFile source(from);
    if (!source.copy(partial))
        ThrowTargetFailure(to, source.errorString());
    // rename() replaces an existing target in one step.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    if (error) {
        QFile::remove(partial);
        ThrowTargetFailure(to, QString::fromStdString(error.message()));
    }
}

void Rename(const QString &from, const QString &to)
{
    AskHook({Call::Rename, from, to});
    if (!QFileInfo::exists(from))
        ThrowNotFound(from);
    if (QFileInfo::exists(to))
        throw MurvexError(58, QStringLiteral("Datei existiert bereits: %1").arg(to));
    QFile file(from);
    if (!file.rename(to))
        ThrowTargetFailure(to, file.errorString());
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
