#include "platform/SettingsFile.h"

#include "platform/OsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cerrno>

#include <unistd.h>

namespace SettingsFile {
namespace {

// A key or section name as Qt's INI format writes it: letters, digits, "_", "-" and "."
// stay, "/" becomes "\", everything else is %XX or %UXXXX (each UTF-16 unit on its own).
QByteArray EscapedKey(const QString &key)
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

// A text value as Qt's INI format writes it: a value with a NUL character as "@String(…)",
// else a leading "@" doubled; control characters, quotes and backslashes escaped, quoted when
// it holds ";", "," or "=" or begins or ends with a blank, the rest UTF-8. The characters go
// one by one through one encoder, as in Qt, so a surrogate pair becomes its one character and
// a lone surrogate what Qt makes of it.
QByteArray EscapedValue(const QString &value)
{
    const QString text = value.contains(QChar::Null) ? QStringLiteral("@String(") + value + u')'
                         : value.startsWith(u'@')     ? u'@' + value
                                                      : value;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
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
                out += QByteArray(toUtf8(QStringView(&qc, 1)));
            }
        }
    }
    if (quote || out.startsWith(' ') || out.endsWith(' '))
        return '"' + out + '"';
    return out;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Skips to the end of the physical line at `i`.
qsizetype EndOfLine(const QByteArray &data, qsizetype i)
{
    while (i < data.size() && !IsLineEnd(data[i]))
        ++i;
    return i;
}

// Whether the lines of an INI text, split as Qt's reader splits them, are each a section, a
// key (it has "=" outside quotes) or a comment, with no quote left open at a line end.
bool LinesWhole(const QByteArray &data)
{
    const qsizetype size = data.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\f' || data[i] == '\v'
                            || IsLineEnd(data[i])))
            ++i;
        if (i >= size)
            break;
        if (data[i] == ';') {
            i = EndOfLine(data, i);
            continue;
        }
        const qsizetype start = i;
        bool inQuotes = false;
        bool equals = false;
        for (; i < size; ++i) {
            const char c = data[i];
            if (c == '\\') {
                // An escaped character; a backslash before a line end continues the line.
                ++i;
                if (i + 1 < size && IsLineEnd(data[i]) && IsLineEnd(data[i + 1]) && data[i] != data[i + 1])
                    ++i;
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=') {
                equals = equals || !inQuotes;
            } else if (IsLineEnd(c)) {
                if (inQuotes)
                    return false;
                break;
            } else if (c == ';' && !inQuotes) {
                i = EndOfLine(data, i);
                break;
            }
        }
        if (inQuotes)
            return false;
        if (data[start] != '[' && !equals)
            return false;
    }
    return true;
}

// The keys Qt's reader finds in `bytes`. Qt keeps what it read of a file in memory and reads
// it again only when its size or time stamp changed, which a write by another process within
// the same clock tick does not show; so the bytes read here go to a private copy that Qt has
// never seen.
bool ReadKeys(const QString &path, const QByteArray &bytes, Keys &keys)
{
    QTemporaryDir folder;
    QString source = path;
    if (folder.isValid()) {
        QFile copy(folder.filePath(QStringLiteral("Murvex.ini")));
        if (copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.flush())
            source = copy.fileName();
    }
    const QSettings file(source, QSettings::IniFormat);
    // Taken before the values are read: reading the values of a file that begins with a
    // byte-order mark sets a format error, though they are read right.
    const bool ok = file.status() == QSettings::NoError;
    for (const QString &key : file.allKeys()) {
        const QVariant value = file.value(key);
        // A value with a comma comes back from the INI format as a list; join it again.
        const QString text = value.typeId() == QMetaType::QStringList
                                 ? value.toStringList().join(',')
                                 : value.toString();
        keys.insert(key.toLower(), {key, text});
    }
    return ok;
}

} // namespace

bool ReadsWhole(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder fromUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = fromUtf8(bytes);
    // Qt's reader passes over a byte-order mark at the start.
    return !fromUtf8.hasError()
           && LinesWhole(bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes);
}

Contents Read(const QString &path)
{
    Contents contents;
    // A link that names no file reads as no file: the first write creates the file it names.
    if (!QFileInfo::exists(path))
        return contents;
    contents.exists = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = OsError::CodeOf(file);
        contents.readError = code != 0 ? code : EACCES;
        contents.whole = false;
        return contents;
    }
    contents.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int code = OsError::CodeOf(file);
        contents.readError = code != 0 ? code : EIO;
        contents.whole = false;
        return contents;
    }
    const bool statusOk = ReadKeys(path, contents.bytes, contents.keys);
    contents.whole = statusOk && ReadsWhole(contents.bytes);
    return contents;
}

QByteArray Compose(const Keys &keys)
{
    // Qt's order for a new file: sections by name, the keys outside any section first (as
    // "[General]"), and in each section the keys by name.
    QMap<QString, QMap<QString, QString>> sections;
    for (const auto &[spelling, value] : keys) {
        const qsizetype slash = spelling.indexOf('/');
        if (slash < 0)
            sections[QString()].insert(spelling, value);
        else
            sections[spelling.left(slash)].insert(spelling.mid(slash + 1), value);
    }
    QByteArray out;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        if (!out.isEmpty())
            out += '\n';
        const QByteArray name = EscapedKey(section.key());
        // A section really named "General" is told from the keys outside any section.
        if (name.isEmpty())
            out += "[General]\n";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]\n";
        else
            out += '[' + name + "]\n";
        for (auto key = section->constBegin(); key != section->constEnd(); ++key)
            out += EscapedKey(key.key()) + '=' + EscapedValue(key.value()) + '\n';
    }
    return out;
}

QString KeepDamaged(const QString &path, const QByteArray &bytes, bool &isNew)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString name = info.absolutePath() + '/' + info.completeBaseName()
                             + QString::fromUtf8("-beschädigt")
                             + (n > 1 ? '-' + QString::number(n) : QString()) + suffix;
        QFile copy(name);
        if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (copy.write(bytes) != bytes.size() || !copy.flush() || ::fsync(copy.handle()) != 0) {
                const MurvexError error = OsError::WriteError(name, copy);
                copy.remove();
                throw error;
            }
            isNew = true;
            return name;
        }
        const QFileInfo existing(name);
        if (!existing.exists() && !existing.isSymLink())
            throw OsError::WriteError(name, copy);
        QFile earlier(name);
        if (earlier.open(QIODevice::ReadOnly) && earlier.readAll() == bytes) {
            isNew = false;
            return name;
        }
    }
    throw OsError::WriteError(path, EEXIST);
}

}
