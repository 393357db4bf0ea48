#include "platform/db/detail/RowStore.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>

namespace dbdetail {

namespace {
const QString &OneLetterText(char c)
{
    static const auto texts = [] {
        std::array<QString, 128> all;
        for (int i = 0; i < 128; ++i)
            all[size_t(i)] = QString(QChar(i));
        return all;
    }();
    return texts[size_t(quint8(c))];
}

// Blocks start small (most results are a few rows) and grow for large results.
constexpr size_t kFirstBlock = 16 << 10;
constexpr size_t kLargestBlock = 4 << 20;
}

void RowStore::reset(int columns)
{
    m_columns = columns;
    m_current = -1;
    m_filledBlocks = 0;
    m_blockSize = 0;
    m_used = 0;
    m_rowStart = 0;
    m_rowCount = 0;
    m_cursorRow = -1;
}

char *RowStore::grow(size_t bytes)
{
    // The next block; the part of the row written so far moves along. A spare block kept by
    // reset is used where it is large enough.
    const size_t partial = m_current < 0 ? 0 : m_used - m_rowStart;
    const size_t grown = m_current < 0 ? kFirstBlock : std::min(kLargestBlock, 2 * m_blockSize);
    const size_t size = std::max(grown, 2 * (partial + bytes));
    const size_t next = size_t(m_current + 1);
    if (next == m_blocks.size() || m_blocks[next].size < size) {
        m_blocks.resize(next);
        m_blocks.push_back(Memory{MakeLargeBlock(size), size});
    }
    if (partial > 0)
        std::memcpy(m_blocks[next].data.get(), block() + m_rowStart, partial);
    if (m_current >= 0)
        m_filledBlocks += m_blockSize;
    m_current = long(next);
    m_blockSize = m_blocks[next].size;
    m_rowStart = 0;
    m_used = partial;
    return block() + m_used;
}

size_t RowStore::usedBytes() const
{
    return m_filledBlocks + m_used + size_t(m_rowCount) * sizeof(const char *);
}

void RowStore::putText(const char *text, size_t bytes)
{
    char *p = reserve(bytes + 5);
    if (bytes < 255) {
        p[0] = char(CShortText);
        p[1] = char(quint8(bytes));
        if (bytes) std::memcpy(p + 2, text, bytes);
        m_used += bytes + 2;
    } else {
        p[0] = char(CLongText);
        const quint32 length = quint32(bytes);
        std::memcpy(p + 1, &length, 4);
        std::memcpy(p + 5, text, bytes);
        m_used += bytes + 5;
    }
}

void RowStore::putNull()
{
    *reserve(1) = char(CNull);
    m_used += 1;
}

template <typename Number>
void RowStore::putNumber(quint8 tag, Number value)
{
    static_assert(sizeof(Number) == 8);
    char *p = reserve(9);
    p[0] = char(tag);
    std::memcpy(p + 1, &value, 8);
    m_used += 9;
}

void RowStore::putInteger(qint64 value)
{
    if (value < INT32_MIN || value > INT32_MAX) {
        putNumber(CInt, value);
        return;
    }
    const qint32 small = qint32(value);
    char *p = reserve(5);
    p[0] = char(CInt32);
    std::memcpy(p + 1, &small, 4);
    m_used += 5;
}

qint64 RowStore::readInteger(const char *p)
{
    if (quint8(*p) == CInt32) {
        qint32 small;
        std::memcpy(&small, p + 1, 4);
        return small;
    }
    qint64 value;
    std::memcpy(&value, p + 1, 8);
    return value;
}

void RowStore::beginRow()
{
    reserve(0);
    m_rowStart = m_used;
}

void RowStore::append(sqlite3_stmt *stmt, int first)
{
    encodeStatement(stmt, first);
    pushRow();
}

void RowStore::replace(long row, sqlite3_stmt *stmt)
{
    m_cursorRow = -1;
    encodeStatement(stmt, 0);
    rowAt(row) = block() + m_rowStart;
}

void RowStore::encodeStatement(sqlite3_stmt *stmt, int first)
{
    beginRow();
    for (int c = first; c < first + m_columns; ++c) {
        sqlite3_value *v = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            putNull();
            break;
        case SQLITE_INTEGER:
            putInteger(qint64(sqlite3_value_int64(v)));
            break;
        case SQLITE_FLOAT:
            putNumber(CDouble, sqlite3_value_double(v));
            break;
        default: {
            const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
            putText(text ? text : "", size_t(sqlite3_value_bytes(v)));
        }
        }
    }
}

void RowStore::encodeValues(const std::vector<DbValue> &values)
{
    beginRow();
    for (int c = 0; c < m_columns; ++c) {
        const DbValue v = c < int(values.size()) ? values[size_t(c)] : DbValue();
        switch (v.type()) {
        case DbValue::Type::Null:
            putNull();
            break;
        case DbValue::Type::Bool:
        case DbValue::Type::Int:
            putInteger(qint64(v.toLongLong()));
            break;
        case DbValue::Type::Double:
            putNumber(CDouble, v.toDouble());
            break;
        default: {
            const QByteArray utf8 = v.storedText().toUtf8();
            putText(utf8.constData(), size_t(utf8.size()));
        }
        }
    }
}

void RowStore::append(const std::vector<DbValue> &values)
{
    encodeValues(values);
    pushRow();
}

void RowStore::replace(long row, const std::vector<DbValue> &values)
{
    m_cursorRow = -1;
    encodeValues(values);
    rowAt(row) = block() + m_rowStart;
}

const char *RowStore::cell(long row, int column) const
{
    const char *p = rowAt(row);
    int c = 0;
    if (row == m_cursorRow && column >= m_cursorColumn && m_cursor) {
        p = m_cursor;
        c = m_cursorColumn;
    }
    m_cursorRow = row;
    for (; c < column; ++c) {
        switch (quint8(*p)) {
        case CNull: p += 1; break;
        case CInt32: p += 5; break;
        case CInt:
        case CDouble: p += 9; break;
        case CShortText: p += 2 + quint8(p[1]); break;
        default: {
            quint32 length;
            std::memcpy(&length, p + 1, 4);
            p += 5 + length;
        }
        }
    }
    m_cursorColumn = column;
    m_cursor = p;
    return p;
}

DbValue RowStore::value(long row, int column, ColKind kind) const
{
    const char *p = cell(row, column);
    switch (quint8(*p)) {
    case CNull: return {};
    case CInt32:
    case CInt: {
        const qint64 i = readInteger(p);
        if (kind == ColKind::Bool) return DbValue(i != 0);
        return DbValue(i);
    }
    case CDouble: {
        double d;
        std::memcpy(&d, p + 1, 8);
        if (kind == ColKind::Bool) return DbValue(d != 0.0);
        return DbValue(d);
    }
    default: {
        quint32 length;
        const char *text;
        if (quint8(*p) == CShortText) {
            length = quint8(p[1]);
            text = p + 2;
        } else {
            std::memcpy(&length, p + 1, 4);
            text = p + 5;
        }
        // One-letter texts (status letters, flags) are many and alike: they share one string.
        if (length == 1 && quint8(*text) < 0x80 && (kind == ColKind::Plain || kind == ColKind::Text))
            return DbValue(OneLetterText(*text));
        QString s = QString::fromUtf8(text, qsizetype(length));
        switch (kind) {
        case ColKind::Date: return DbValue::FromStored(DbValue::Type::Date, std::move(s));
        case ColKind::Time: return DbValue::FromStored(DbValue::Type::Time, std::move(s));
        case ColKind::DateTime: {
            const auto type = s.size() == 10 ? DbValue::Type::Date : DbValue::Type::DateTime;
            return DbValue::FromStored(type, std::move(s));
        }
        case ColKind::Plain:
            // A computed column (Min/Max of a date, ...) hands a stored day back as a date.
            if (s.size() == 10 && s[4] == '-' && s[7] == '-' && s[0].isDigit() && s[9].isDigit())
                return DbValue::FromStored(DbValue::Type::Date, std::move(s));
            return DbValue(std::move(s));
        default: return DbValue(std::move(s));
        }
    }
    }
}

qint64 RowStore::integer(long row, int column) const
{
    const char *p = cell(row, column);
    if (quint8(*p) != CInt && quint8(*p) != CInt32)
        return 0;
    return readInteger(p);
}

}
