#include "platform/db/detail/RowStore.h"

#include <sqlite3.h>

namespace dbdetail {

void RowStore::reset(int columns)
{
    m_columns = columns;
    m_cells.clear();
    m_pool.clear();
    m_rowStart.clear();
    m_deleted.clear();
}

void RowStore::appendCell(sqlite3_stmt *stmt, int column)
{
    Cell cell{};
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: cell.type = CNull; break;
    case SQLITE_INTEGER:
        cell.type = CInt;
        cell.i = sqlite3_column_int64(stmt, column);
        break;
    case SQLITE_FLOAT:
        cell.type = CDouble;
        cell.d = sqlite3_column_double(stmt, column);
        break;
    default: {
        cell.type = CText;
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        cell.t.offset = quint32(m_pool.size());
        cell.t.length = quint32(size);
        m_pool.append(text ? text : "", size_t(size));
        break;
    }
    }
    m_cells.push_back(cell);
}

void RowStore::append(sqlite3_stmt *stmt)
{
    m_rowStart.push_back(quint32(m_cells.size()));
    m_deleted.push_back(false);
    for (int c = 0; c < m_columns; ++c)
        appendCell(stmt, c);
}

void RowStore::append(const std::vector<DbValue> &values)
{
    m_rowStart.push_back(quint32(m_cells.size()));
    m_deleted.push_back(false);
    appendValues(values);
}

void RowStore::replace(long row, const std::vector<DbValue> &values)
{
    m_rowStart[row] = quint32(m_cells.size());
    appendValues(values);
}

void RowStore::appendValues(const std::vector<DbValue> &values)
{
    for (int c = 0; c < m_columns; ++c) {
        Cell cell{};
        const DbValue v = c < int(values.size()) ? values[c] : DbValue();
        switch (v.type()) {
        case DbValue::Type::Null: cell.type = CNull; break;
        case DbValue::Type::Bool:
        case DbValue::Type::Int: cell.type = CInt; cell.i = v.toLongLong(); break;
        case DbValue::Type::Double: cell.type = CDouble; cell.d = v.toDouble(); break;
        default: {
            const QByteArray utf8 = v.storedText().toUtf8();
            cell.type = CText;
            cell.t.offset = quint32(m_pool.size());
            cell.t.length = quint32(utf8.size());
            m_pool.append(utf8.constData(), size_t(utf8.size()));
        }
        }
        m_cells.push_back(cell);
    }
}

DbValue RowStore::value(long row, int column, ColKind kind) const
{
    const Cell &cell = m_cells[m_rowStart[row] + column];
    switch (cell.type) {
    case CNull: return {};
    case CInt:
        if (kind == ColKind::Bool) return DbValue(cell.i != 0);
        return DbValue(cell.i);
    case CDouble:
        if (kind == ColKind::Bool) return DbValue(cell.d != 0.0);
        return DbValue(cell.d);
    default: {
        const QString s = QString::fromUtf8(m_pool.data() + cell.t.offset, cell.t.length);
        switch (kind) {
        case ColKind::Date: return DbValue::FromStored(DbValue::Type::Date, s);
        case ColKind::Time: return DbValue::FromStored(DbValue::Type::Time, s);
        case ColKind::DateTime:
            return DbValue::FromStored(s.size() == 10 ? DbValue::Type::Date
                                                      : DbValue::Type::DateTime, s);
        case ColKind::Plain:
            // A computed column (Min/Max of a date, ...) hands a stored day back as a date.
            if (s.size() == 10 && s[4] == '-' && s[7] == '-' && s[0].isDigit() && s[9].isDigit())
                return DbValue::FromStored(DbValue::Type::Date, s);
            return DbValue(s);
        default: return DbValue(s);
        }
    }
    }
}

qint64 RowStore::integer(long row, int column) const
{
    const Cell &cell = m_cells[m_rowStart[row] + column];
    return cell.type == CInt ? cell.i : 0;
}

}
