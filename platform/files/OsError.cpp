#include "platform/files/OsError.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

namespace OsError {

QString Text(int code)
{
    static const QHash<int, const char *> texts = {
        {ENOSPC, "Nicht genügend Speicher auf dem Datenträger"},
        {EDQUOT, "Der zugeteilte Speicherplatz auf dem Datenträger ist erschöpft"},
        {EACCES, "Zugriff verweigert"},
        {EPERM, "Keine Berechtigung für diesen Vorgang"},
        {EROFS, "Das Dateisystem ist schreibgeschützt"},
        {ENOENT, "Datei oder Ordner nicht gefunden"},
        {ENOTDIR, "Ein Teil des Pfades ist kein Ordner"},
        {EISDIR, "Der Pfad ist ein Ordner"},
        {EEXIST, "Die Datei existiert bereits"},
        {EFBIG, "Die Datei ist zu groß"},
        {EIO, "Ein-/Ausgabefehler des Datenträgers"},
        {EBUSY, "Die Datei oder das Gerät wird gerade verwendet"},
        {ETXTBSY, "Die Datei wird gerade verwendet"},
        {ENAMETOOLONG, "Der Dateiname ist zu lang"},
        {EMFILE, "Zu viele geöffnete Dateien"},
        {ENFILE, "Zu viele geöffnete Dateien"},
        {ENOMEM, "Nicht genügend Arbeitsspeicher"},
        {EXDEV, "Die Datei kann nicht auf einen anderen Datenträger umbenannt werden"},
        // The program opens its files without following a link at the name (a walk it made
        // itself followed those it may follow): a link there was put after that walk.
        {ELOOP, "Der Pfad führt über eine Verknüpfung, der Murvex hier nicht folgt, oder über "
                "zu viele Verknüpfungen"},
        // Calls that an interruption can stop are tried again; one that ends with it was
        // interrupted at every try.
        {EINTR, "Der Vorgang wurde immer wieder unterbrochen"},
    };
    if (code == 0)
        return QStringLiteral("unbekannte Ursache");
    if (const auto it = texts.constFind(code); it != texts.constEnd())
        return QString::fromUtf8(it.value());
    return QStringLiteral("Fehler des Betriebssystems Nr. %1").arg(code);
}

int CodeOf(const QFileDevice &file)
{
    if (file.error() == QFileDevice::NoError)
        return 0;
    // Qt keeps only the system's text of the number (strerror); find the number it names.
    const QString text = file.errorString();
    for (int code = 1; code < 200; ++code)
        if (qt_error_string(code) == text)
            return code;
    return 0;
}

QString TextOf(const QFileDevice &file)
{
    if (const int code = CodeOf(file))
        return Text(code);
    switch (file.error()) {
    case QFileDevice::ReadError: return QStringLiteral("Fehler beim Lesen");
    case QFileDevice::WriteError: return QStringLiteral("Fehler beim Schreiben");
    case QFileDevice::ResourceError: return Text(ENOSPC);
    case QFileDevice::OpenError: return QStringLiteral("Die Datei kann nicht geöffnet werden");
    case QFileDevice::PermissionsError: return Text(EACCES);
    case QFileDevice::RenameError: return QStringLiteral("Die Datei kann nicht umbenannt werden");
    case QFileDevice::RemoveError: return QStringLiteral("Die Datei kann nicht gelöscht werden");
    case QFileDevice::CopyError: return QStringLiteral("Die Datei kann nicht kopiert werden");
    default: return Text(0);
    }
}

bool IsDiskFull(int code) { return code == ENOSPC || code == EDQUOT; }

namespace {
// `ownReason`: the program refused the write itself and tells why; its folder being missing
// (through a link the program would not follow, say) is then not the cause.
MurvexError Made(const QString &path, int code, const QString &reason, bool ownReason)
{
    if (code == ENOSPC)
        return MurvexError(61, QStringLiteral("Datenträger voll: \"%1\"").arg(path));
    // A full disk, a quota or a size limit is the cause, also where the path's folder is gone
    // meanwhile (the write went on in the folder a walk held).
    if (!ownReason && CauseOf(code) == OutsideCause::None
        && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return MurvexError(76, QStringLiteral("Pfad nicht gefunden: \"%1\"").arg(path));
    if (code == EACCES || code == EPERM || code == EROFS) {
        // The number says it already; only another reason is worth its words.
        if (reason == Text(EACCES))
            return MurvexError(70, QStringLiteral("Zugriff verweigert: \"%1\"").arg(path));
        return MurvexError(70, QStringLiteral("Zugriff verweigert: \"%1\" (%2)").arg(path, reason));
    }
    return MurvexError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: \"%1\" (%2)")
                               .arg(path, reason));
}

MurvexError Make(const QString &path, int code, const QString &reason, bool ownReason)
{
    MurvexError error = Made(path, code, reason, ownReason);
    if (const OutsideCause cause = CauseOf(code); cause != OutsideCause::None)
        error.setCause(cause, cause == OutsideCause::DiskFull ? FolderOf(path) : path);
    return error;
}
}

OutsideCause CauseOf(int code)
{
    if (IsDiskFull(code))
        return OutsideCause::DiskFull;
    return code == EFBIG ? OutsideCause::SizeLimit : OutsideCause::None;
}

QString FolderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

MurvexError WriteError(const QString &path, int code) { return Make(path, code, Text(code), false); }

MurvexError WriteError(const QString &path, int code, const QString &reason)
{
    return Make(path, code, reason, true);
}

MurvexError WriteError(const QString &path, const QFileDevice &file)
{
    int code = CodeOf(file);
    if (code == 0 && file.error() == QFileDevice::ResourceError)
        code = ENOSPC;
    return Make(path, code, code != 0 ? Text(code) : TextOf(file), false);
}

}
