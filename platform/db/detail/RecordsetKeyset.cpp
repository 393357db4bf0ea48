#include "platform/db/DbErrors.h"
#include "platform/db/detail/RecordsetImpl.h"

#include <algorithm>
#include <sqlite3.h>

// Keyset recordsets: a table recordset, and a dynaset on one table without grouping. The row
// ids are read when the recordset opens (or first moves); the rows are read a block at a time
// by their ids, and only the columns that were asked for, so a walk that reads two fields of
// every row decodes and keeps little more than those two. One block is held at a time.
namespace dbdetail {

void RecordsetImpl::readIds(Stmt &ids)
{
    m_ids.clear();
    while (ids.step())
        m_ids.push_back(sqlite3_column_int64(ids, 0));
    m_keyset = true;
    m_positionsMapped = false;
    m_block = Block();
    m_wanted.assign(columns.size(), 0);
    m_deleted.assign(m_ids.size(), 0);
    m_deletedCount = 0;
}

// The expression of every result column, from the select list with "*" spelt out. False
// when they do not match the result's columns (the rows are then read in full).
bool RecordsetImpl::keysetColumns(const TranslatedQuery &q)
{
    std::vector<QString> sql;
    for (const QString &item : q.selectItems) {
        const QString trimmed = item.trimmed();
        if (trimmed == "*" || trimmed.endsWith(".*")) {
            for (const ColumnInfo &col : m_base->columns)
                sql.push_back(QuoteId(col.name));
        } else {
            sql.push_back(trimmed);
        }
    }
    if (sql.size() != columns.size())
        return false;
    m_columnSql = std::move(sql);
    m_fetchFrom = " " + q.fromClause;
    return true;
}

bool RecordsetImpl::isDeleted(long r)
{
    if (m_keyset && !m_deleted[size_t(r)] && !(blockHolds(r) && blockCurrent(r)))
        readBlockAt(r);
    return m_deleted[size_t(r)] != 0;
}

bool RecordsetImpl::blockCurrent(long r)
{
    if (r < m_block.checkedEnd)
        return true;
    if (conn->changeMark() == m_block.mark) {
        m_block.checkedEnd = r - (r - m_block.first) % kBlock + kBlock;
        return true;
    }
    m_block = Block();
    return false;
}

long RecordsetImpl::blockRow(long r, int column)
{
    if (!blockHolds(r) || !blockCurrent(r)
        || (column >= 0 && m_block.storeColumnOf[size_t(column)] < 0)) {
        if (column >= 0)
            m_wanted[size_t(column)] = 1;
        readBlockAt(r);
    }
    return m_block.slot[size_t(r - m_block.first)];
}

void RecordsetImpl::readBlockAt(long r)
{
    // A walk that reached the end of its block, or that asks for a further column in it.
    if (m_block.first >= 0 && r >= m_block.first && r <= blockEnd())
        fetchBlock(r, nextWindow(r));
    else
        fetchBlock(r - r % kBlock, kBlock);
}

// How many positions a walk reads at once from r on. A walk over rows in the order of the
// table reads them as ranges: windows of about a megabyte spare the statement per block and
// keep little in memory. Rows in another order (a sorted query) lie all over the table: one
// pass through the table in its own order reads a whole window, which costs about as much
// as reading every row of the table, so the window is made large (up to about 64 MB of rows)
// and the table is walked once or twice instead of once per row.
long RecordsetImpl::nextWindow(long r) const
{
    const long remaining = rowCount() - r;
    const long rowsRead = m_block.rows.rows();
    if (rowsRead == 0)
        return std::min(remaining, kBlock);
    const long probe = std::min(remaining, 1024L);
    bool inOrder = true;
    for (long k = r + 1; k < r + probe && inOrder; ++k)
        inOrder = m_ids[size_t(k)] > m_ids[size_t(k - 1)];
    if (inOrder && probe > 1)
        inOrder = m_ids[size_t(r + probe - 1)] - m_ids[size_t(r)] < 2 * qint64(probe);
    const size_t budget = inOrder ? size_t(1) << 20 : size_t(64) << 20;
    // The columns asked for so far, as the last block held them.
    const size_t perRow = std::max<size_t>(16, m_block.rows.bytes() / size_t(rowsRead));
    const long rows = std::max(kBlock, long(budget / perRow));
    return remaining <= 2 * rows ? remaining : rows;
}

void RecordsetImpl::fetchBlock(long first, long count)
{
    const long end = std::min(first + count, rowCount());
    std::vector<std::pair<qint64, long>> wanted;   // id, position
    wanted.reserve(size_t(end - first));
    for (long k = first; k < end; ++k)
        if (!m_deleted[size_t(k)])
            wanted.emplace_back(m_ids[size_t(k)], k);
    std::sort(wanted.begin(), wanted.end());

    std::vector<int> read;
    QString columnsSql = "SELECT _rowid_";
    for (size_t c = 0; c < columns.size(); ++c) {
        if (m_wanted[c]) {
            read.push_back(int(c));
            columnsSql += ", " + m_columnSql[c];
        }
    }
    columnsSql += m_fetchFrom;

    m_block = Block();
    m_block.mark = conn->changeMark();
    m_block.first = first;
    m_block.checkedEnd = first + kBlock;
    m_block.slot.assign(size_t(end - first), -1);
    m_block.storeColumnOf.assign(columns.size(), -1);
    for (size_t i = 0; i < read.size(); ++i)
        m_block.storeColumnOf[size_t(read[i])] = int(i) + 1;
    m_block.rows.reset(int(read.size()) + 1);

    // Takes the rows of a statement that hands them back in the order of their ids, those of
    // wanted[from, to) among them (rows between them that are not wanted are passed over).
    const auto take = [&](Stmt &stmt, size_t from, size_t to) {
        size_t next = from;
        while (stmt.step()) {
            const qint64 id = sqlite3_column_int64(stmt, 0);
            while (next < to && wanted[next].first < id)
                ++next;
            if (next == to)
                break;
            if (wanted[next].first != id)
                continue;
            m_block.rows.append(stmt);
            m_block.slot[size_t(wanted[next].second - first)] = m_block.rows.rows() - 1;
        }
    };
    try {
        // Ids close together are read as one range of the table; others a block at a time
        // by their ids. SQLite hands the rows back in the order of their ids either way.
        const bool range = !wanted.empty()
                           && wanted.back().first - wanted.front().first
                                  < 8 * qint64(wanted.size());
        if (range) {
            Stmt stmt = conn->prepare(columnsSql + " WHERE _rowid_ BETWEEN ?1 AND ?2");
            sqlite3_bind_int64(stmt, 1, wanted.front().first);
            sqlite3_bind_int64(stmt, 2, wanted.back().first);
            take(stmt, 0, wanted.size());
        } else if (!wanted.empty()) {
            // Rows in another order than the table's come from pages all over the file: a
            // larger page cache keeps them for the next blocks.
            conn->useLargeCache();
            QString sql = columnsSql + " WHERE _rowid_ IN (?1";
            for (long i = 2; i <= kBlock; ++i)
                sql += ",?" + QString::number(i);
            sql += ")";
            for (size_t from = 0; from < wanted.size(); from += size_t(kBlock)) {
                const size_t to = std::min(wanted.size(), from + size_t(kBlock));
                Stmt stmt = conn->prepare(sql);
                for (size_t i = from; i < to; ++i)
                    sqlite3_bind_int64(stmt, int(i - from) + 1, wanted[i].first);
                take(stmt, from, to);
            }
        }
    } catch (...) {
        m_block = Block();
        throw;
    }
    for (const auto &[id, k] : wanted)
        if (m_block.slot[size_t(k - first)] < 0)
            markDeleted(k);   // deleted through another open of the file since the ids were read
}

void RecordsetImpl::appendId(qint64 rowid)
{
    m_ids.push_back(rowid);
    m_deleted.push_back(0);
    if (m_positionsMapped)
        m_positionOf.emplace(rowid, rowCount() - 1);
}

}
