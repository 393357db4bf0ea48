#include "platform/SettingsStore.h"

#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/OsError.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
using SettingsFile::Keys;
using Snapshot = QList<QPair<QString, QString>>;

// One change to the store, as the caller named it.
struct Change {
    enum Kind { Set, Remove, RemoveSection } kind;
    QString section;
    QString key;
    QString value;
};

QString g_overridePath;
QString g_path;
bool g_loaded = false;
Keys g_keys;                      // what this process holds
Keys g_read;                      // what the file held when this process last read it
SettingsWriteObserver g_writeObserver;
bool g_lastWriteOk = true;
int g_batchDepth = 0;
QByteArray g_keptBytes;           // the damaged contents kept last (kept once)
QStringList g_keptCopies;         // kept copies the user has not been told of yet

QStringList sectionParts(const QString &section)
{
    return QString(section).replace('\\', '/').split('/', Qt::SkipEmptyParts);
}

// The full path of a key; a section or key that exists already keeps its spelling, so one
// key never exists twice in different cases.
QString pathOf(const Keys &keys, const QString &section, const QString &key)
{
    const QStringList parts = sectionParts(section);
    const QString wanted = parts.isEmpty() ? key : parts.join('/') + '/' + key;
    if (const auto it = keys.constFind(wanted.toLower()); it != keys.constEnd())
        return it->first;
    const QString group = wanted.left(wanted.lastIndexOf('/') + 1).toLower();
    for (const auto &[spelling, value] : keys)
        if (spelling.toLower().startsWith(group))
            return spelling.left(group.size()) + key;
    return wanted;
}

void apply(Keys &keys, const Change &change)
{
    switch (change.kind) {
    case Change::Set: {
        const QString path = pathOf(keys, change.section, change.key);
        keys.insert(path.toLower(), {path, change.value});
        break;
    }
    case Change::Remove:
        keys.remove(pathOf(keys, change.section, change.key).toLower());
        break;
    case Change::RemoveSection: {
        const QString group = sectionParts(change.section).join('/').toLower() + '/';
        for (auto it = keys.begin(); it != keys.end();)
            it = it.key().startsWith(group) ? keys.erase(it) : std::next(it);
        break;
    }
    }
}

// Keeps a file that cannot be read as a whole before anything replaces it (once for the same
// bytes); the copy is told to the user later.
void keepIfDamaged(const SettingsFile::Contents &contents)
{
    if (contents.readError != 0)
        throw OsError::WriteError(g_path, contents.readError);
    if (contents.whole || contents.bytes == g_keptBytes)
        return;
    bool isNew = false;
    const QString copy = SettingsFile::KeepDamaged(g_path, contents.bytes, isNew);
    g_keptBytes = contents.bytes;
    if (isNew)
        g_keptCopies << copy;
}

// The file read when the store is first used.
void load()
{
    if (g_loaded)
        return;
    g_loaded = true;
    g_path = g_overridePath.isEmpty() ? DefaultSettingsFilePath() : g_overridePath;
    g_keptBytes.clear();
    const SettingsFile::Contents contents = SettingsFile::Read(g_path);
    g_keys = g_read = contents.keys;
    try {
        keepIfDamaged(contents);
    } catch (const MurvexError &) {
        // Tried again before a write replaces the file; the write fails while it cannot be kept.
    }
}

// Other processes (another installation of the program) write the same file; a write holds
// this lock while it reads the file and replaces it.
class FileLock {
public:
    explicit FileLock(const QString &settingsPath)
    {
        m_fd = ::open(QFile::encodeName(settingsPath + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        int result = -1;
        while (m_fd >= 0 && (result = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (m_fd < 0 || result != 0) {
            const MurvexError error = OsError::WriteError(settingsPath, errno);
            if (m_fd >= 0)
                ::close(m_fd);
            throw error;
        }
    }
    ~FileLock() { ::close(m_fd); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int m_fd = -1;
};

// The keys this process changed since it read the file, applied to `keys`: a key whose value
// differs from the one read is set, a key read and no longer held is removed. A key written
// with the value it had is no change (a dialog that writes all its keys changes only those
// the user changed).
void applyChanges(Keys &keys)
{
    for (auto it = g_read.constBegin(); it != g_read.constEnd(); ++it)
        if (!g_keys.contains(it.key()))
            keys.remove(it.key());
    for (auto it = g_keys.constBegin(); it != g_keys.constEnd(); ++it)
        if (const auto read = g_read.constFind(it.key()); read == g_read.constEnd() || read->second != it->second)
            keys.insert(it.key(), *it);
}

// Under the lock: reads the file as it is now, applies the changes of this process to it and
// writes the whole file. Afterwards the store holds what the file holds, also after a failure
// (then without the changes, and the error is thrown).
void writeFile()
{
    try {
        QDir().mkpath(QFileInfo(g_path).absolutePath());
        const FileLock lock(g_path);
        const SettingsFile::Contents now = SettingsFile::Read(g_path);
        keepIfDamaged(now);
        Keys keys = now.keys;
        applyChanges(keys);
        FileOps::WriteWhole(g_path, SettingsFile::Compose(keys));
        g_keys = g_read = keys;
        g_lastWriteOk = true;
    } catch (const MurvexError &) {
        g_lastWriteOk = false;
        g_keys = g_read = SettingsFile::Read(g_path).keys;
        throw;
    }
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

// Makes a change in memory; outside a batch it reaches the file at once.
void change(const Change &change)
{
    load();
    apply(g_keys, change);
    if (g_batchDepth == 0)
        writeFile();
}
}

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    load();
    const auto it = g_keys.constFind(pathOf(g_keys, section, key).toLower());
    return it == g_keys.constEnd() ? defaultValue : it->second;
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    // A single write that fails has changed nothing; SaveSettingChecked reports it.
    try {
        change({Change::Set, section, key, value});
    } catch (const MurvexError &) {
    }
    if (g_writeObserver)
        g_writeObserver(section, key, value);
}

void SaveSettingChecked(const QString &section, const QString &key, const QString &value)
{
    load();
    if (g_writeObserver)
        g_writeObserver(section, key, value);
    change({Change::Set, section, key, value});
}

void DeleteSetting(const QString &section, const QString &key)
{
    if (sectionParts(section).isEmpty())
        throw MurvexError(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    try {
        change({key.isEmpty() ? Change::RemoveSection : Change::Remove, section, key, QString()});
    } catch (const MurvexError &) {
    }
}

// Every write reaches the file at once; nothing waits to be written.
void FlushSettings() {}

void ReloadSettings()
{
    g_loaded = false;
    load();
}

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

QStringList TakeKeptSettingsCopies()
{
    load();
    return std::exchange(g_keptCopies, QStringList());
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
    writeFile();
}
