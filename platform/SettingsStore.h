#pragma once
#include <QString>
#include <functional>

// The per-user settings store (an INI file, application "Murvex"). Sections are written as
// "Engines\Jet"; section and key names match without regard to letter case. A missing key
// reads as the given default, an existing empty value as "". Every write is flushed at once.
QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void SaveSetting(const QString &section, const QString &key, const QString &value);
// False when the store could not write its file at the last write.
bool LastSettingsWriteOk();
// Writes one key like SaveSetting; a store that refuses the write throws error 70 naming the
// settings file, so the member that wrote stops at that key.
void SaveSettingChecked(const QString &section, const QString &key, const QString &value);
// Removes one key, or the whole section when key is empty. An empty section name would name
// the whole store: it is refused with error 5 and nothing is removed.
void DeleteSetting(const QString &section, const QString &key = QString());
// Writes what the store holds to its file (used before the program ends at once).
void FlushSettings();

// Seam: points the store at another INI file (tests use a temporary one). Empty restores the
// per-user default file.
void SetSettingsFilePath(const QString &path);
QString SettingsFilePath();

// Seam: tests watch every write (section, key, value) in the order it happens.
using SettingsWriteObserver = std::function<void(const QString &, const QString &, const QString &)>;
void SetSettingsWriteObserver(SettingsWriteObserver observer);
