#include "platform/files/SettingsFile.h"

#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"
#include "platform/files/TextDecoding.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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
// it holds ";", "," or "=" or begins or ends with a blank, the rest UTF-8. Two characters
// that Qt writes as UTF-8 but cannot read back are escaped like control characters: a lone
// surrogate (UTF-8 has none) and a byte-order mark before any other character in UTF-8 (the
// reader's decoding drops it there), so every value reads back as it was written.
QByteArray EscapedValue(const QString &value)
{
    const QString text = value.contains(QChar::Null) ? QStringLiteral("@String(") + value + u')'
                         : value.startsWith(u'@')     ? u'@' + value
                                                      : value;
    QByteArray out;
    bool quote = false;
    bool escapeNextIfHex = false;
    bool inUtf8 = false;    // a character was written in UTF-8
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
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
            const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            if (c <= 0x1F || (c == 0xFEFF && !inUtf8) || (QChar::isSurrogate(c) && !pair)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfHex = true;
            } else {
                out += QStringView(text).sliced(i, pair ? 2 : 1).toUtf8();
                i += pair ? 1 : 0;
                inUtf8 = true;
            }
        }
    }
    if (quote || out.startsWith(' ') || out.endsWith(' '))
        return '"' + out + '"';
    return out;
}

// ---- Reading: the rules of Qt's INI reader, over the bytes as they are ----

constexpr QByteArrayView kByteOrderMark("\xef\xbb\xbf");

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int OctalValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// Whether the bytes are UTF-8 text without a NUL byte: no text of a settings file holds one.
bool IsText(QByteArrayView bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder fromUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = fromUtf8(bytes);
    return !fromUtf8.hasError();
}

// One line of INI text as the reader splits it: a line ends at a line end or a ";" outside
// quotes; a backslash takes the character after it (a line end too, which continues the
// line); a quote runs over line ends.
struct Line {
    qsizetype start = 0;
    qsizetype size = 0;
    qsizetype equals = -1;           // the first "=" outside quotes, counted from start
    // A quote ran over a line end and swallowed text after it (one left open before nothing
    // but line ends and blanks at the very end of the text swallows nothing).
    bool quoteOverLineEnd = false;
};

// The next line from `pos` on, blank lines and comment lines (";" first) passed over;
// false at the end of the text.
bool NextLine(QByteArrayView data, qsizetype &pos, Line &line)
{
    const qsizetype size = data.size();
    line = Line();
    qsizetype start = pos;
    while (start < size && IsSpace(data[start]))
        ++start;
    qsizetype equals = -1;
    bool inQuotes = false;
    qsizetype crossed = -1;          // the first line end within a quote
    qsizetype i = start;
    for (bool ended = false; i < size && !ended;) {
        const char c = data[i++];
        switch (c) {
        case '=':
            if (!inQuotes && equals < 0)
                equals = i - 1;
            break;
        case '\n':
        case '\r':
            if (i == start + 1)
                ++start;
            else if (!inQuotes)
                ended = true, --i;
            else if (crossed < 0)
                crossed = i - 1;
            break;
        case '\\':
            if (i < size) {
                const char escaped = data[i++];
                if (i < size && IsLineEnd(escaped) && IsLineEnd(data[i]) && data[i] != escaped)
                    ++i;
            }
            break;
        case '"':
            inQuotes = !inQuotes;
            break;
        case ';':
            if (i == start + 1) {
                while (i < size && !IsLineEnd(data[i]))
                    ++i;
                while (i < size && IsSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                ended = true, --i;
            }
            break;
        default:
            break;
        }
    }
    line.quoteOverLineEnd = crossed >= 0
                            && std::any_of(data.begin() + crossed, data.begin() + i, [](char c) { return !IsSpace(c); });
    pos = i;
    line.start = start;
    line.size = i - start;
    line.equals = equals < 0 ? -1 : equals - start;
    return line.size > 0;
}

// A key or section name as Qt reads it: UTF-8, "\" for "/", %XX and %UXXXX for one UTF-16
// unit each; a "%" that no hex digits follow stays.
void AppendUnescapedKey(QByteArrayView key, QString &out)
{
    const QString text = QString::fromUtf8(key);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == size - 1) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = text[i + 1] == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort unit = first + digits <= size
                                ? QStringView(text).sliced(first, digits).toUShort(&ok, 16)
                                : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(unit);
        i = first + digits;
    }
}

// The character of an escape such as "\n"; 0 for none of them.
char EscapedCharacter(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\': return c;
    default: return 0;
    }
}

// A value as Qt reads it: blanks around it dropped, quotes and escapes taken away, UTF-8
// decoded. A comma outside quotes makes it a list (true, in `list`); else the value is
// `text`. As in Qt, blanks before an escape at the very end are kept.
bool UnescapedValue(QByteArrayView data, QString &text, QStringList &list)
{
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype size = data.size();
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;        // the current item had a quote: its blanks stay
    bool endsInEscape = false;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < size && IsBlank(data[i]))
            ++i;
    };
    qsizetype keep = 0;         // blanks at the end are dropped only after this length
    const auto chopBlanks = [&] {
        while (text.size() > keep && (text.back() == u' ' || text.back() == u'\t'))
            text.chop(1);
    };
    // The digits of a numeric escape after its first one; true when the text ends with them.
    const auto numeric = [&](char16_t value, int base) {
        for (int digit; i < size && (digit = base == 16 ? HexValue(data[i]) : OctalValue(data[i])) >= 0; ++i)
            value = char16_t(value * base + digit);
        text += QChar(value);
        return i >= size;
    };
    skipBlanks();
    while (i < size && !endsInEscape) {
        const char c = data[i];
        if (c == '\\') {
            if (++i >= size) {
                endsInEscape = true;
                break;
            }
            const char escaped = data[i++];
            if (const char character = EscapedCharacter(escaped)) {
                text += QLatin1Char(character);
            } else if (escaped == 'x') {
                if (i >= size)
                    endsInEscape = true;
                else if (HexValue(data[i]) >= 0)
                    endsInEscape = numeric(0, 16);
            } else if (OctalValue(escaped) >= 0) {
                endsInEscape = numeric(char16_t(OctalValue(escaped)), 8);
            } else if (IsLineEnd(escaped)) {
                if (i < size && IsLineEnd(data[i]) && data[i] != escaped)
                    ++i;
            }
            // Any other escaped character is dropped.
            keep = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                keep = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks();
            if (!isList)
                list.clear();
            isList = true;
            list.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            keep = 0;
        } else {
            qsizetype j = i + 1;
            while (j < size && data[j] != '\\' && data[j] != '"' && data[j] != ',')
                ++j;
            text += fromUtf8(data.sliced(i, j - i));
            i = j;
        }
    }
    if (!endsInEscape && !quoted)
        chopBlanks();
    if (isList)
        list.append(text);
    return isList;
}

// The arguments of "@Rect(1 2 3 4)", separated by blanks.
QStringList TypedArguments(const QString &text, qsizetype open)
{
    QStringList arguments;
    QString item;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u')') {
            arguments.append(item);
        } else if (c == u' ') {
            arguments.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return arguments;
}

// The value Qt makes of a text: "@@" for a text that begins with "@", "@Type(…)" for a
// value of another type.
QVariant VariantOf(const QString &text)
{
    if (!text.startsWith(u'@'))
        return text;
    if (text.endsWith(u')')) {
        if (text.startsWith(QLatin1String("@ByteArray(")))
            return QStringView(text).sliced(11).chopped(1).toLatin1();
        if (text.startsWith(QLatin1String("@String(")))
            return QStringView(text).sliced(8).chopped(1).toString();
        if (text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime("))) {
            const bool dateTime = text[1] == u'D';
            QByteArray bytes = QStringView(text).sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant value;
            stream >> value;
            return value;
        }
        if (text.startsWith(QLatin1String("@Rect("))) {
            const QStringList a = TypedArguments(text, 5);
            if (a.size() == 4)
                return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
        } else if (text.startsWith(QLatin1String("@Size("))) {
            const QStringList a = TypedArguments(text, 5);
            if (a.size() == 2)
                return QSize(a[0].toInt(), a[1].toInt());
        } else if (text.startsWith(QLatin1String("@Point("))) {
            const QStringList a = TypedArguments(text, 6);
            if (a.size() == 2)
                return QPoint(a[0].toInt(), a[1].toInt());
        } else if (text == QLatin1String("@Invalid()")) {
            return QVariant();
        }
    }
    if (text.startsWith(QLatin1String("@@")))
        return text.sliced(1);
    return text;
}

QVariant VariantOfList(const QStringList &list)
{
    QStringList texts = list;
    for (QString &item : texts) {
        if (!item.startsWith(u'@'))
            continue;
        if (item.size() < 2 || item[1] != u'@') {
            // One item of another type makes every item a value of its own.
            QVariantList values;
            for (const QString &each : list)
                values.append(VariantOf(each));
            return values;
        }
        item.remove(0, 1);
    }
    return texts;
}

// The text the program reads for a value of the file: a list joined again with ",", a
// value of another type as QVariant gives it as text.
QString ValueText(QByteArrayView value)
{
    QString text;
    QStringList list;
    const QVariant variant = UnescapedValue(value, text, list) ? VariantOfList(list) : VariantOf(text);
    return variant.typeId() == QMetaType::QStringList ? variant.toStringList().join(',')
                                                      : variant.toString();
}

// A value's bytes as they stand in the file, to be written after "key=" again: without the
// blanks the reader drops around it (it keeps those at the end of an item that had a quote,
// and so do these bytes). None when they would not read the same on a line of their own (a
// quote left open or running over a line end, a backslash, or one before a line end, at the
// very end that would join the next line) or are no UTF-8 text; such a value is written in
// Qt's form.
std::optional<QByteArray> RawValue(QByteArrayView value)
{
    const qsizetype size = value.size();
    qsizetype begin = 0;
    while (begin < size && IsBlank(value[begin]))
        ++begin;
    qsizetype end = begin;
    bool inQuotes = false;
    bool quotedItem = false;
    qsizetype joinsAt = -1;     // the end of an escaped line end
    for (qsizetype i = begin; i < size; ++i) {
        const char c = value[i];
        if (c == '\\') {
            if (++i >= size)
                return std::nullopt;
            const bool lineEnd = IsLineEnd(value[i]);
            if (i + 1 < size && lineEnd && IsLineEnd(value[i + 1]) && value[i] != value[i + 1])
                ++i;
            end = i + 1;
            if (lineEnd)
                joinsAt = end;
        } else if (IsLineEnd(c)) {
            return std::nullopt;
        } else {
            if (c == '"')
                inQuotes = !inQuotes, quotedItem = true;
            else if (c == ',' && !inQuotes)
                quotedItem = false;
            if (inQuotes || !IsBlank(c))
                end = i + 1;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (quotedItem)
        end = size;
    if (end == joinsAt)
        return std::nullopt;
    const QByteArrayView raw = value.sliced(begin, end - begin);
    // A NUL byte is damage: the file written anew holds the value in Qt's form instead.
    if (!IsText(raw))
        return std::nullopt;
    return raw.toByteArray();
}

// The path Qt reads a key through: its name without empty parts.
QString ReachedPath(const QString &path) { return path.split(u'/', Qt::SkipEmptyParts).join(u'/'); }

// Whether a line without "=" can go when the file is written anew without losing anything:
// a comment ("; …" or "# …"), a byte-order mark or blanks. (Qt reads past every such line,
// but a line of other text, which it reads past too, would be lost.)
bool LosesNothing(QByteArrayView line)
{
    if (line.startsWith(kByteOrderMark))
        line = line.sliced(kByteOrderMark.size());
    line = line.trimmed();
    return line.isEmpty() || line.startsWith(';') || line.startsWith('#');
}

// Whether a key's name or a section's header, as it stands in the file, reads as the same
// name or header on a line of its own. A name stands before "=" without the blanks around
// it: not when the blanks taken away were escaped (a backslash at its end would then take
// the "="), nor when it begins with "[" (the line would be a header). A header runs from
// "[" to "]": not when a quote in it was closed only behind the "]". Neither when it is no
// UTF-8 text or holds a NUL byte.
enum class Part { Name, Header };
bool KeepsItsText(QByteArrayView text, Part part)
{
    const QByteArray line = text.toByteArray() + (part == Part::Name ? "=x" : "\n");
    qsizetype pos = 0;
    Line read;
    if (!IsText(text) || !NextLine(line, pos, read) || read.start != 0
        || read.quoteOverLineEnd)
        return false;
    return part == Part::Name ? read.equals == text.size() && !text.startsWith('[')
                              : read.size == text.size();
}

} // namespace

Parsed Parse(const QByteArray &bytes)
{
    Parsed parsed;
    // What a file of UTF-16 text would give is no key of ours. A NUL byte in UTF-8 text (a
    // hand edit, or what a power failure left) is damage like a line that is no key: Qt reads
    // the keys around it, and so does this reader.
    const bool nul = bytes.contains('\0');
    if (nul && IsUtf16Text(bytes)) {
        parsed.whole = false;
        return parsed;
    }
    parsed.whole = IsText(bytes);
    const QByteArrayView data(bytes);

    // The text of each section's keys; a section that occurs twice has both parts, one after
    // the other, so the later key of the same name counts. Each part keeps the header it
    // stands under (none that can be kept: one without "]" or not UTF-8), from where it
    // begins in that text on.
    using Header = std::optional<QByteArray>;
    QMap<QString, QByteArray> sections;
    QMap<QString, QList<QPair<qsizetype, Header>>> headers;
    QString section;
    Header header = QByteArray();
    qsizetype sectionStart = 0;
    const auto endSection = [&](qsizetype end) {
        QByteArray &text = sections[section];
        if (!text.isEmpty())
            text += '\n';
        headers[section].append({text.size(), header});
        text += data.sliced(sectionStart, end - sectionStart);
    };
    // Qt looks for the headers behind a byte-order mark, but reads the keys before the first
    // header from the first byte on: the mark stands before the first key's name, where the
    // decoding drops it, and no blank behind it is trimmed from the name.
    qsizetype pos = data.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    Line line;
    while (NextLine(data, pos, line)) {
        if (line.quoteOverLineEnd)
            parsed.whole = false;
        const QByteArrayView text = data.sliced(line.start, line.size);
        if (!text.startsWith('['))
            continue;
        endSection(line.start);
        qsizetype close = text.indexOf(']');
        header = close >= 0 && KeepsItsText(text.first(close + 1), Part::Header)
                     ? Header(text.first(close + 1).toByteArray())
                     : std::nullopt;
        if (close < 0) {
            parsed.whole = false;
            close = text.size();
        }
        const QByteArrayView name = text.first(close).sliced(1).trimmed();
        section.clear();
        if (name.compare("general", Qt::CaseInsensitive) != 0) {
            // "[%General]" is the section named General, "[General]" none.
            if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                AppendUnescapedKey(name, section);
            section += u'/';
        }
        sectionStart = pos;
    }
    endSection(data.size());

    // Qt's keys (they differ in case), section by section in the order of their names.
    QMap<QString, Entry> keys;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        const QByteArrayView text = it.value();
        const QList<QPair<qsizetype, Header>> &parts = headers[it.key()];
        qsizetype at = 0;
        while (NextLine(text, at, line)) {
            const QByteArrayView content = text.sliced(line.start, line.size);
            if (line.equals < 0) {
                if (!LosesNothing(content))
                    parsed.whole = false;
                continue;
            }
            const QByteArrayView name = content.first(line.equals).trimmed();
            QString path = it.key();
            AppendUnescapedKey(name, path);
            const QByteArrayView value = content.sliced(line.equals + 1);
            const auto part = std::find_if(parts.crbegin(), parts.crend(),
                                           [&](const auto &p) { return p.first <= line.start; });
            std::optional<Entry::Place> place;
            if (part != parts.crend() && part->second && KeepsItsText(name, Part::Name))
                place = Entry::Place{*part->second, it.key(), name.toByteArray()};
            keys.insert(path, Entry{path, ValueText(value), RawValue(value), place});
        }
    }
    // Qt reads a key through its name without empty parts ("A//b" as "A/b", "A/" as "A",
    // "/" as ""): a name with such parts reads as the key so named, or as nothing. An empty
    // name itself reads as nothing. In the file, such a key keeps its own value.
    const QMap<QString, Entry> asRead = keys;
    for (Entry &entry : keys) {
        const QString reached = ReachedPath(entry.spelling);
        if (reached == entry.spelling && !entry.spelling.isEmpty())
            continue;
        if (!entry.raw)
            entry.raw = EscapedValue(entry.value);
        const auto it = asRead.constFind(reached);
        entry.value = it != asRead.constEnd() && !entry.spelling.isEmpty() ? it->value : QString();
    }
    // The store's names match without case: of keys that differ only in case, the last in
    // Qt's order counts. Qt reads the others too, and a new file would be written without
    // them: such a file is not read whole.
    for (const Entry &entry : std::as_const(keys)) {
        const QString lower = entry.spelling.toLower();
        if (parsed.keys.contains(lower))
            parsed.whole = false;
        parsed.keys.insert(lower, entry);
    }
    return parsed;
}

namespace {
// The contents of the file `fd` opened (-1: `openError` tells why not).
Contents ReadOpened(int fd, int openError)
{
    Contents contents;
    // A link that names no file reads as no file: the first write creates the file it names.
    if (fd < 0 && (openError == ENOENT || openError == ENOTDIR))
        return contents;
    contents.exists = true;
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int code = fd < 0 ? openError : OsError::CodeOf(file);
        if (fd >= 0)
            ::close(fd);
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
    Parsed parsed = Parse(contents.bytes);
    contents.keys = std::move(parsed.keys);
    contents.whole = parsed.whole;
    return contents;
}
}

Contents Read(const QString &path)
{
    // Read only through links a write would follow, and only a file a write may replace: a
    // pipe there would hold the read up for ever, and another user's file in a shared folder
    // is not the user's settings (nor kept as a damaged copy of them).
    const int fd = FileOps::OpenForReading(path);
    return ReadOpened(fd, errno);
}

Contents Read(const FileOps::WriteTarget &target)
{
    const int fd = FileOps::OpenForReading(target);
    return ReadOpened(fd, errno);
}

bool CanHold(const QString &path) { return !path.isEmpty() && ReachedPath(path) == path; }

QByteArray Compose(const Keys &keys)
{
    // Qt's order for a new file: sections by name, the keys outside any section first (as
    // "[General]"), and in each section the keys by name. A key with its place from the file
    // stands under its own header, with its own name; a section whose header differs from
    // Qt's form for its name is a section of its own beside the one in Qt's form.
    struct Section {
        QString name;      // the order of the sections
        QByteArray header;
        bool operator<(const Section &other) const
        {
            return name != other.name ? name < other.name : header < other.header;
        }
    };
    const auto qtHeader = [](const QString &section) -> QByteArray {
        const QByteArray name = EscapedKey(section);
        // A section really named "General" is told from the keys outside any section.
        if (name.isEmpty())
            return "[General]";
        if (name.compare("general", Qt::CaseInsensitive) == 0)
            return "[%General]";
        return '[' + name + ']';
    };
    QMap<Section, QMap<QString, QByteArray>> sections;
    for (const Entry &entry : keys) {
        const QString &spelling = entry.spelling;
        const QByteArray value = entry.raw ? *entry.raw : EscapedValue(entry.value);
        if (entry.place) {
            const Entry::Place &place = *entry.place;
            const QString name = place.section.isEmpty() ? QString() : place.section.chopped(1);
            const QByteArray header = place.section.isEmpty() ? qtHeader(QString()) : place.header;
            sections[{name, header}].insert(spelling.mid(place.section.size()),
                                            place.name + '=' + value);
            continue;
        }
        // A name that begins with "/" stands outside any section, where it keeps that "/"; a
        // blank after a name that ends with "/" keeps its backslash from taking the "=".
        // (Only a key read from the file has such a name; the store writes none.)
        const qsizetype slash = spelling.indexOf('/');
        const QString name = slash <= 0 ? QString() : spelling.left(slash);
        const QString key = slash <= 0 ? spelling : spelling.mid(slash + 1);
        const QByteArray escaped = EscapedKey(key);
        sections[{name, qtHeader(name)}].insert(key, escaped + (escaped.endsWith('\\') ? " =" : "=") + value);
    }
    QByteArray out;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        if (!out.isEmpty())
            out += '\n';
        out += section.key().header + '\n';
        for (const QByteArray &line : section.value())
            out += line + '\n';
    }
    return out;
}

namespace {
// Writes all of `bytes` to `fd`; the errno of a write that fails, else 0.
int WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

// Whether `name` in the held folder `folder` is a regular file of this user's (not a link)
// that holds exactly `bytes`. A pipe or anything else under the name is not read, nor waited
// for.
bool Holds(int folder, const QByteArray &name, const QByteArray &bytes)
{
    const int fd = FileOps::OpenOwnFile(folder, name);
    if (fd < 0)
        return false;
    QFile file;
    struct stat info {};
    const bool holds = ::fstat(fd, &info) == 0 && info.st_size == bytes.size()
                       && file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                       && file.readAll() == bytes;
    ::close(fd);
    return holds;
}
} // namespace

QString KeepDamaged(const FileOps::WriteTarget &target, const QByteArray &bytes, bool &isNew)
{
    // Beside the damaged file, in the folder the target's walk holds: every copy is made there.
    const int folder = target.folder();
    const QFileInfo info(QFile::decodeName(target.name()));
    const mode_t mode = FileOps::CopyModeOf(folder, target.name());
    const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString base = info.completeBaseName() + QString::fromUtf8("-beschädigt")
                             + (n > 1 ? '-' + QString::number(n) : QString()) + suffix;
        const QString name = target.folderPath() + (target.folderPath().endsWith('/') ? "" : "/") + base;
        const QByteArray native = QFile::encodeName(base);
        // A new file, for the owner alone while it is written.
        const int fd = ::openat(folder, native.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            int code = WriteAll(fd, bytes);
            if (code == 0 && ::fsync(fd) != 0)
                code = errno;
            if (code != 0) {
                // A copy that is not whole is no copy: it goes again.
                ::unlinkat(folder, native.constData(), 0);
                ::close(fd);
                throw OsError::WriteError(name, code);
            }
            // Whole: now as a copy of the damaged file gets them.
            ::fchmod(fd, mode);
            ::close(fd);
            isNew = true;
            return name;
        }
        if (errno != EEXIST)
            throw OsError::WriteError(name, errno);
        if (Holds(folder, native, bytes)) {
            isNew = false;
            return name;
        }
    }
    throw OsError::WriteError(target.path(), EEXIST);
}

}
