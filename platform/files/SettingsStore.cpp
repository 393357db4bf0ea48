#include "platform/files/SettingsStore.h"

#include "platform/core/Errors.h"
#include "platform/files/FileLocking.h"
#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"
#include "platform/files/SettingsFile.h"
#include "platform/files/SettingsLocation.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using SettingsFile::Entry;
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
// Keys this process set (or removed) that a failed write kept from the file: they count for
// this run and go with the next write that gets the lock, unless another process has changed
// the same key since the failure, which is then the later change and wins.
QSet<QString> g_unwritten;
SettingsWriteObserver g_writeObserver;
bool g_lastWriteOk = true;
int g_batchDepth = 0;
bool g_batchWrites = false;       // a change of the running batch needs a write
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
        return it->spelling;
    const QString group = wanted.left(wanted.lastIndexOf('/') + 1).toLower();
    for (const Entry &entry : keys)
        if (entry.spelling.toLower().startsWith(group))
            return entry.spelling.left(group.size()) + key;
    return wanted;
}

// Makes the change in memory; false when the file needs no write for it: it changes no value,
// and the key's value is not one a failed write kept from the file.
bool apply(Keys &keys, const Change &change)
{
    bool unchanged = true;
    switch (change.kind) {
    case Change::Set: {
        const QString path = pathOf(keys, change.section, change.key);
        // A name the file cannot hold would read back as another key, or as none.
        if (!SettingsFile::CanHold(path))
            throw MurvexError(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument: "
                                                "der Einstellungsname \"%1\" ist leer oder hat einen "
                                                "leeren Teil; die Einstellung wurde nicht gespeichert")
                                     .arg(path));
        // Set again, a value a failed write kept from the file is the latest change.
        if (g_unwritten.remove(path.toLower()))
            unchanged = false;
        // A key set to the value it has keeps the text it has in the file.
        if (const auto it = keys.constFind(path.toLower()); it != keys.constEnd() && it->value == change.value)
            return !unchanged;
        keys.insert(path.toLower(), Entry{path, change.value, std::nullopt, std::nullopt});
        return true;
    }
    case Change::Remove: {
        const QString id = pathOf(keys, change.section, change.key).toLower();
        const bool unwritten = g_unwritten.remove(id);
        return keys.remove(id) > 0 || unwritten;
    }
    case Change::RemoveSection: {
        const QString group = sectionParts(change.section).join('/').toLower() + '/';
        bool removed = false;
        for (const QString &id : QSet<QString>(g_unwritten))
            if (id.startsWith(group) && g_unwritten.remove(id))
                removed = true;
        for (auto it = keys.begin(); it != keys.end();) {
            if (!it.key().startsWith(group)) {
                ++it;
                continue;
            }
            it = keys.erase(it);
            removed = true;
        }
        return removed;
    }
    }
    return false;
}

// Throws when the file could not be read; else whether its contents are to be kept before
// anything replaces it: it cannot be read as a whole, and these bytes were not kept yet.
bool mustKeep(const SettingsFile::Contents &contents)
{
    // The file was read from the folder a walk holds, which followed any link it may follow:
    // a link at the name was put there after the walk. Anything else there that is no
    // regular file (a pipe, socket or device) is never opened.
    if (contents.readError == ELOOP)
        throw OsError::WriteError(g_path, ELOOP,
                                  QStringLiteral("An den Namen der Datei wurde eine Verknüpfung "
                                                 "gesetzt, nachdem Murvex den Pfad geprüft hatte; "
                                                 "Murvex folgt ihr nicht"));
    if (contents.readError == EINVAL)
        throw OsError::WriteError(g_path, EINVAL, QStringLiteral("Dort steht keine gewöhnliche Datei"));
    if (contents.readError != 0)
        throw OsError::WriteError(g_path, contents.readError);
    return !contents.whole && contents.bytes != g_keptBytes;
}

// Keeps a file that cannot be read as a whole before anything replaces it (once for the same
// bytes), beside it in the folder `target` holds; the copy is told to the user later.
void keepIfDamaged(const SettingsFile::Contents &contents, const FileOps::WriteTarget &target)
{
    if (!mustKeep(contents))
        return;
    bool isNew = false;
    const QString copy = SettingsFile::KeepDamaged(target, contents.bytes, isNew);
    g_keptBytes = contents.bytes;
    if (isNew)
        g_keptCopies << copy;
}

// The same where no write walked the path yet.
void keepIfDamaged(const SettingsFile::Contents &contents)
{
    if (mustKeep(contents))
        keepIfDamaged(contents, FileOps::WriteTarget(g_path));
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
    g_unwritten.clear();
    try {
        keepIfDamaged(contents);
    } catch (const MurvexError &) {
        // Tried again before a write replaces the file; the write fails while it cannot be kept.
    }
}


// Other processes (another installation of the program, also one that reaches the same file
// through a link) write the same file; a write holds this lock while it reads the file and
// replaces it. The lock file lies beside the file that is written, made in the folder the
// walk to that file holds, so every name of that file shares one lock; a settings file the
// write may not replace (a link or file another user planted, a pipe) is refused before the
// lock is made. It is the owner's alone and never opened through a link, and it is checked to
// still bear its name once it is locked (a lock on a file that lost its name guards nothing). A lock another process holds longer than the wait ends
// the write with an error naming the lock file; the action's later writes then do not wait
// again. A file system without locks is written without one: the write still replaces the file
// in one piece, only two writes at the same moment may then miss each other's keys.
class FileLock {
public:
    explicit FileLock(const FileOps::WriteTarget &settings)
        : m_settingsPath(settings.path()), m_path(settings.target() + QStringLiteral(".lock")),
          m_folder(settings.folder()), m_name(settings.name() + ".lock")
    {
        // A lock file replaced under this process is tried again, within one wait in all.
        const auto deadline = FileLocking::Deadline();
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            open();
            const FileLocking::Answer answer = FileLocking::Wait(m_fd, m_path, deadline);
            switch (answer.outcome) {
            case FileLocking::Outcome::NoLocks:
                return;
            case FileLocking::Outcome::Locked:
                if (stillNamed())
                    return;
                break;
            case FileLocking::Outcome::Held:
                throw MurvexError(70, QStringLiteral("Zugriff verweigert: die Sperrdatei \"%1\" wird "
                                                     "von einem anderen Programm gehalten; die "
                                                     "Einstellungen wurden nicht gespeichert")
                                          .arg(m_path))
                    .setCause(OutsideCause::Hold, m_path);
            case FileLocking::Outcome::Failed:
                throw OsError::WriteError(m_path, answer.code);
            }
            ::close(std::exchange(m_fd, -1));
        }
        throw MurvexError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: \"%1\" (die "
                                             "Sperrdatei wird ständig ersetzt)")
                                  .arg(m_path));
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    static constexpr int kAttempts = 5;

    void open()
    {
        m_fd = ::openat(m_folder, m_name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            const int code = errno;
            // A link is refused with ELOOP, in a folder others may write to (sticky) also with
            // EACCES: what stands there tells.
            struct stat entry {};
            if (::fstatat(m_folder, m_name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISLNK(entry.st_mode))
                throw MurvexError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: \"%1\" "
                                                     "(die Sperrdatei ist eine Verknüpfung)")
                                          .arg(m_path));
            // A folder that cannot be written (or is missing) is the settings file's failure.
            throw OsError::WriteError(m_settingsPath, code);
        }
        // A lock file made by an earlier version for everyone to read becomes the owner's.
        struct stat info {};
        if (::fstat(m_fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0600)
            ::fchmod(m_fd, 0600);
    }

    bool stillNamed() const { return FileLocking::StillNamed(m_fd, m_folder, m_name); }

    QString m_settingsPath;
    QString m_path;
    int m_folder; // the folder of the settings file, held by its WriteTarget
    QByteArray m_name;
    int m_fd = -1;
};

// Whether the key `id` is held in one of `a` and `b` only, or with another value in each.
bool differs(const Keys &a, const Keys &b, const QString &id)
{
    const auto x = a.constFind(id);
    const auto y = b.constFind(id);
    if ((x == a.constEnd()) != (y == b.constEnd()))
        return true;
    return x != a.constEnd() && x->value != y->value;
}

// The keys held in one of `a` and `b` only, or with another value in each.
QSet<QString> changedIds(const Keys &a, const Keys &b)
{
    QSet<QString> ids;
    for (const Keys *keys : {&a, &b})
        for (auto it = keys->constBegin(); it != keys->constEnd(); ++it)
            if (differs(a, b, it.key()))
                ids.insert(it.key());
    return ids;
}

// Whether this process changed a key since it read the file: set one to another value or
// removed one.
bool hasChanges() { return !changedIds(g_read, g_keys).isEmpty(); }

// The keys this process changed since it read the file, applied to `keys` (the file as it
// is now): a key whose value differs from the one read is set, a key read and no longer held
// is removed. A key written with the value it had is no change (a dialog that writes all its
// keys changes only those the user changed). A change a failed write kept from the file gives
// way to what another process stored under that key since: that is the later change.
void applyChanges(Keys &keys)
{
    for (const QString &id : changedIds(g_read, g_keys)) {
        if (g_unwritten.contains(id) && differs(g_read, keys, id))
            continue;
        if (const auto it = g_keys.constFind(id); it != g_keys.constEnd())
            keys.insert(id, *it);
        else
            keys.remove(id);
    }
}

// Takes in what the file holds now while the changes of this process that are not in it yet
// still count: they are held as changes (and so written by the next write that gets the
// lock), and what another process stored under any other key is taken over.
void rebase(const Keys &now)
{
    Keys keys = now;
    applyChanges(keys);
    g_unwritten = changedIds(now, keys);
    g_read = now;
    g_keys = keys;
}

// After a write that failed: the values this process set stay what it reads for the rest of
// the run, as if the write had been done, and wait for the next write. A file that cannot be
// read now leaves the store as it was. The file is read from the folder the write held, where
// its walk got that far.
void keepUnwritten(const FileOps::WriteTarget *target)
{
    const SettingsFile::Contents now = target ? SettingsFile::Read(*target) : SettingsFile::Read(g_path);
    if (now.readError == 0) {
        rebase(now.keys);
        return;
    }
    g_unwritten.unite(changedIds(g_read, g_keys));
}

bool sameValues(const Keys &a, const Keys &b)
{
    return std::equal(a.constBegin(), a.constEnd(), b.constBegin(), b.constEnd(),
                      [](const Entry &x, const Entry &y) {
                          return x.spelling.compare(y.spelling, Qt::CaseInsensitive) == 0
                                 && x.value == y.value;
                      });
}

// Under the lock: reads the file as it is now, applies the changes of this process to it and
// writes the whole file, unless that changes no value. Afterwards the store holds what the
// file holds; after a failure it holds that with this process's changes still on it (see
// keepUnwritten), and the error is thrown. The path is walked once: the lock, the read, a
// kept damaged copy, the new file, its rename and the folder's sync all happen in the folder
// that walk holds.
void writeFile()
{
    if (!hasChanges()) {
        g_unwritten.clear();
        g_lastWriteOk = true;
        return;
    }
    std::optional<FileOps::WriteTarget> target;
    try {
        // The settings folder is made where the system's walk reaches it, never through a
        // link the write would refuse.
        target.emplace(g_path, PathWalk::Missing::Make);
        const FileLock lock(*target);
        const SettingsFile::Contents now = SettingsFile::Read(*target);
        Keys keys = now.keys;
        applyChanges(keys);
        if (now.readError != 0 || !sameValues(keys, now.keys)) {
            keepIfDamaged(now, *target);
            FileOps::WriteWhole(*target, SettingsFile::Compose(keys));
        }
        g_keys = g_read = keys;
        g_unwritten.clear();
        g_lastWriteOk = true;
    } catch (const MurvexError &) {
        g_lastWriteOk = false;
        keepUnwritten(target ? &*target : nullptr);
        throw;
    }
}

Snapshot everyKey()
{
    Snapshot keys;
    for (const Entry &entry : std::as_const(g_keys))
        keys.append({entry.spelling, entry.value});
    return keys;
}

void restore(const Snapshot &keys)
{
    g_keys.clear();
    for (const auto &[spelling, value] : keys)
        g_keys.insert(spelling.toLower(), Entry{spelling, value, std::nullopt, std::nullopt});
}

// Makes a change in memory; outside a batch one that changes a value reaches the file at
// once, together with any change an earlier failed write kept from it. One that changes no
// value writes nothing, unless it sets a value again that a failed write kept from the file:
// the caller wants it stored, and is told when it still cannot be.
void change(const Change &change)
{
    load();
    bool changed = false;
    try {
        changed = apply(g_keys, change);
    } catch (const MurvexError &) {
        g_lastWriteOk = false;
        throw;
    }
    if (changed && g_batchDepth == 0)
        writeFile();
    g_batchWrites = g_batchWrites || changed;
}
}

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    load();
    const auto it = g_keys.constFind(pathOf(g_keys, section, key).toLower());
    return it == g_keys.constEnd() ? defaultValue : it->value;
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    // A write that fails keeps the value for the run; SaveSettingChecked reports the failure.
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

// Every write that changes a value reaches the file at once; nothing waits to be written.
void FlushSettings() {}

void ReloadSettings()
{
    // Values a failed write kept from the file still count: they stay on what is read now.
    if (g_loaded && !g_unwritten.isEmpty()) {
        const SettingsFile::Contents now = SettingsFile::Read(g_path);
        if (now.readError == 0)
            rebase(now.keys);
        try {
            keepIfDamaged(now);
        } catch (const MurvexError &) {
            // Tried again before a write replaces the file, as at the first read.
        }
        return;
    }
    g_loaded = false;
    load();
}

void SetSettingsFilePath(const QString &path)
{
    g_overridePath = path;
    g_loaded = false;
    g_unwritten.clear();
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
    m_unwrittenBefore = g_unwritten;
    if (g_batchDepth == 0)
        g_batchWrites = false;
    ++g_batchDepth;
}

SettingsBatch::~SettingsBatch()
{
    --g_batchDepth;
    if (!m_done) {
        restore(m_before);
        g_unwritten = m_unwrittenBefore;
    }
}

void SettingsBatch::Commit()
{
    if (m_done)
        return;
    m_done = true;
    if (g_batchDepth > 1)
        return;
    // A batch that changed no value writes nothing, as a single write does.
    if (!g_batchWrites)
        return;
    writeFile();
}
