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
    if (m_keyset && !m_deleted[size_t(r)] && !blockHolds(r))
        fetchBlock(r - r % kBlock);
    return m_deleted[size_t(r)] != 0;
}

long RecordsetImpl::blockRow(long r, int column)
{
    if (!blockHolds(r) || (column >= 0 && m_block.storeColumnOf[size_t(column)] < 0)) {
        if (column >= 0)
            m_wanted[size_t(column)] = 1;
        fetchBlock(r - r % kBlock);
    }
    return m_block.slot[size_t(r - m_block.first)];
}

void RecordsetImpl::fetchBlock(long first)
{
    const long end = std::min(first + kBlock, rowCount());
    std::vector<std::pair<qint64, long>> wanted;   // id, position
    wanted.reserve(size_t(kBlock));
    for (long k = first; k < end; ++k)
        if (!m_deleted[size_t(k)])
            wanted.emplace_back(m_ids[size_t(k)], k);
    std::sort(wanted.begin(), wanted.end());

    std::vector<int> read;
    QString sql = "SELECT _rowid_";
    for (size_t c = 0; c < columns.size(); ++c) {
        if (m_wanted[c]) {
            read.push_back(int(c));
            sql += ", " + m_columnSql[c];
        }
    }
    sql += m_fetchFrom;
    // Ids close together are read as one range of the table (rows between them that are not
    // in the block are passed over); others one by one. SQLite hands the rows back in the
    // order of their ids either way.
    const bool range = !wanted.empty()
                       && wanted.back().first - wanted.front().first < 2 * qint64(wanted.size());
    if (range) {
        sql += " WHERE _rowid_ BETWEEN ?1 AND ?2";
    } else {
        // Rows in another order than the table's come from pages all over the file: a larger
        // page cache keeps them for the next blocks. A walk in table order reads each page
        // once and does better with the small one.
        conn->useLargeCache();
        sql += " WHERE _rowid_ IN (?1";
        for (long i = 2; i <= kBlock; ++i)
            sql += ",?" + QString::number(i);
        sql += ")";
    }
    Stmt stmt = conn->prepare(sql);
    if (range) {
        sqlite3_bind_int64(stmt, 1, wanted.front().first);
        sqlite3_bind_int64(stmt, 2, wanted.back().first);
    } else {
        for (size_t i = 0; i < wanted.size(); ++i)
            sqlite3_bind_int64(stmt, int(i) + 1, wanted[i].first);
    }

    m_block.first = first;
    m_block.slot.assign(size_t(end - first), -1);
    m_block.storeColumnOf.assign(columns.size(), -1);
    for (size_t i = 0; i < read.size(); ++i)
        m_block.storeColumnOf[size_t(read[i])] = int(i) + 1;
    m_block.rows.reset(int(read.size()) + 1);
    size_t next = 0;
    try {
        while (stmt.step()) {
            const qint64 id = sqlite3_column_int64(stmt, 0);
            while (next < wanted.size() && wanted[next].first < id)
                ++next;
            if (next == wanted.size())
                break;
            if (wanted[next].first != id)
                continue;
            m_block.rows.append(stmt);
            m_block.slot[size_t(wanted[next].second - first)] = m_block.rows.rows() - 1;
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
    // A block that ends with the last rows no longer holds every position of its range.
    if (m_block.first >= 0 && rowCount() - 1 < m_block.first + kBlock)
        m_block = Block();
}

}
