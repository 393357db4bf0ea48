#include "awards/QsoKey.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"

#include <bit>
#include <cstring>

namespace {

template <typename Number>
void AppendNumber(std::string &key, char tag, Number number)
{
    char bytes[sizeof(Number)];
    std::memcpy(bytes, &number, sizeof(Number));
    key += tag;
    key.append(bytes, sizeof(Number));
}

void appendKeyByte(std::string &key, char c, bool caseBlind)
{
    if (c == '\0')
        key += {'\0', '\xFF'};
    else
        key += caseBlind && c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

} // namespace

void AppendQsoKey(std::string &key, const DbValue &value, bool caseBlind)
{
    switch (value.type()) {
    case DbValue::Type::Null:
        key += 'n';
        return;
    case DbValue::Type::Bool:
    case DbValue::Type::Int:
        AppendNumber(key, 'i', value.toLongLong());
        return;
    case DbValue::Type::Double: {
        const double d = value.toDouble();
        // A whole number within the range of whole numbers is the same value as that number.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == double(qint64(d)))
            AppendNumber(key, 'i', qint64(d));
        else
            AppendNumber(key, 'd', d);
        return;
    }
    default: {
        // Texts, and dates and times as stored; each UTF-16 unit in one to three bytes.
        const QString &text = value.storedText();
        if (text.size() < 0xFF)
            key += {'t', char(quint8(text.size()))};
        else
            AppendNumber(key, '\xFF', quint32(text.size()));
        for (const QChar c : text) {
            char16_t u = c.unicode();
            if (u < 0x80) {
                if (caseBlind && u >= 'A' && u <= 'Z')
                    u += 'a' - 'A';
                key += char(u);
            } else if (u < 0x800) {
                key += char(0xC0 | (u >> 6));
                key += char(0x80 | (u & 0x3F));
            } else {
                key += char(0xE0 | (u >> 12));
                key += char(0x80 | ((u >> 6) & 0x3F));
                key += char(0x80 | (u & 0x3F));
            }
        }
    }
    }
}

void AppendOrderKey(std::string &key, const DbValue &value, bool caseBlind)
{
    switch (value.type()) {
    case DbValue::Type::Null:
        key += '\x01';
        return;
    case DbValue::Type::Bool:
    case DbValue::Type::Int:
    case DbValue::Type::Double: {
        // The bits of a double, turned so that their bytes from the highest on sort as the
        // numbers do; 0 and -0 are one value.
        double d = value.type() == DbValue::Type::Double ? value.toDouble()
                                                         : double(value.toLongLong());
        if (d == 0)
            d = 0;
        quint64 bits = std::bit_cast<quint64>(d);
        bits = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
        key += '\x02';
        for (int shift = 56; shift >= 0; shift -= 8)
            key += char(quint8(bits >> shift));
        return;
    }
    default: {
        // Texts, and dates and times as stored. A zero byte in the text is doubled as
        // "\0\xFF", and two zero bytes end it: they sort below every byte of a text.
        const QString &text = value.storedText();
        qsizetype i = 0;
        while (i < text.size() && text[i].unicode() < 0x80)
            ++i;
        if (i == text.size()) {
            // ASCII: its bytes are its UTF-8.
            key += '\x03';
            for (const QChar c : text)
                appendKeyByte(key, char(c.unicode()), caseBlind);
            key += {'\0', '\0'};
        } else {
            AppendOrderText(key, QStringView(text).toUtf8(), caseBlind);
        }
    }
    }
}

void AppendOrderText(std::string &key, QUtf8StringView text, bool caseBlind)
{
    // A zero byte in the text is doubled as "\0\xFF", and two zero bytes end it: they sort
    // below every byte of a text. No byte of a longer UTF-8 sequence is a letter "A" to "Z".
    key += '\x03';
    for (const char c : text)
        appendKeyByte(key, c, caseBlind);
    key += {'\0', '\0'};
}

void AppendOrderKey(std::string &key, const DbRowView &row, int column, bool caseBlind)
{
    // A stored text as it is; any other value (a number, Null) as its field gives it.
    if (row.IsText(column))
        AppendOrderText(key, row.Text(column), caseBlind);
    else
        AppendOrderKey(key, row.Value(column), caseBlind);
}
