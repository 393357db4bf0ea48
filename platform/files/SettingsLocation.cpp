#include "platform/files/SettingsLocation.h"

#include "platform/files/AppPath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The part of the installation's desktop entry name that stands for its folder.
QString InstallationNameOf(const QString &folderName)
{
    // Byte by byte, as the installer's tr does: ASCII capitals lowered, every other byte
    // outside the allowed set (each byte of a non-ASCII letter too) becomes "-".
    QString name;
    for (const char byte : folderName.toUtf8()) {
        const char c = (byte >= 'A' && byte <= 'Z') ? char(byte - 'A' + 'a') : byte;
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        name += kept ? QLatin1Char(c) : QLatin1Char('-');
    }
    return name;
}

} // namespace

QString InstallationId()
{
    const QString programFolder = CanonicalFolder(AppPath());
    if (programFolder == CanonicalFolder(QDir::homePath() + QStringLiteral("/Murvex")))
        return QString();
    const QByteArray code =
        QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    return QStringLiteral("murvex-") + InstallationNameOf(QFileInfo(programFolder).fileName())
        + QLatin1Char('-') + QString::fromLatin1(code);
}

QString DefaultSettingsFilePath()
{
    // The folder Qt's own per-user INI settings of organisation "Murvex" use.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Murvex/");
    const QString id = InstallationId();
    return folder + (id.isEmpty() ? QStringLiteral("Murvex") : id) + QStringLiteral(".ini");
}
