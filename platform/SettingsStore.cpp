#include "platform/SettingsStore.h"

#include "platform/Errors.h"
#include "platform/FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

#include <memory>

namespace {
// Keys are full paths such as "Engines/Jet/SystemDB" in the spelling the file has.
using Snapshot = QList<QPair<QString, QString>>;

QString g_overridePath;
QString g_path;
bool g_loaded = false;
QMap<QString, QPair<QString, QString>> g_keys;   // lower-case path -> (spelling, value)
SettingsWriteObserver g_writeObserver;
bool g_lastWriteOk = true;
int g_batchDepth = 0;

// The file read once; Qt's INI reader understands every form the file may hold.
void load()
{
    if (g_loaded)
        return;
    g_loaded = true;
    g_keys.clear();
    const auto file = g_overridePath.isEmpty()
                          ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                        "Murvex", "Murvex")
                          : std::make_unique<QSettings>(g_overridePath, QSettings::IniFormat);
    g_path = file->fileName();
    for (const QString &key : file->allKeys()) {
        const QVariant value = file->value(key);
        // A value with a comma comes back from the INI format as a list; join it again.
        const QString text = value.typeId() == QMetaType::QStringList
                                 ? value.toStringList().join(',')
                                 : value.toString();
        g_keys.insert(key.toLower(), {key, text});
    }
}

QStringList sectionParts(const QString &section)
{
    return QString(section).replace('\\', '/').split('/', Qt::SkipEmptyParts);
}

// The full path of a key; a section or key that exists already keeps its spelling, so one
// key never exists twice in different cases.
QString pathOf(const QString &section, const QString &key)
{
    const QStringList parts = sectionParts(section);
    const QString wanted = parts.isEmpty() ? key : parts.join('/') + '/' + key;
    if (const auto it = g_keys.constFind(wanted.toLower()); it != g_keys.constEnd())
        return it->first;
    const QString group = wanted.left(wanted.lastIndexOf('/') + 1).toLower();
    for (const auto &[spelling, value] : std::as_const(g_keys))
        if (spelling.toLower().startsWith(group))
            return spelling.left(group.size()) + key;
    return wanted;
}

Snapshot everyKey()
{
    Snapshot keys;
    for (const auto &[spelling, value] : std::as_const(g_keys))
        keys.append({spelling, value});
    return keys;
}

void restore(const Snapshot &keys)
{
    g_keys.clear();
    for (const auto &[spelling, value] : keys)
        g_keys.insert(spelling.toLower(), {spelling, value});
}

// A key or section name as Qt's INI format writes it: letters, digits, "_", "-" and "."
// stay, "/" becomes "\", everything else is %XX or %UXXXX.
QByteArray escapedKey(const QString &key)
{
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/')
            out += '\\';
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                 || c == u'_' || c == u'-' || c == u'.')
            out += char(c);
        else if (c <= 0xFF)
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// A text value as Qt's INI format writes it: control characters, quotes and backslashes
// escaped, quoted when it holds ";", "," or "=" or begins or ends with a blank, a leading "@"
// doubled, the rest UTF-8.
QByteArray escapedValue(const QString &value)
{
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QByteArray out;
    bool quote = false;
    bool escapeNextIfHex = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            quote = true;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (escapeNextIfHex && hex) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case u'\0': out += "\\0"; escapeNextIfHex = true; break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\': out += '\\'; out += char(c); break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfHex = true;
            } else {
                out += QString(qc).toUtf8();
            }
        }
    }
    if (quote || text.startsWith(u' ') || text.endsWith(u' '))
        return '"' + out + '"';
    return out;
}

// The file's bytes: one [section] per first part of the paths, the rest of a path as the key.
QByteArray compose()
{
    QMap<QString, QList<QPair<QString, QString>>> sections;
    for (const auto &[spelling, value] : std::as_const(g_keys)) {
        const qsizetype slash = spelling.indexOf('/');
        if (slash < 0)
            sections[QStringLiteral("General")].append({spelling, value});
        else
            sections[spelling.left(slash)].append({spelling.mid(slash + 1), value});
    }
    QByteArray out;
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        out += '[' + escapedKey(it.key()) + "]\n";
        for (const auto &[key, value] : it.value())
            out += escapedKey(key) + '=' + escapedValue(value) + '\n';
    }
    return out;
}

// Writes the whole store to its file in one piece. On failure the store goes back to
// `before`, what the file still holds, and the error is thrown.
void writeFile(const Snapshot &before)
{
    try {
        QDir().mkpath(QFileInfo(g_path).absolutePath());
        FileOps::WriteWhole(g_path, compose());
        g_lastWriteOk = true;
    } catch (const MurvexError &) {
        g_lastWriteOk = false;
        restore(before);
        throw;
    }
}
}

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    load();
    const auto it = g_keys.constFind(pathOf(section, key).toLower());
    return it == g_keys.constEnd() ? defaultValue : it->second;
}

namespace {
void setKey(const QString &section, const QString &key, const QString &value)
{
    const QString path = pathOf(section, key);
    g_keys.insert(path.toLower(), {path, value});
}
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    load();
    const Snapshot before = g_batchDepth == 0 ? everyKey() : Snapshot();
    setKey(section, key, value);
    if (g_batchDepth == 0) {
        // A single write that fails has changed nothing; SaveSettingChecked reports it.
        try {
            writeFile(before);
        } catch (const MurvexError &) {
        }
    }
    if (g_writeObserver)
        g_writeObserver(section, key, value);
}

void SaveSettingChecked(const QString &section, const QString &key, const QString &value)
{
    load();
    const Snapshot before = g_batchDepth == 0 ? everyKey() : Snapshot();
    setKey(section, key, value);
    if (g_writeObserver)
        g_writeObserver(section, key, value);
    if (g_batchDepth == 0)
        writeFile(before);
}

void DeleteSetting(const QString &section, const QString &key)
{
    const QStringList parts = sectionParts(section);
    if (parts.isEmpty())
        throw MurvexError(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    load();
    const Snapshot before = g_batchDepth == 0 ? everyKey() : Snapshot();
    if (key.isEmpty()) {
        const QString group = parts.join('/').toLower() + '/';
        for (auto it = g_keys.begin(); it != g_keys.end();)
            it = it.key().startsWith(group) ? g_keys.erase(it) : std::next(it);
    } else {
        g_keys.remove(pathOf(section, key).toLower());
    }
    if (g_batchDepth == 0) {
        try {
            writeFile(before);
        } catch (const MurvexError &) {
        }
    }
}

// Every write reaches the file at once; nothing waits to be written.
void FlushSettings() {}

void SetSettingsFilePath(const QString &path)
{
    g_overridePath = path;
    g_loaded = false;
}

QString SettingsFilePath()
{
    load();
    return g_path;
}

void SetSettingsWriteObserver(SettingsWriteObserver observer) { g_writeObserver = std::move(observer); }

bool LastSettingsWriteOk() { return g_lastWriteOk; }

SettingsBatch::SettingsBatch()
{
    load();
    m_before = everyKey();
    ++g_batchDepth;
}

SettingsBatch::~SettingsBatch()
{
    --g_batchDepth;
    if (!m_done)
        restore(m_before);
}

void SettingsBatch::Commit()
{
    if (m_done)
        return;
    m_done = true;
    if (g_batchDepth > 1)
        return;
    writeFile(m_before);
}
