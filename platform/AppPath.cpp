#include "platform/AppPath.h"

#include <QCoreApplication>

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

void SetAppPathOverride(const QString &path) { g_override = path; }
