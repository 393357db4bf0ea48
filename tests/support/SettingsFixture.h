#pragma once
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

// Helpers for tests that look at the settings file itself.
namespace SettingsFixture {
// Empties the settings store (the file is removed; the store starts afresh).
inline void Clear()
{
    const QString path = SettingsFilePath();
    SetSettingsFilePath(path);
    QFile::remove(path);
}

// The keys of one section (a group such as "Parameter" or "Engines/Jet") as in the file.
inline QStringList KeysOf(const QString &group)
{
    FlushSettings();
    QSettings file(SettingsFilePath(), QSettings::IniFormat);
    file.beginGroup(group);
    return file.childKeys();
}

// Records every write to the store, as "section|key=value".
struct WriteRecorder {
    QStringList writes;
    WriteRecorder()
    {
        SetSettingsWriteObserver([this](const QString &section, const QString &key,
                                        const QString &value) {
            writes << section + '|' + key + '=' + value;
        });
    }
    ~WriteRecorder() { SetSettingsWriteObserver(nullptr); }
    QStringList keys() const
    {
        QStringList result;
        for (const QString &write : writes)
            result << write.section('=', 0, 0);
        return result;
    }
};
}
