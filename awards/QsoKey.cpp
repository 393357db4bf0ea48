#include "awards/QsoKey.h"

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
        key += '\x03';
        const QString &text = value.storedText();
        const auto append = [&key, caseBlind](char c) {
            if (c == '\0')
                key += {'\0', '\xFF'};
            else
                key += caseBlind && c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
        };
        qsizetype i = 0;
        for (; i < text.size() && text[i].unicode() < 0x80; ++i)
            append(char(text[i].unicode()));
        if (i < text.size())
            for (const char c : QStringView(text).sliced(i).toUtf8())
                append(c); // no byte of a longer UTF-8 sequence is a letter "A" to "Z"
        key += {'\0', '\0'};
    }
    }
}
