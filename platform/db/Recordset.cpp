#include "platform/db/Recordset.h"

#include "platform/db/DbErrors.h"
#include "platform/db/detail/RecordsetImpl.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <sqlite3.h>

namespace dbdetail {

namespace {

bool EqualsLower(const QByteArray &lower, const char *name)
{
    const char *a = lower.constData();
    for (; *a && *name; ++a, ++name) {
        char c = *name;
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != *a) return false;
    }
    return *a == 0 && *name == 0;
}

// Whether the select list holds every column of a table ("*" or "t.*").
bool SelectsEveryColumn(const TranslatedQuery &q)
{
    return std::any_of(q.selectItems.cbegin(), q.selectItems.cend(), [](const QString &item) {
        const QString trimmed = item.trimmed();
        return trimmed == QLatin1String("*") || trimmed.endsWith(QLatin1String(".*"));
    });
}

// Whether the select list names plain columns only ("Call", "t.Call", "[Call]").
bool NamesPlainColumns(const TranslatedQuery &q)
{
    static const QRegularExpression plain(R"(^(\[?\w+\]?\.)?\[?\w+\]?$)");
    return !q.selectItems.isEmpty()
           && std::all_of(q.selectItems.cbegin(), q.selectItems.cend(), [](const QString &item) {
                  return plain.match(item.trimmed()).hasMatch();
              });
}

// Whether a plan walks one table whole in the order of its rows (row ids ascending), with no
// index and no sort.
bool ScansTableInRowOrder(const QStringList &plan)
{
    return plan.size() == 1 && plan[0].startsWith(QLatin1String("SCAN "))
           && plan[0].indexOf(u' ', 5) < 0;
}

// Whether two plans walk the same way (the same steps, an index that covers one query
// counting as the same index), so that their rows come in the same order.
bool WalksAlike(QStringList plan, QStringList otherPlan)
{
    const QLatin1String covering(" COVERING INDEX "), index(" INDEX ");
    return !plan.isEmpty()
           && plan.replaceInStrings(covering, index) == otherPlan.replaceInStrings(covering, index);
}

const QRegularExpression &TableNameOnly()
{
    static const QRegularExpression re(R"(^\s*\[?([A-Za-z_][\w]*)\]?\s*;?\s*$)");
    return re;
}
}

RecordsetImpl::RecordsetImpl(std::shared_ptr<Connection> c, const QString &source, int type)
    : conn(std::move(c))
{
    if (type == dbOpenTable) {
        isTable = true;
        openTable(source.trimmed());
    } else if (type == dbOpenDynaset) {
        openQuery(source);
    } else {
        DbError::Raise(DbError::InvalidArgument);
    }
}

// ---- positions, rows and the store ----

qint64 RecordsetImpl::rowidAt(long r)
{
    if (m_keyset)
        return m_ids[size_t(r)];
    return m_store.integer(r, m_rowidColumn);
}

void RecordsetImpl::markDeleted(long r)
{
    if (!m_deleted[size_t(r)]) {
        m_deleted[size_t(r)] = 1;
        ++m_deletedCount;
    }
}

long RecordsetImpl::appendRow(const std::vector<DbValue> &values, qint64 rowid)
{
    if (m_keyset) {
        appendId(rowid);   // its values are read from the file when it is reached
    } else {
        m_store.append(values);
        m_deleted.push_back(0);
        if (m_positionsMapped && m_rowidColumn >= 0)
            m_positionOf.emplace(rowid, rowCount() - 1);
    }
    return rowCount() - 1;
}

long RecordsetImpl::nextLive(long from)
{
    long r = std::max(from, 0L);
    while (r < rowCount() && isDeleted(r))
        ++r;
    return r;
}

long RecordsetImpl::previousLive(long from)
{
    long r = std::min(from, rowCount() - 1);
    while (r >= 0 && isDeleted(r))
        --r;
    return r;
}

// The current row first (an Update in a walk), then a map of every row made on first need.
long RecordsetImpl::rowOfRowid(qint64 rowid)
{
    if (m_pos >= 0 && m_pos < rowCount() && rowidAt(m_pos) == rowid)
        return m_pos;
    if (!m_positionsMapped) {
        m_positionOf.clear();
        m_positionOf.reserve(size_t(rowCount()));
        for (long r = 0; r < rowCount(); ++r)
            m_positionOf.emplace(rowidAt(r), r);
        m_positionsMapped = true;
    }
    const auto it = m_positionOf.find(rowid);
    return it == m_positionOf.end() ? -1 : it->second;
}

// ---- opening ----

void RecordsetImpl::takeColumns(sqlite3_stmt *stmt, int first)
{
    const int total = sqlite3_column_count(stmt);
    for (int i = first; i < total; ++i) {
        ResultColumn col;
        col.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        col.lowerLatin1 = LowerLatin1(col.name);
        col.kind = KindOfDeclType(sqlite3_column_decltype(stmt, i));
        if (m_base) {
            const char *table = sqlite3_column_table_name(stmt, i);
            const char *origin = sqlite3_column_origin_name(stmt, i);
            if (table && origin
                && QString::fromUtf8(table).compare(m_baseName, Qt::CaseInsensitive) == 0)
                col.baseColumn = m_base->findColumn(QString::fromUtf8(origin));
        }
        columns.push_back(col);
    }
}

void RecordsetImpl::openTable(const QString &table)
{
    const auto info = conn->findTable(table);
    if (!info) {
        // A table recordset on SQL text or on a saved query is not possible.
        DbError::Raise(table.contains(' ') ? DbError::InvalidArgument : DbError::TableNotFound,
                       table);
    }
    m_base = info;
    m_baseName = info->name;
    for (size_t i = 0; i < info->columns.size(); ++i) {
        ResultColumn col;
        col.name = info->columns[i].name;
        col.lowerLatin1 = LowerLatin1(col.name);
        col.kind = info->columns[i].kind;
        col.baseColumn = int(i);
        columns.push_back(col);
    }
    m_rowidColumn = 0;
    m_firstColumn = 1;
    for (const ColumnInfo &col : info->columns)
        m_columnSql.push_back(QuoteId(col.name));
    m_fetchFrom = " FROM " + QuoteId(m_baseName);
    m_store.reset(int(columns.size()) + 1);
}

void RecordsetImpl::openQuery(const QString &jetSql)
{
    QString sql = jetSql;
    if (auto m = TableNameOnly().match(jetSql); m.hasMatch()) {
        const auto info = conn->findTable(m.captured(1));
        if (info)
            sql = "SELECT * FROM [" + info->name + "]";
    }
    const TranslatedQuery q = conn->translate(sql, true);
    conn->ensureFunctions();
    if (q.isCrosstab) {
        loadCrosstab(q);
        return;
    }
    if (!q.baseTable.isEmpty()) {
        m_base = conn->findTable(q.baseTable);
        if (m_base)
            m_baseName = m_base->name;
    }
    if (m_base && q.hasRowid) {
        m_rowidColumn = 0;
        m_firstColumn = 1;
    }
    Stmt stmt = conn->prepare(q.sql);
    takeColumns(stmt, m_firstColumn);
    const OpenPlan plan = choosePlan(q);
    switch (plan.way) {
    case OpenWay::TableRange:
        if (readContiguousIds())
            break;
        [[fallthrough]];
    case OpenWay::Ids:
        if (readIdsOf(plan.idSql, plan.sortIds))
            break;
        readRows(stmt, 0, jetSql);
        return;
    case OpenWay::OnePass:
        readRows(stmt, kWholeResultBudget, jetSql);
        return;
    case OpenWay::Whole:
        readRows(stmt, 0, jetSql);
        return;
    }
    // The walk stands on the first row; its block is read when a field is (a row deleted
    // meanwhile is found then).
    m_loaded = true;
    m_pos = 0;
}

// How a dynaset reads its result when it opens; every case in one place. Whatever the case,
// the rows (or the ids of the rows) are read before the recordset is handed out and the
// statement is finished at once, so no read transaction outlives a call. A keyset reads its
// rows later by id, a block at a time (RecordsetKeyset.cpp); the cases differ in what the ids
// cost to have on their own. Each names the benchmark that measures it and the tests that
// show its rows come right.
//
//  TableRange  The whole table in the order of its rows (no condition, no order; every
//              column, or named plain columns): where no row was deleted the ids are every
//              number from the first to the last and cost three lookups; else they are read
//              however SQLite finds them fastest (over a small covering index) and sorted.
//              Named columns with gaps in the ids are read whole instead, as below.
//              bench_db_layer TwoFieldWalk; tst_Database wholeTableWalkMeetsEveryRow,
//              longWalkSeesChangesMadeDuringIt ("table order", "named columns").
//  Ids         The ids cost little on their own: an order (SQLite sorts the ids alone, or
//              walks an index that gives them), or a condition that a covering index answers
//              (sorted where SQLite walks the table in the order of its rows for the result,
//              else in the index's order, which is then the result's too). The rows are then
//              read once, by id. Every column on a condition without an index is read so
//              too: the walk for the ids reads little of each row, and keeping every column
//              of the rows while they fit (OnePass) measured slower (CallSearch, a Like
//              search over every column: 28 ms against 20 ms).
//              bench_db_layer ListQuery, FullWalk, CallSearch; tst_Database
//              longWalkSeesChangesMadeDuringIt ("sorted"), rowFoundAfterNeighboursDeleted,
//              unorderedQueryKeepsItsRowOrder ("range over an index", "value over an index",
//              "condition a covering index answers", "field without an index"),
//              largeSearchWalksTheTableOnce ("condition without an index").
//  OnePass     The ids cannot be had without a walk over the rows themselves (every column
//              with a condition whose ids SQLite finds by another walk than the rows, as an
//              order by a column alias): the rows are read in that one walk while they fit
//              in kWholeResultBudget; past it, the rows read so far stay as the keyset's
//              first block and the same walk gives only the ids of the rest. A result is
//              read once, never read again from its start.
//              tst_Database largeSearchWalksTheTableOnce ("ordered by a column alias").
//  Whole       Every row now, into the store: a result that is not rows of one table that
//              can be read again by id (joins, groups, computed columns), and a query that
//              names its columns (its caller reads what it named, and one walk costs less
//              than the ids and then the rows). A caller that only walks its rows once,
//              as the call list of the main window, reads them with Database::ReadRows
//              and keeps no store at all (bench_listview_callquery CallQuery).
//              bench_db_layer MonthStatistics, DokCrosstab; tst_Database
//              numbersOfAQueryComeInItsOrder, dynasetRowsCanBeChanged.
RecordsetImpl::OpenPlan RecordsetImpl::choosePlan(const TranslatedQuery &q)
{
    const OpenPlan whole{OpenWay::Whole, QString(), false};
    if (!m_base || !q.hasRowid || q.idSql.isEmpty())
        return whole;
    const bool everyColumn = SelectsEveryColumn(q);
    if (!everyColumn && !NamesPlainColumns(q))
        return whole;
    const bool ordered = q.idSql != q.sql;
    const bool wholeTable = !ordered && q.idOnlySql == "SELECT _rowid_ " + q.fromClause;
    if ((!everyColumn && !wholeTable) || !keysetColumns(q))
        return whole;
    if (ordered)
        return {OpenWay::Ids, q.idSql, false};
    const QStringList rowsPlan = conn->queryPlan(q.sql);
    const bool rowOrder = ScansTableInRowOrder(rowsPlan);
    if (wholeTable && rowOrder)
        return {OpenWay::TableRange, everyColumn ? q.idOnlySql : QString(), true};
    if (!everyColumn)
        return whole;
    const QStringList idsPlan = conn->queryPlan(q.idOnlySql);
    if (!idsPlan.isEmpty() && (rowOrder || WalksAlike(rowsPlan, idsPlan)))
        return {OpenWay::Ids, q.idOnlySql, rowOrder};
    return {OpenWay::OnePass, QString(), false};
}

// False when the ids cannot be had on their own (no query for them, or SQLite refuses it).
bool RecordsetImpl::readIdsOf(const QString &idSql, bool sortIds)
{
    if (idSql.isEmpty())
        return false;
    std::optional<Stmt> ids;
    try {
        ids.emplace(conn->prepare(idSql));
    } catch (const MurvexError &) {
        return false;
    }
    readIds(*ids);
    if (sortIds && !std::is_sorted(m_ids.begin(), m_ids.end()))
        std::sort(m_ids.begin(), m_ids.end());
    return true;
}

// Reads the rows of the statement in one walk into the store; with a budget, only while they
// fit in it: past it, the rows read so far become the keyset's first block and the walk goes
// on for the ids of the rest, whose rows are read by id when they are reached.
void RecordsetImpl::readRows(sqlite3_stmt *stmt, size_t budget, const QString &context)
{
    const Connection::ChangeMark mark = conn->changeMark();
    m_store.reset(sqlite3_column_count(stmt));
    bool spilled = false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        m_store.append(stmt);
        if (budget > 0 && m_store.usedBytes() > budget) {
            spilled = true;
            break;
        }
    }
    if (spilled) {
        m_ids.clear();
        for (long r = 0; r < m_store.rows(); ++r)
            m_ids.push_back(m_store.integer(r, m_rowidColumn));
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            m_ids.push_back(sqlite3_column_int64(stmt, m_rowidColumn));
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        m_store.reset(0);
        conn->raise(rc, context);
    }
    m_loaded = true;
    if (!spilled) {
        m_deleted.assign(size_t(m_store.rows()), 0);
        m_pos = nextLive(0);
        return;
    }
    startKeyset();
    keepAsFirstBlock(mark);
    m_pos = 0;
}

void RecordsetImpl::loadTableRows()
{
    QString sql = "SELECT rowid FROM " + QuoteId(m_baseName) + " ORDER BY ";
    for (const QString &c : std::as_const(indexColumns))
        sql += QuoteId(c) + ", ";
    sql += "rowid";
    Stmt ids = conn->prepare(sql);
    readIds(ids);
    m_loaded = true;
}

void RecordsetImpl::ensureLoaded()
{
    if (m_loaded && !m_partial)
        return;
    qint64 keepRowid = -1;
    const bool keep = m_partial;
    if (m_partial && m_pos >= 0 && m_pos < m_store.rows())
        keepRowid = m_store.integer(m_pos, m_rowidColumn);
    loadTableRows();
    m_partial = false;
    if (keep) {
        m_pos = keepRowid >= 0 ? rowOfRowid(keepRowid) : rowCount();
        if (m_pos < 0) m_pos = rowCount();
    } else {
        m_pos = nextLive(0);
    }
}

// ---- reading ----

void RecordsetImpl::checkCurrent()
{
    if (isTable && !m_loaded)
        ensureLoaded();
    if (!m_loaded || m_pos < 0 || m_pos >= (m_partial ? m_store.rows() : rowCount()))
        DbError::Raise(DbError::NoCurrentRecord);
    if (!m_partial && isDeleted(m_pos))
        DbError::Raise(DbError::RecordDeleted);
}

qint64 RecordsetImpl::currentRowid()
{
    checkCurrent();
    return m_partial ? m_store.integer(m_pos, m_rowidColumn) : rowidAt(m_pos);
}

int RecordsetImpl::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    DbError::Raise(DbError::ItemNotFound);
}

int RecordsetImpl::columnIndex(const char *name) const
{
    // A walk reads the same few fields by name on every row: those found last are tried first.
    for (const int recent : m_recentColumns)
        if (recent >= 0 && size_t(recent) < columns.size()
            && EqualsLower(columns[size_t(recent)].lowerLatin1, name))
            return recent;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (EqualsLower(columns[i].lowerLatin1, name)) {
            m_recentColumns[m_nextRecent] = int(i);
            m_nextRecent = (m_nextRecent + 1) % m_recentColumns.size();
            return int(i);
        }
    }
    return columnIndex(QString::fromUtf8(name));
}

DbValue RecordsetImpl::value(int column)
{
    if (editMode != 0) {
        if (m_edit[size_t(column)])
            return *m_edit[size_t(column)];
        if (editMode == 2) {
            if (m_base && columns[size_t(column)].baseColumn >= 0
                && columns[size_t(column)].baseColumn == m_base->counterColumn)
                return DbValue(m_newCounter);
            return {};
        }
    }
    checkCurrent();
    const ColKind kind = columns[size_t(column)].kind;
    if (m_keyset && !m_partial) {
        const long row = blockRow(m_pos, column);
        return m_block.rows.value(row, m_block.storeColumnOf[size_t(column)], kind);
    }
    return m_store.value(m_pos, m_firstColumn + column, kind);
}

void RecordsetImpl::setValue(int column, const DbValue &value)
{
    if (editMode == 0)
        DbError::Raise(DbError::UpdateWithoutEdit);
    const int base = columns[size_t(column)].baseColumn;
    if (!m_base || base < 0 || base == m_base->counterColumn)
        DbError::Raise(DbError::FieldNotUpdatable);
    m_edit[size_t(column)] = value;
}

// ---- table recordsets: index and seek ----

void RecordsetImpl::setIndex(const QString &name)
{
    if (!isTable)
        DbError::Raise(DbError::NotSupported);
    const QStringList cols = conn->indexColumns(m_baseName, name);
    if (cols.isEmpty())
        DbError::Raise(DbError::NotAnIndex, name);
    indexName = name;
    indexColumns = cols;
    if (m_loaded && !m_partial) {
        // The order changes: read the ids again in the new order.
        m_loaded = false;
        ensureLoaded();
    }
}

void RecordsetImpl::seek(const QString &comparison, const DbValue &key)
{
    if (!isTable)
        DbError::Raise(DbError::NotSupported);
    if (indexColumns.isEmpty())
        DbError::Raise(DbError::NoCurrentIndex);
    if (editMode != 0)
        cancelUpdate();
    const QString op = comparison.trimmed();
    static const QStringList ops = {"=", "<", "<=", ">=", ">"};
    if (!ops.contains(op))
        DbError::Raise(DbError::InvalidArgument);
    const QString column = QuoteId(indexColumns.first());
    QString order = column;
    for (int i = 1; i < indexColumns.size(); ++i)
        order += ", " + QuoteId(indexColumns[i]);
    const bool descending = op.startsWith('<');
    order = descending ? order.replace(",", " DESC,") + " DESC, rowid DESC" : order + ", rowid";
    Stmt stmt = conn->prepare("SELECT rowid, * FROM " + QuoteId(m_baseName) + " WHERE " + column
                              + " " + op + " ?1 ORDER BY " + order + " LIMIT 1");
    const int keyColumn = m_base->findColumn(indexColumns.first());
    conn->bind(stmt, 1, key, m_base->columns[size_t(keyColumn)].kind);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        conn->raise(rc);
    noMatch = rc == SQLITE_DONE;
    if (m_loaded && !m_partial) {
        if (noMatch) {
            m_pos = rowCount();
            return;
        }
        const qint64 rowid = sqlite3_column_int64(stmt, 0);
        m_pos = rowOfRowid(rowid);
        if (m_pos < 0) {
            // Added by another open of the file since the ids were read.
            appendId(rowid);
            m_pos = rowCount() - 1;
        }
        return;
    }
    m_store.reset(int(columns.size()) + 1);
    if (!noMatch)
        m_store.append(stmt);
    m_loaded = true;
    m_partial = true;
    m_pos = noMatch ? 1 : 0;   // no match: no current row
}

// ---- changing rows ----

void RecordsetImpl::requireUpdatable() const
{
    if (!m_base || m_rowidColumn < 0)
        DbError::Raise(DbError::ReadOnlyObject);
    conn->checkWritable();
}

qint64 RecordsetImpl::nextCounter()
{
    Stmt stmt = conn->prepare(
        "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
        "coalesce((SELECT max(rowid) FROM " + QuoteId(m_baseName) + "), 0)) + 1");
    const QByteArray name = m_baseName.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW)
        conn->raise(rc);
    return sqlite3_column_int64(stmt, 0);
}

void RecordsetImpl::addNew()
{
    requireUpdatable();
    if (editMode != 0)
        cancelUpdate();
    m_edit.assign(columns.size(), std::nullopt);
    m_newCounter = m_base->counterColumn >= 0 ? nextCounter() : 0;
    editMode = 2;
}

void RecordsetImpl::edit()
{
    requireUpdatable();
    if (editMode != 0)
        cancelUpdate();
    m_editRowid = currentRowid();
    m_edit.assign(columns.size(), std::nullopt);
    editMode = 1;
}

void RecordsetImpl::cancelUpdate()
{
    editMode = 0;
    m_edit.clear();
}

void RecordsetImpl::refreshRow(sqlite3_stmt *tableRow, long row)
{
    const qint64 rowid = sqlite3_column_int64(tableRow, 0);
    const auto baseValue = [&](int base) {
        return Connection::read(tableRow, base + 1, m_base->columns[size_t(base)].kind);
    };
    if (row >= 0 && m_partial) {
        // The row found by Seek: the store holds it as the table gives it.
        m_store.replace(row, tableRow);
        return;
    }
    if (m_keyset) {
        if (row < 0) {
            appendId(rowid);
            return;
        }
        // Only a row of the block held now has values to renew; the others are read when
        // they are reached. Computed columns keep what they showed.
        if (!blockHolds(row) || blockSlot(row) < 0)
            return;
        const long at = blockSlot(row);
        std::vector<DbValue> values(size_t(m_block.rows.columns()));
        for (size_t c = 0; c < columns.size(); ++c) {
            const int column = m_block.storeColumnOf[c];
            if (column < 0)
                continue;
            values[size_t(column)] = columns[c].baseColumn >= 0
                                         ? baseValue(columns[c].baseColumn)
                                         : m_block.rows.value(at, column, columns[c].kind);
        }
        m_block.rows.replace(at, values);
        return;
    }
    std::vector<DbValue> values(size_t(m_store.columns()));
    values[size_t(m_rowidColumn)] = DbValue(rowid);
    for (size_t c = 0; c < columns.size(); ++c) {
        const int base = columns[c].baseColumn;
        if (base >= 0)
            values[size_t(m_firstColumn) + c] = baseValue(base);
        else if (row >= 0)
            values[size_t(m_firstColumn) + c] =
                m_store.value(row, m_firstColumn + int(c), columns[c].kind);
    }
    if (row >= 0)
        m_store.replace(row, values);
    else
        appendRow(values, rowid);
}

// Reads a row anew from the file into the recordset (row -1: append it).
void RecordsetImpl::rereadRow(qint64 rowid, long row)
{
    Stmt stmt = conn->prepare("SELECT _rowid_, * FROM " + QuoteId(m_baseName)
                              + " WHERE _rowid_ = ?1");
    sqlite3_bind_int64(stmt, 1, rowid);
    if (stmt.step())
        refreshRow(stmt, row);
}

void RecordsetImpl::update()
{
    if (editMode == 0)
        DbError::Raise(DbError::UpdateWithoutEdit);
    conn->checkWritable();
    std::vector<int> set;
    for (size_t c = 0; c < columns.size(); ++c)
        if (m_edit[c])
            set.push_back(int(c));
    // The statement gives the row back as it was stored (RETURNING), so the recordset shows
    // what the file holds without reading it again.
    const QString returning = " RETURNING _rowid_, *";
    if (editMode == 2) {
        QString names;
        QString params;
        int n = 0;
        if (m_base->counterColumn >= 0) {
            names = QuoteId(m_base->columns[size_t(m_base->counterColumn)].name);
            params = "?1";
            n = 1;
        }
        for (int c : set) {
            if (n > 0) { names += ", "; params += ", "; }
            names += QuoteId(m_base->columns[size_t(columns[size_t(c)].baseColumn)].name);
            params += "?" + QString::number(++n);
        }
        const QString sql = (n == 0 ? "INSERT INTO " + QuoteId(m_baseName) + " DEFAULT VALUES"
                                    : "INSERT INTO " + QuoteId(m_baseName) + " (" + names
                                          + ") VALUES (" + params + ")")
                            + returning;
        Stmt stmt = conn->prepare(sql);
        int p = 0;
        if (m_base->counterColumn >= 0)
            sqlite3_bind_int64(stmt, ++p, m_newCounter);
        for (int c : set) {
            const ColumnInfo &col = m_base->columns[size_t(columns[size_t(c)].baseColumn)];
            conn->bind(stmt, ++p, *m_edit[size_t(c)], col.kind, col.name);
        }
        stmt.step();
        const qint64 rowid = sqlite3_column_int64(stmt, 0);
        cancelUpdate();
        if (m_loaded && !m_partial) {
            refreshRow(stmt, -1);
            m_lastModified = isTable ? rowid : rowCount() - 1;
        } else {
            m_lastModified = isTable ? rowid : -1;
        }
        while (stmt.step()) {
        }
        return;
    }
    const long row = m_partial ? 0 : rowOfRowid(m_editRowid);
    if (set.empty()) {
        cancelUpdate();
        if (row >= 0)
            rereadRow(m_editRowid, row);
    } else {
        QString sql = "UPDATE " + QuoteId(m_baseName) + " SET ";
        int n = 0;
        for (int c : set) {
            if (n > 0) sql += ", ";
            sql += QuoteId(m_base->columns[size_t(columns[size_t(c)].baseColumn)].name) + " = ?"
                   + QString::number(++n);
        }
        sql += " WHERE _rowid_ = ?" + QString::number(n + 1) + returning;
        Stmt stmt = conn->prepare(sql);
        int p = 0;
        for (int c : set) {
            const ColumnInfo &col = m_base->columns[size_t(columns[size_t(c)].baseColumn)];
            conn->bind(stmt, ++p, *m_edit[size_t(c)], col.kind, col.name);
        }
        sqlite3_bind_int64(stmt, ++p, m_editRowid);
        if (!stmt.step()) {
            cancelUpdate();
            DbError::Raise(DbError::RecordDeleted);
        }
        cancelUpdate();
        if (row >= 0)
            refreshRow(stmt, row);
        while (stmt.step()) {
        }
    }
    m_lastModified = isTable ? m_editRowid : row;
}

void RecordsetImpl::remove()
{
    requireUpdatable();
    if (editMode != 0)
        cancelUpdate();
    const qint64 rowid = currentRowid();
    Stmt stmt = conn->prepare("DELETE FROM " + QuoteId(m_baseName) + " WHERE rowid = ?1");
    sqlite3_bind_int64(stmt, 1, rowid);
    if (conn->run(stmt) == 0)
        DbError::Raise(DbError::RecordDeleted);
    if (m_partial) {
        m_store.reset(m_store.columns());
        m_pos = 1;
        return;
    }
    markDeleted(m_pos);
}

// ---- moving ----

void RecordsetImpl::moveFirst()
{
    if (isTable) ensureLoaded();
    cancelUpdate();
    const long r = nextLive(0);
    if (r >= rowCount())
        DbError::Raise(DbError::NoCurrentRecord);
    m_pos = r;
}

void RecordsetImpl::moveNext()
{
    if (isTable) ensureLoaded();
    cancelUpdate();
    if (m_pos >= rowCount())
        DbError::Raise(DbError::NoCurrentRecord);
    m_pos = nextLive(m_pos + 1);
}

void RecordsetImpl::movePrevious()
{
    if (isTable) ensureLoaded();
    cancelUpdate();
    if (m_pos < 0)
        DbError::Raise(DbError::NoCurrentRecord);
    m_pos = previousLive(m_pos - 1);
}

void RecordsetImpl::moveLast()
{
    if (isTable) ensureLoaded();
    cancelUpdate();
    const long r = previousLive(rowCount() - 1);
    if (r < 0)
        DbError::Raise(DbError::NoCurrentRecord);
    m_pos = r;
}

bool RecordsetImpl::eof()
{
    if (isTable) ensureLoaded();
    return m_pos >= rowCount() || recordCount() == 0;
}

bool RecordsetImpl::bof()
{
    if (isTable) ensureLoaded();
    return m_pos < 0 || recordCount() == 0;
}

long RecordsetImpl::recordCount()
{
    if (isTable) ensureLoaded();
    return rowCount() - m_deletedCount;
}

qint64 RecordsetImpl::bookmark()
{
    checkCurrent();
    return isTable ? currentRowid() : m_pos;
}

void RecordsetImpl::setBookmark(qint64 bookmark)
{
    cancelUpdate();
    if (isTable) {
        ensureLoaded();
        const long r = rowOfRowid(bookmark);
        if (r < 0)
            DbError::Raise(DbError::RecordDeleted);
        m_pos = r;
        return;
    }
    if (bookmark < 0 || bookmark >= rowCount())
        DbError::Raise(DbError::InvalidArgument);
    m_pos = long(bookmark);
}

qint64 RecordsetImpl::lastModified() const
{
    if (m_lastModified < 0)
        DbError::Raise(DbError::NoCurrentRecord);
    return m_lastModified;
}
}

using dbdetail::RecordsetImpl;

// ---- Field ----

QString Field::Name() const { return m_rs->columns[size_t(m_column)].name; }
DbValue Field::Value() const { return m_rs->value(m_column); }
void Field::SetValue(const DbValue &value) { m_rs->setValue(m_column, value); }

// ---- Recordset ----

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : m_impl(std::move(impl)) {}

RecordsetImpl &Recordset::impl() const
{
    if (!m_impl)
        DbError::Raise(DbError::ObjectClosed);
    return *m_impl;
}

bool Recordset::IsOpen() const { return m_impl != nullptr; }
void Recordset::Close() { m_impl.reset(); }
void Recordset::SetIndex(const QString &indexName) { impl().setIndex(indexName); }
QString Recordset::Index() const { return impl().indexName; }
void Recordset::Seek(const QString &comparison, const DbValue &key) { impl().seek(comparison, key); }
bool Recordset::NoMatch() const { return impl().noMatch; }
void Recordset::AddNew() { impl().addNew(); }
void Recordset::Edit() { impl().edit(); }
void Recordset::Update() { impl().update(); }
void Recordset::CancelUpdate() { impl().cancelUpdate(); }
void Recordset::Delete() { impl().remove(); }
int Recordset::EditMode() const { return impl().editMode; }
DbBookmark Recordset::LastModified() const { return impl().lastModified(); }
void Recordset::MoveFirst() { impl().moveFirst(); }
void Recordset::MoveNext() { impl().moveNext(); }
void Recordset::MovePrevious() { impl().movePrevious(); }
void Recordset::MoveLast() { impl().moveLast(); }
bool Recordset::Eof() const { return impl().eof(); }
bool Recordset::Bof() const { return impl().bof(); }
long Recordset::RecordCount() const { return impl().recordCount(); }
DbBookmark Recordset::Bookmark() const { return impl().bookmark(); }
void Recordset::SetBookmark(DbBookmark bookmark) { impl().setBookmark(bookmark); }

Field Recordset::Fields(const QString &name) const
{
    RecordsetImpl &rs = impl();
    return Field(&rs, rs.columnIndex(name));
}

Field Recordset::Fields(const char *name) const
{
    RecordsetImpl &rs = impl();
    return Field(&rs, rs.columnIndex(name));
}

Field Recordset::Fields(int index) const
{
    RecordsetImpl &rs = impl();
    if (index < 0 || index >= int(rs.columns.size()))
        DbError::Raise(DbError::ItemNotFound);
    return Field(&rs, index);
}

int Recordset::FieldCount() const { return int(impl().columns.size()); }

QString Recordset::FieldName(int index) const { return Fields(index).Name(); }

QStringList Recordset::FieldNames() const
{
    QStringList names;
    for (const auto &c : impl().columns)
        names << c.name;
    return names;
}

bool Recordset::HasField(const QString &name) const
{
    for (const auto &c : impl().columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
