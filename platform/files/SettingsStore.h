#pragma once
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// The per-user settings store (an INI file, application "Murvex"). Sections are written as
// "Engines\Jet"; section and key names match without regard to letter case. A missing key
// reads as the given default, an existing empty value as "". The file is read in place when
// the store is first used. A write that changes a value reaches the file at once, in one
// piece, in the bytes Qt's own INI writer gives: under a lock ("<file>.lock" beside the file
// a link names, the owner's alone, waited on for a few seconds at most and once in an
// action, see FileLocking) the file is read again, the keys this process changed since it
// read them (set to another value or removed) are applied to it, and the whole file is
// written beside it, forced to disk and renamed over it, all of it in the folder one walk of
// the path holds (FileOps::WriteTarget). So two running installations that
// share the file never undo each other's changes. A write that changes no value leaves the
// file untouched, and a key this process did not change keeps the text it has in the file,
// its name and its value (also a value of a type the program does not read). (Qt's settings
// are not used for the file: their own writing can leave a cut-off file on a full disk and
// report success, and their reader keeps a file in memory by its size and time.) A file that
// cannot be read as a whole, or would lose some of its text when written anew (not UTF-8
// text, a line that is no key, a quote that swallows the lines after it, keys that differ
// only in case), is first kept beside it as "<name>-beschädigt.ini"; see
// TakeKeptSettingsCopies. A key whose name would not read back under that name (empty, or
// with an empty part such as "Ende/") is refused with error 5, and nothing is written.
// A value the program set is what it reads for the rest of the run, also when its write
// failed (a lock another program held, a full disk), as Qt's own settings keep a value their
// file could not store; the failure is told by the write that failed. Such a value goes into
// the file with the next write that changes a value and gets the lock, unless another process
// stored another value under that key after the failure: that later change wins, and the
// store reads it from then on. A write that changes no value writes nothing, unless it sets
// such a value again: that write tries the file again (and tells when it still cannot).
QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void SaveSetting(const QString &section, const QString &key, const QString &value);
// False when the store could not write its file at the last write.
bool LastSettingsWriteOk();
// Writes one key like SaveSetting; a store that cannot write its file throws the error naming
// the file and its cause (61 for a full disk), so the member that wrote stops at that key.
void SaveSettingChecked(const QString &section, const QString &key, const QString &value);
// Removes one key, or the whole section when key is empty. An empty section name would name
// the whole store: it is refused with error 5 and nothing is removed.
void DeleteSetting(const QString &section, const QString &key = QString());
// Writes what the store holds to its file (used before the program ends at once).
void FlushSettings();

// Makes the writes of one save reach the file in one piece. While a batch lives, SaveSetting
// and DeleteSetting change the store in memory only; Commit writes the file once: the new file is written
// beside it, forced to disk and put in its place in one rename, so a crash leaves the former
// or the new settings, never a mix. Batches nest; only the outermost one writes, when it is
// committed. A batch that ends without Commit takes back the changes made while it lived. A
// Commit that cannot write the file throws the error naming the file and its cause (61 for a
// full disk); its values then count for the run like those of a single write that failed.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;
    void Commit();

private:
    QList<QPair<QString, QString>> m_before;   // every key and value when the batch began
    QSet<QString> m_unwrittenBefore;           // the keys a failed write had kept from the file
    bool m_done = false;
};

// Reads the file anew, so what another process wrote meanwhile is what this process holds
// (a dialog that shows settings calls it when it opens). Not within a batch.
void ReloadSettings();

// The copies of a damaged settings file kept since the last call (each is told once).
QStringList TakeKeptSettingsCopies();

// Seam: points the store at another INI file (tests use a temporary one). Empty restores the
// per-user default file.
void SetSettingsFilePath(const QString &path);
QString SettingsFilePath();

// Seam: tests watch every write (section, key, value) in the order it happens.
using SettingsWriteObserver = std::function<void(const QString &, const QString &, const QString &)>;
void SetSettingsWriteObserver(SettingsWriteObserver observer);

