#include "platform/db/DbErrors.h"
#include "platform/db/detail/RecordsetImpl.h"

#include <algorithm>
#include <numeric>
#include <sqlite3.h>

// Keyset recordsets: a table recordset, and a dynaset on one table without grouping. The row
// ids are read when the recordset opens (or first moves); the rows are read a block at a time
// by their ids, and past the first block only the columns that were asked for, so a walk that
// reads two fields of every row decodes and keeps little more than those two. One block is
// held at a time; a walk reads larger ones (windows) as it goes on.
namespace dbdetail {

void RecordsetImpl::readIds(Stmt &ids)
{
    m_ids.clear();
    while (ids.step())
        m_ids.push_back(sqlite3_column_int64(ids, 0));
    startKeyset();
}

// The ids of every row of the base table, in ascending order, without reading them one by
// one where they are every number from the smallest to the largest (a table no row was
// deleted from): SQLite answers the three questions from the table's tree alone, in one
// read. False when the ids have gaps.
bool RecordsetImpl::readContiguousIds()
{
    const QString table = QuoteId(m_baseName);
    Stmt stmt = conn->prepare("SELECT (SELECT count(*) FROM " + table + "), (SELECT min(_rowid_) FROM "
                              + table + "), (SELECT max(_rowid_) FROM " + table + ")");
    if (!stmt.step())
        return false;
    const qint64 count = sqlite3_column_int64(stmt, 0);
    const qint64 first = sqlite3_column_int64(stmt, 1);
    const qint64 last = sqlite3_column_int64(stmt, 2);
    if (count > 0 && last - first + 1 != count)
        return false;
    m_ids.resize(size_t(count));
    std::iota(m_ids.begin(), m_ids.end(), first);
    startKeyset();
    return true;
}

void RecordsetImpl::startKeyset()
{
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
    dropBlock();
    return false;
}

long RecordsetImpl::blockRow(long r, int column)
{
    if (column >= 0)
        m_wanted[size_t(column)] = 1;
    if (!blockHolds(r) || !blockCurrent(r)
        || (column >= 0 && m_block.storeColumnOf[size_t(column)] < 0))
        readBlockAt(r);
    return blockSlot(r);
}

void RecordsetImpl::readBlockAt(long r)
{
    // A walk that reached the end of its block goes on in a window with the columns asked
    // for so far. A block of kBlock rows (where a walk begins, or a row reached otherwise)
    // holds every column: a caller reads a row's fields one after the other, and a window
    // then knows which it needs.
    if (m_block.first >= 0 && r == blockEnd())
        fetchBlock(r, nextWindow(r), false);
    else if (blockHolds(r))
        fetchBlock(r, kBlock, true);
    else
        fetchBlock(r - r % kBlock, kBlock, true);
}

// How many positions a walk reads at once from r on. A walk over rows in the order of the
// table reads them as ranges: windows of a quarter megabyte spare the statement per block, and
// each window uses the memory of the one before. Rows in another order (a sorted query) lie
// all over the table: one pass through the table in its own order reads a whole window,
// which costs about as much as reading every row of the table, so the window is made large
// (up to about 64 MB of rows) and the table is walked once or twice instead of once per row.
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
    const size_t budget = inOrder ? size_t(256) << 10 : size_t(64) << 20;
    // The columns asked for so far, as the last block held them (a block of every column
    // counts in the share of the columns asked for).
    const size_t stored = size_t(std::max(1, m_block.rows.columns()));
    const size_t asked = size_t(std::count(m_wanted.begin(), m_wanted.end(), 1));
    const size_t perRow = std::max<size_t>(
        16, m_block.rows.usedBytes() / size_t(rowsRead) * std::min(asked, stored) / stored);
    const long rows = std::max(kBlock, long(budget / perRow));
    if (!inOrder && remaining <= 2 * rows)
        return remaining;   // one more pass through the table rather than two
    return std::min(rows, remaining);
}

void RecordsetImpl::dropBlock()
{
    // The vectors and the row store keep their memory for the next block.
    m_block.first = -1;
    m_block.count = 0;
    m_block.slot.clear();
    m_block.rows.reset(0);
    m_block.checkedEnd = -1;
}

void RecordsetImpl::fetchBlock(long first, long count, bool everyColumn)
{
    const long end = std::min(first + count, rowCount());
    // The live positions of the block by ascending id. Where the ids ascend already and no
    // row is deleted (a walk in the table's order) they are simply first, first + 1, ...
    const auto idOf = [this](long position) { return m_ids[size_t(position)]; };
    bool allInOrder = true;
    for (long k = first; k < end && allInOrder; ++k)
        allInOrder = !m_deleted[size_t(k)] && (k == first || idOf(k) > idOf(k - 1));
    std::vector<long> &positions = m_blockPositions;
    positions.clear();
    if (!allInOrder) {
        for (long k = first; k < end; ++k)
            if (!m_deleted[size_t(k)])
                positions.push_back(k);
        // Ids close together (a large window of a sorted query) are put in order through a
        // table over their range, in one pass instead of a sort.
        const auto byId = [&](long a, long b) { return idOf(a) < idOf(b); };
        bool placed = false;
        if (positions.size() > size_t(kBlock)) {
            const auto [low, high] = std::minmax_element(positions.cbegin(), positions.cend(), byId);
            const qint64 lowest = idOf(*low);
            if (idOf(*high) - lowest < 2 * qint64(positions.size())) {
                std::vector<long> atId(size_t(idOf(*high) - lowest) + 1, -1);
                placed = true;
                for (const long k : positions) {
                    long &at = atId[size_t(idOf(k) - lowest)];
                    placed = placed && at < 0;   // ids named twice: sorted below
                    at = k;
                }
                if (placed) {
                    positions.clear();
                    for (const long k : atId)
                        if (k >= 0)
                            positions.push_back(k);
                }
            }
        }
        if (!placed)
            std::sort(positions.begin(), positions.end(), byId);
    }
    const size_t wantedCount = allInOrder ? size_t(end - first) : positions.size();
    const auto wanted = [&](size_t i) { return allInOrder ? first + long(i) : positions[i]; };

    std::vector<int> read;
    QString columnsSql = "SELECT _rowid_";
    for (size_t c = 0; c < columns.size(); ++c) {
        if (everyColumn || m_wanted[c]) {
            read.push_back(int(c));
            columnsSql += ", " + m_columnSql[c];
        }
    }
    columnsSql += m_fetchFrom;

    dropBlock();
    m_block.mark = conn->changeMark();
    m_block.first = first;
    m_block.checkedEnd = first + kBlock;
    m_block.count = end - first;
    m_block.storeColumnOf.assign(columns.size(), -1);
    for (size_t i = 0; i < read.size(); ++i)
        m_block.storeColumnOf[size_t(read[i])] = int(i);
    m_block.rows.reset(int(read.size()));

    // Slots for every position, the first `rows` positions being their own rows and the
    // others without a row so far.
    const auto makeSlots = [&](long rows) {
        m_block.slot.assign(size_t(m_block.count), -1);
        for (long k = 0; k < rows; ++k)
            m_block.slot[size_t(k)] = k;
    };
    // Gives position p the row `row` (the last one read): as long as every position so far is
    // its own row, no slots are kept.
    const auto place = [&](long p, long row) {
        if (m_block.slot.empty()) {
            if (row == p - first)
                return;
            makeSlots(row);
        }
        m_block.slot[size_t(p - first)] = row;
    };
    // Takes the rows of a statement that hands them back in the order of their ids, those of
    // wanted(from .. to - 1) among them (rows between them that are not wanted are passed over).
    const auto take = [&](Stmt &stmt, size_t from, size_t to) {
        size_t next = from;
        while (stmt.step()) {
            const qint64 id = sqlite3_column_int64(stmt, 0);
            while (next < to && idOf(wanted(next)) < id)
                ++next;
            if (next == to)
                break;
            if (idOf(wanted(next)) != id)
                continue;
            m_block.rows.append(stmt, 1);   // the id is known
            place(wanted(next), m_block.rows.rows() - 1);
        }
    };
    try {
        // Ids close together are read as one range of the table; others a block at a time
        // by their ids. SQLite hands the rows back in the order of their ids either way.
        const bool range = wantedCount > 0
                           && idOf(wanted(wantedCount - 1)) - idOf(wanted(0))
                                  < 8 * qint64(wantedCount);
        if (range) {
            Stmt stmt = conn->prepare(columnsSql + " WHERE _rowid_ BETWEEN ?1 AND ?2");
            sqlite3_bind_int64(stmt, 1, idOf(wanted(0)));
            sqlite3_bind_int64(stmt, 2, idOf(wanted(wantedCount - 1)));
            take(stmt, 0, wantedCount);
        } else if (wantedCount > 0) {
            // Rows in another order than the table's come from pages all over the file: a
            // larger page cache keeps them for the next blocks.
            conn->useLargeCache();
            QString sql = columnsSql + " WHERE _rowid_ IN (?1";
            for (long i = 2; i <= kBlock; ++i)
                sql += ",?" + QString::number(i);
            sql += ")";
            for (size_t from = 0; from < wantedCount; from += size_t(kBlock)) {
                const size_t to = std::min(wantedCount, from + size_t(kBlock));
                Stmt stmt = conn->prepare(sql);
                for (size_t i = from; i < to; ++i)
                    sqlite3_bind_int64(stmt, int(i - from) + 1, idOf(wanted(i)));
                take(stmt, from, to);
            }
        }
    } catch (...) {
        dropBlock();
        throw;
    }
    // Positions whose rows did not come were deleted through another open of the file since
    // the ids were read.
    if (m_block.slot.empty() && m_block.rows.rows() < m_block.count)
        makeSlots(m_block.rows.rows());
    for (size_t i = 0; i < wantedCount; ++i)
        if (blockSlot(wanted(i)) < 0)
            markDeleted(wanted(i));
}

void RecordsetImpl::keepAsFirstBlock(const Connection::ChangeMark &mark)
{
    dropBlock();
    std::swap(m_block.rows, m_store);
    m_store.reset(0);
    m_block.mark = mark;
    m_block.first = 0;
    m_block.count = m_block.rows.rows();
    m_block.checkedEnd = 0;
    m_block.storeColumnOf.resize(columns.size());
    std::iota(m_block.storeColumnOf.begin(), m_block.storeColumnOf.end(), m_firstColumn);
}

void RecordsetImpl::appendId(qint64 rowid)
{
    m_ids.push_back(rowid);
    m_deleted.push_back(0);
    if (m_positionsMapped)
        m_positionOf.emplace(rowid, rowCount() - 1);
}

}
