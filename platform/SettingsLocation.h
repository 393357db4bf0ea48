#pragma once
#include <QString>

// The settings file of the installation this program runs from (its program folder).
QString DefaultSettingsFilePath();
