#include "platform/SettingsStore.h"

#include "platform/Errors.h"
#include "platform/OsError.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cerrno>
#include <unistd.h>
#include <memory>

namespace {
QString g_overridePath;
std::unique_ptr<QSettings> g_settings;
SettingsWriteObserver g_writeObserver;
bool g_lastWriteOk = true;
int g_batchDepth = 0;

QSettings &store()
{
    if (!g_settings) {
        if (g_overridePath.isEmpty())
            g_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                     "Murvex", "Murvex");
        else
            g_settings = std::make_unique<QSettings>(g_overridePath, QSettings::IniFormat);
    }
    return *g_settings;
}

// QSettings' INI names are case-sensitive; the store is not. Each name is mapped to the
// spelling already in the file, so one key never exists twice in different cases.
QString existingSpelling(const QStringList &names, const QString &wanted)
{
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return wanted;
}

// The nested group names of a section such as "Engines\\Jet".
QStringList sectionParts(const QString &section)
{
    return QString(section).replace('\\', '/').split('/', Qt::SkipEmptyParts);
}

// Enters the (possibly nested) groups; returns how many groups were entered.
int enterGroups(QSettings &s, const QStringList &parts)
{
    int depth = 0;
    for (const QString &part : parts) {
        s.beginGroup(existingSpelling(s.childGroups(), part));
        ++depth;
    }
    return depth;
}

int enterSection(QSettings &s, const QString &section)
{
    return enterGroups(s, sectionParts(section));
}

void leave(QSettings &s, int depth)
{
    while (depth-- > 0)
        s.endGroup();
}
}

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings &s = store();
    const int depth = enterSection(s, section);
    const QString name = existingSpelling(s.childKeys(), key);
    const QVariant value = s.value(name);
    leave(s, depth);
    if (!value.isValid())
        return defaultValue;
    // A value with a comma comes back from the INI format as a list; join it again.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(',');
    return value.toString();
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings &s = store();
    const int depth = enterSection(s, section);
    s.setValue(existingSpelling(s.childKeys(), key), value);
    leave(s, depth);
    if (g_batchDepth == 0) {
        s.sync();
        g_lastWriteOk = s.status() == QSettings::NoError;
    }
    if (g_writeObserver)
        g_writeObserver(section, key, value);
}

void DeleteSetting(const QString &section, const QString &key)
{
    if (sectionParts(section).isEmpty())
        throw MurvexError(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    QSettings &s = store();
    if (key.isEmpty()) {
        const QStringList parts = sectionParts(section);
        const QString last = parts.isEmpty() ? QString() : parts.last();
        const int depth = enterGroups(s, parts.mid(0, parts.size() - 1));
        s.remove(existingSpelling(s.childGroups(), last));
        leave(s, depth);
    } else {
        const int depth = enterSection(s, section);
        s.remove(existingSpelling(s.childKeys(), key));
        leave(s, depth);
    }
    if (g_batchDepth == 0)
        s.sync();
}

void FlushSettings()
{
    if (g_settings)
        g_settings->sync();
}

void SetSettingsFilePath(const QString &path)
{
    FlushSettings();
    g_settings.reset();
    g_overridePath = path;
}

QString SettingsFilePath() { return store().fileName(); }

void SetSettingsWriteObserver(SettingsWriteObserver observer) { g_writeObserver = std::move(observer); }

bool LastSettingsWriteOk() { return g_lastWriteOk; }

namespace {
// Why the file could not be written: Qt's settings only say that it failed, so a file of the
// same size plus a margin is written beside it and the system's answer to that names the
// cause (a full disk, a read-only file system, a missing folder, no access).
int WriteFailureCause(const QString &path)
{
    QTemporaryFile probe(path + QStringLiteral(".XXXXXX"));
    if (!probe.open())
        return OsError::CodeOf(probe);
    const QByteArray block(4096, ' ');
    for (qint64 left = QFileInfo(path).size() + block.size(); left > 0; left -= block.size())
        if (probe.write(block) != block.size())
            return OsError::CodeOf(probe);
    if (!probe.flush() || ::fsync(probe.handle()) != 0)
        return probe.error() != QFileDevice::NoError ? OsError::CodeOf(probe) : errno;
    return 0;
}

[[noreturn]] void ThrowWriteFailure()
{
    const QString path = SettingsFilePath();
    throw OsError::WriteError(path, WriteFailureCause(path));
}

QList<QPair<QString, QVariant>> everyKey(QSettings &s)
{
    QList<QPair<QString, QVariant>> keys;
    for (const QString &key : s.allKeys())
        keys.append({key, s.value(key)});
    return keys;
}

void restore(QSettings &s, const QList<QPair<QString, QVariant>> &keys)
{
    s.clear();
    for (const auto &[key, value] : keys)
        s.setValue(key, value);
}
}

void SaveSettingChecked(const QString &section, const QString &key, const QString &value)
{
    SaveSetting(section, key, value);
    if (!g_lastWriteOk)
        ThrowWriteFailure();
}

SettingsBatch::SettingsBatch()
{
    m_before = everyKey(store());
    ++g_batchDepth;
}

SettingsBatch::~SettingsBatch()
{
    --g_batchDepth;
    if (!m_done)
        restore(store(), m_before);
}

void SettingsBatch::Commit()
{
    if (m_done)
        return;
    m_done = true;
    if (g_batchDepth > 1)
        return;
    QSettings &s = store();
    s.sync();
    g_lastWriteOk = s.status() == QSettings::NoError;
    if (g_lastWriteOk)
        return;
    // The store goes back to what the file still holds.
    restore(s, m_before);
    ThrowWriteFailure();
}
