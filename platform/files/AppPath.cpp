#include "platform/files/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString g_override;
}

QString AppPath()
{
    QString path = g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

QString CanonicalFolder(const QString &path)
{
    const QFileInfo folder(path);
    const QString canonical = folder.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
}

void SetAppPathOverride(const QString &path) { g_override = path; }
