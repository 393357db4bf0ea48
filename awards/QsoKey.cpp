#include "awards/QsoKey.h"

#include "platform/db/DbValue.h"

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
