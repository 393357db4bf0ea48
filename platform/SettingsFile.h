#pragma once
#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

// The settings file itself: its bytes read into keys by Qt's INI reader, keys written in the
// bytes Qt's own INI writer gives, and a file that cannot be read as a whole kept aside before
// anything replaces it.
namespace SettingsFile {
// Full key paths such as "Engines/Jet/SystemDB": lower-case path -> (spelling, value).
using Keys = QMap<QString, QPair<QString, QString>>;

struct Contents {
    bool exists = false;
    int readError = 0;    // errno of a file that exists but cannot be read; 0 when it was read
    QByteArray bytes;
    Keys keys;            // what Qt's reader finds in the bytes
    bool whole = true;    // false: some of the bytes are not read as keys (a damaged file)
};

// Reads the file as it is on disk now (never a copy Qt keeps in memory).
Contents Read(const QString &path);

// Whether Qt's reader reads every line of `bytes` as a section, a key or a comment: UTF-8
// text, no line outside these forms, no quote that runs over a line end and swallows the
// lines after it.
bool ReadsWhole(const QByteArray &bytes);

// The file's bytes for `keys`, as QSettings in INI format writes the same keys into a new file.
QByteArray Compose(const Keys &keys);

// Keeps `bytes` of the damaged file `path` beside it as "<name>-beschädigt.<suffix>" (then
// "-beschädigt-2" …), never over another file; a kept copy with the same bytes is used again.
// Returns the copy's path; `isNew` tells whether it was made now. Throws the error of a copy
// that cannot be written.
QString KeepDamaged(const QString &path, const QByteArray &bytes, bool &isNew);
}
