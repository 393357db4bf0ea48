#include "platform/SettingsLocation.h"

#include <QSettings>

QString DefaultSettingsFilePath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Murvex", "Murvex").fileName();
}
