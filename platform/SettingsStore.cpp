#include "platform/SettingsStore.h"

#include "platform/Errors.h"

#include <QSettings>
#include <memory>

namespace {
QString g_overridePath;
std::unique_ptr<QSettings> g_settings;
SettingsWriteObserver g_writeObserver;
bool g_lastWriteOk = true;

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
    s.sync();
    g_lastWriteOk = s.status() == QSettings::NoError;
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

void SaveSettingChecked(const QString &section, const QString &key, const QString &value)
{
    SaveSetting(section, key, value);
    if (!g_lastWriteOk)
        throw MurvexError(70, QStringLiteral("Zugriff verweigert: die Einstellungen können "
                                             "nicht gespeichert werden (%1)")
                                  .arg(SettingsFilePath()));
}
