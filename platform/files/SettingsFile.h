#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace FileOps { class WriteTarget; }

// The settings file itself: its bytes read into keys as Qt's INI reader reads them, keys
// written in the bytes Qt's own INI writer gives, and a file that cannot be read as a whole
// kept aside before anything replaces it.
namespace SettingsFile {
// One key of the file.
struct Entry {
    QString spelling;               // the full key path, e.g. "Engines/Jet/SystemDB"
    QString value;                  // the text the program reads
    // The value's text as it stands in the file, written back as it is while the key keeps
    // its value (a value of a type the program does not read, such as "@Rect(0 0 10 10)",
    // stays what it was); none for a value set by this process.
    std::optional<QByteArray> raw;
    // Where the key stands in the file, kept with it while it keeps its value, so that a key
    // the program does not change is written back as it was read: the header of its section
    // as it stands ("[Parameter]"), the section's name as read from it ("Parameter/"; empty
    // for a key outside any section) and the key's name as it stands before "=". None for a
    // key set by this process, or one whose header or name is no UTF-8 text.
    struct Place {
        QByteArray header;
        QString section;
        QByteArray name;
    };
    std::optional<Place> place;
};
// Full key paths: lower-case path -> entry.
using Keys = QMap<QString, Entry>;

struct Parsed {
    Keys keys;
    // False when some of the bytes are not read as keys, or would be lost when the file is
    // written anew: not UTF-8 text, a line that is no section, key, comment ("; …" or "# …")
    // or blank, a section without "]", a quote that runs over a line end and swallows the
    // lines after it, keys that differ only in case (the store reads one of them).
    bool whole = true;
};

// The keys of INI text, as QSettings in INI format reads them from a file of these bytes
// (a value read as a list is joined again with ","; a value of another type gives the text
// QVariant makes of it). Comment lines beginning with "#" are no damage, though Qt reads a
// "#" line that holds "=" as a key, and so does this reader.
Parsed Parse(const QByteArray &bytes);

struct Contents {
    bool exists = false;
    int readError = 0;    // errno of a file that exists but cannot be read; 0 when it was read
    QByteArray bytes;
    Keys keys;
    bool whole = true;    // false: some of the bytes are not read as keys (a damaged file)
};

// Reads the file as it is on disk now, in place.
Contents Read(const QString &path);
// The same for the file a write of `target` replaces, from the folder its walk holds (no walk
// of its own). A link put at the name after the walk is not followed: readError ELOOP.
Contents Read(const FileOps::WriteTarget &target);

// Whether a key the program sets under `path` reads back under that path, in Qt's reader as
// in this one: not when the name is empty or has an empty part ("A/", "A//b", "/"), which
// Qt reads through the name without that part.
bool CanHold(const QString &path);

// The file's bytes for `keys`, as QSettings in INI format writes the same keys into a new
// file; a key that has its text from the file keeps it, and a key that has its place keeps
// its name under its section's header. Where Qt's form would not read back as the same key
// or value (a value with a lone surrogate or a leading byte-order mark; a name from the file
// that begins or ends with "/"), the bytes are written so that it does.
QByteArray Compose(const Keys &keys);

// Keeps `bytes` of the damaged file a write of `target` replaces beside it as
// "<name>-beschädigt.<suffix>" (then "-beschädigt-2" …), never over another file, in the
// folder the target's walk holds (a link at the settings path followed, as for the write),
// where every copy is made; a kept copy with the same bytes is used again (a regular file of
// the user's; anything else under the name is passed over unread). The copy is made for the
// owner alone and gets the permissions of a copy of the damaged file (its own less the umask)
// once it is whole; a copy that cannot be written whole is removed again. Returns the copy's
// path; `isNew` tells whether it was made now. Throws the error of a copy that cannot be
// written.
QString KeepDamaged(const FileOps::WriteTarget &target, const QByteArray &bytes, bool &isNew);
}
