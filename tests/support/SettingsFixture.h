#pragma once
#include "platform/files/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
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

// The store points at another file while the object lives.
struct StoreAt {
    QString saved = SettingsFilePath();
    explicit StoreAt(const QString &path) { SetSettingsFilePath(path); }
    ~StoreAt() { SetSettingsFilePath(saved); }
    StoreAt(const StoreAt &) = delete;
    StoreAt &operator=(const StoreAt &) = delete;
};

// Points the store at a settings file that cannot be written (its folder is a file) until
// restore(), or until it goes out of scope; then the former file is the store's again.
struct UnwritableSettingsFile {
    const QString saved = SettingsFilePath();
    const QString blocker = QFileInfo(saved).absolutePath() + "/not-a-folder";
    bool ready = false;
    UnwritableSettingsFile()
    {
        QFile file(blocker);
        ready = file.open(QIODevice::WriteOnly);
        file.close();
        SetSettingsFilePath(blocker + "/Murvex.ini");
    }
    ~UnwritableSettingsFile()
    {
        restore();
        QFile::remove(blocker);
    }
    void restore()
    {
        if (SettingsFilePath() != saved)
            SetSettingsFilePath(saved);
    }
};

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
