#include "logbooklist/SelectionProfile.h"

#include "platform/files/TextDecoding.h"

#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A value holds no control characters: a NUL or a line-control character of a damaged
// file would otherwise reach the selection's query text.
QString withoutControlCharacters(const QString &value)
{
    QString clean = value;
    clean.removeIf([](QChar c) { return c.unicode() < 32; });
    return clean;
}

QString withoutTrailingBlanks(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == u' ')
        --end;
    return line.left(end);
}
}

SelectionProfile::Contents SelectionProfile::Parse(const QByteArray &bytes,
                                                   const QSet<QString> &knownKeys,
                                                   const QString &fileName)
{
    Contents contents;
    const QStringList lines = DecodeLines(bytes, fileName);
    const QString notesKey = QString::fromLatin1(kNotizen);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (!line.startsWith(u'['))
            continue; // comments (";"), empty lines, lines beginning with a blank
        const QString key = withoutTrailingBlanks(line);
        if (key == notesKey) {
            contents.hasNotes = true;
            contents.notes = lines.mid(i + 1).join(kCrLf);
            break;
        }
        if (!knownKeys.contains(key))
            continue;
        if (i + 1 >= lines.size()) {
            contents.valueMissing = true;
            break;
        }
        contents.entries.append({key, withoutControlCharacters(lines[i + 1])});
        ++i;
    }
    return contents;
}

QByteArray SelectionProfile::Compose(const QString &timestamp, const QList<Entry> &entries,
                                     const QString &notes)
{
    QString text = QString::fromLatin1(kTimestamp) + kCrLf + timestamp + kCrLf;
    for (const Entry &entry : entries)
        text += entry.key + kCrLf + entry.value + kCrLf;
    QString body = notes;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(u'\r', u'\n');
    body.replace(QLatin1String("\n"), kCrLf);
    text += QString::fromLatin1(kNotizen) + kCrLf + body + kCrLf;
    return text.toUtf8();
}

bool SelectionProfile::ListedInBox(const QByteArray &bytes)
{
    const QStringList lines = DecodeLines(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].left(10) == QLatin1String(kAutoLoad))
            return i + 1 < lines.size() && lines[i + 1].left(3) == QLatin1String("Yes");
    return false;
}

bool SelectionProfile::IsValidName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\')
           && name != QLatin1String(".") && name != QLatin1String("..");
}
