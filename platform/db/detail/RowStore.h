#pragma once
#include "platform/db/detail/Connection.h"

#include <string>
#include <vector>

namespace dbdetail {

// The rows of a recordset, read in one go. Cells hold SQLite's own values (texts as UTF-8 in
// one pool) and become DbValues only when a field is read, so reading large results stays
// close to the cost of stepping the statement.
class RowStore {
public:
    explicit RowStore(int columns = 0) : m_columns(columns) {}
    void reset(int columns);

    int columns() const { return m_columns; }
    long rows() const { return long(m_rowStart.size()); }

    // Appends the current row of a statement (its first `columns` result columns).
    void append(sqlite3_stmt *stmt);
    // Appends a row of values.
    void append(const std::vector<DbValue> &values);
    // Replaces a row by new values.
    void replace(long row, const std::vector<DbValue> &values);

    DbValue value(long row, int column, ColKind kind) const;
    qint64 integer(long row, int column) const;

    bool deleted(long row) const { return m_deleted[row]; }
    void setDeleted(long row) { m_deleted[row] = true; }

private:
    enum : quint8 { CNull, CInt, CDouble, CText };
    struct Cell {
        union {
            qint64 i;
            double d;
            struct { quint32 offset, length; } t;
        };
        quint8 type;
    };
    void appendCell(sqlite3_stmt *stmt, int column);
    void appendValues(const std::vector<DbValue> &values);

    int m_columns;
    std::vector<Cell> m_cells;
    std::string m_pool;
    std::vector<quint32> m_rowStart;
    std::vector<bool> m_deleted;
};

}
