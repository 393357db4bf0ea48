#pragma once
#include "platform/core/LargePages.h"
#include "platform/db/DbValue.h"
#include "platform/db/detail/Connection.h"
#include "platform/db/detail/JetSql.h"
#include "platform/db/detail/RowStore.h"

#include <QByteArray>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dbdetail {

// A field name in lower case, for lookups by name without regard to case.
inline QByteArray LowerLatin1(const QString &name)
{
    return name.toLower().toLatin1();
}

struct ResultColumn {
    QString name;
    QByteArray lowerLatin1;   // for fast lookups by name
    ColKind kind = ColKind::Plain;
    int baseColumn = -1;      // column of the base table it shows, -1 when computed
};

class RecordsetImpl {
public:
    RecordsetImpl(std::shared_ptr<Connection> conn, const QString &source, int type);

    // Opening.
    void openTable(const QString &table);
    void openQuery(const QString &jetSql);

    int columnIndex(const QString &name) const;    // 3265 when unknown
    int columnIndex(const char *name) const;
    DbValue value(int column);
    void setValue(int column, const DbValue &value);

    void setIndex(const QString &name);
    void seek(const QString &comparison, const DbValue &key);
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void remove();

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    bool eof();
    bool bof();
    long recordCount();
    qint64 bookmark();
    void setBookmark(qint64 bookmark);
    qint64 lastModified() const;

    std::shared_ptr<Connection> conn;
    bool isTable = false;
    QString indexName;
    QStringList indexColumns;
    bool noMatch = false;
    int editMode = 0;   // 0 none, 1 edit, 2 add
    std::vector<ResultColumn> columns;

private:
    void ensureLoaded();
    void loadTableRows();
    void checkCurrent();
    long rowOfRowid(qint64 rowid);
    qint64 currentRowid();
    void requireUpdatable() const;
    qint64 nextCounter();
    // Puts a changed row (`row`, -1 for an added one) anew into the recordset from a statement
    // that stands on it and gives the rowid and every column of the base table.
    void refreshRow(sqlite3_stmt *tableRow, long row);
    void rereadRow(qint64 rowid, long row);
    void loadCrosstab(const TranslatedQuery &q);
    void takeColumns(sqlite3_stmt *stmt, int first);
    bool keysetColumns(const TranslatedQuery &q);
    // How a dynaset reads its result when it opens (see choosePlan).
    enum class OpenWay { TableRange, Ids, OnePass, Whole };
    struct OpenPlan {
        OpenWay way;
        QString idSql;          // TableRange, Ids: the query for the ids alone
        bool sortIds = false;   // TableRange, Ids: the ids sorted into the table's order
    };
    OpenPlan choosePlan(const TranslatedQuery &q);
    // The rows a walk keeps in memory at most when it reads a result in one pass (the ids of
    // the rest are kept, their rows read by id when they are reached).
    static constexpr size_t kWholeResultBudget = size_t(16) << 20;
    void readRows(sqlite3_stmt *stmt, size_t budget, const QString &context);
    bool readIdsOf(const QString &idSql, bool sortIds);
    void readIds(Stmt &ids);
    // Makes the rows the store holds (positions 0 on, the row id in its first column) the
    // keyset's block, read when the file had the given mark.
    void keepAsFirstBlock(const Connection::ChangeMark &mark);
    bool readContiguousIds();
    void startKeyset();
    long nextLive(long from);
    long previousLive(long from);

    // Rows are addressed by their position r in the recordset. A keyset recordset holds the
    // row ids in order and reads its rows a block at a time (RecordsetKeyset.cpp); the others
    // hold every row in the store.
    long rowCount() const { return m_keyset ? long(m_ids.size()) : m_store.rows(); }
    bool isDeleted(long r);
    qint64 rowidAt(long r);
    void markDeleted(long r);
    long appendRow(const std::vector<DbValue> &values, qint64 rowid);
    void appendId(qint64 rowid);

    // The keyset's block of rows: the positions [first, first + count) with the result
    // columns asked for so far; one block is held at a time. A block is kBlock positions where
    // rows are reached one by one; a walk that goes on past the end of its block reads the
    // next ones in larger windows (see nextWindow). A block answers for the rows as the file
    // was when it was read: every kBlock positions it is checked against the file's change
    // mark, so a change made meanwhile (here or through another open of the file) is seen no
    // later than with blocks of kBlock rows.
    static constexpr long kBlock = 200;
    struct Block {
        long first = -1;                  // -1 while none is held
        std::vector<int> storeColumnOf;   // per result column: its column in `rows`, -1 not read
        RowStore rows;                    // per live row: the columns read
        long count = 0;
        // Per position of the block: its row, -1 deleted; empty where position first + i is
        // row i for every i (a walk in the table's order with no row deleted).
        std::vector<long> slot;
        long checkedEnd = -1;             // positions before it are known to be current
        Connection::ChangeMark mark;      // the file's mark when the rows were read
    };
    bool blockHolds(long r) const
    {
        return m_block.first >= 0 && r >= m_block.first
               && r < m_block.first + m_block.count;
    }
    long blockEnd() const { return m_block.first + m_block.count; }
    long blockSlot(long r) const
    {
        return m_block.slot.empty() ? r - m_block.first : m_block.slot[size_t(r - m_block.first)];
    }
    // Whether the block still answers for position r: false once the file has changed since
    // it was read (the block is then dropped).
    bool blockCurrent(long r);
    // The block's row of position r with `column` read (-1: no column needed); -1 when the
    // row was deleted through another open of the file.
    long blockRow(long r, int column);
    // Reads the block that holds position r: at r, larger, where a walk goes on from the
    // block held; else the kBlock positions around r.
    void readBlockAt(long r);
    long nextWindow(long r) const;
    void fetchBlock(long first, long count, bool everyColumn);
    void dropBlock();

    std::shared_ptr<const TableInfo> m_base;   // the one table the rows come from, if any
    QString m_baseName;
    int m_rowidColumn = -1;               // store column holding the rowid
    int m_firstColumn = 0;                // store column of result column 0
    RowStore m_store;                     // every row; a table recordset's row found by Seek
    bool m_loaded = false;
    bool m_partial = false;               // the store holds only a row found by Seek
    bool m_keyset = false;
    LargeVector<qint64> m_ids;
    std::unordered_map<qint64, long> m_positionOf;   // rowid -> position, made on first need
    bool m_positionsMapped = false;
    Block m_block;
    std::vector<long> m_blockPositions;   // fetchBlock's own, kept for its memory
    std::vector<QString> m_columnSql;     // keyset: per result column, the expression reading it
    QString m_fetchFrom;                  // keyset: " FROM ..." of the rows
    std::vector<char> m_wanted;           // keyset: per result column, read with every block
    LargeVector<char> m_deleted;          // per position: deleted (here or by another open)
    long m_deletedCount = 0;
    long m_pos = 0;                       // -1 before the first row, rowCount() after the last
    std::vector<std::optional<DbValue>> m_edit;
    qint64 m_newCounter = 0;
    qint64 m_editRowid = 0;
    qint64 m_lastModified = -1;
    mutable std::array<int, 4> m_recentColumns{-1, -1, -1, -1};   // found by name lately
    mutable size_t m_nextRecent = 0;
};

}
