#pragma once
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// The text form of a selection profile file (".MLP"): entries of a key line ("[Frequenz]")
// and one value line each, and last the notes ("[Notizen]"), which run to the end of the file.
// This class turns entries into the file's bytes and back; which key belongs to which control
// is the window's business.
class SelectionProfile {
public:
    struct Entry {
        QString key;
        QString value;
    };

    // What a file holds: its known entries in file order, the notes when the file has them,
    // and whether its last line was a known key without its value line.
    struct Contents {
        QList<Entry> entries;
        bool hasNotes = false;
        QString notes; // lines joined by CR LF
        bool valueMissing = false;
    };

    static constexpr const char *kTimestamp = "[Generation Timestamp]";
    static constexpr const char *kAutoLoad = "[AutoLoad]";
    static constexpr const char *kNotizen = "[Notizen]";
    // The value of an empty text.
    static constexpr const char *kNoSelection = "No Selection";

    // Reads the bytes (UTF-8, else Windows-1252; CR LF, LF or CR end a line). Lines that begin
    // with ";" and lines that do not begin with "[" are passed over. A line in brackets, its
    // trailing blanks removed, that equals one of `knownKeys` takes the next line as its value
    // unchanged; "[Notizen]" takes every further line; any other line in brackets is passed
    // over and the line after it is judged on its own. Control characters of a value are
    // dropped. A line too long for such a file throws error 59, which names `fileName`.
    static Contents Parse(const QByteArray &bytes, const QSet<QString> &knownKeys,
                          const QString &fileName = QString());

    // The file's bytes: the timestamp entry, the entries in their order, then "[Notizen]" and
    // the notes (their own line breaks kept) with one line end. UTF-8 without a byte-order
    // mark, every line ended by CR LF.
    static QByteArray Compose(const QString &timestamp, const QList<Entry> &entries,
                              const QString &notes);

    // Whether the profile box lists the file: the line after its first "[AutoLoad]" line
    // begins with "Yes". The box reads only the first kBoxHead bytes of a file.
    static bool ListedInBox(const QByteArray &head);
    static constexpr qint64 kBoxHead = 64 * 1024;

    // A profile name is a plain file name: not empty, no "/" or "\", not "." or "..".
    static bool IsValidName(const QString &name);
};
