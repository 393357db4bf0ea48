#pragma once
#include "platform/db/DbValue.h"
#include "platform/db/detail/Connection.h"
#include "platform/db/detail/JetSql.h"
#include "platform/db/detail/RowStore.h"

#include <QByteArray>
#include <memory>
#include <optional>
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
    void rereadRow(qint64 rowid, long row);
    void loadCrosstab(const TranslatedQuery &q);
    void takeColumns(sqlite3_stmt *stmt, int first);
    void readIds(const QString &sql, const QString &context);
    long nextLive(long from);
    long previousLive(long from);

    // Rows are addressed by their position r in the recordset. A keyset recordset holds the
    // row ids in order and reads a row when it is first reached; the others hold every row.
    long rowCount() const { return m_keyset ? long(m_ids.size()) : m_store.rows(); }
    bool isDeleted(long r);
    long storeRow(long r);            // the row's place in m_store (reads it if needed)
    qint64 rowidAt(long r);
    void markDeleted(long r);
    long appendRow(const std::vector<DbValue> &values, qint64 rowid);

    std::shared_ptr<const TableInfo> m_base;   // the one table the rows come from, if any
    QString m_baseName;
    int m_rowidColumn = -1;               // store column holding the rowid
    int m_firstColumn = 0;                // store column of result column 0
    RowStore m_store;
    bool m_loaded = false;
    bool m_partial = false;               // the store holds only a row found by Seek
    bool m_keyset = false;
    std::vector<qint64> m_ids;
    std::vector<long> m_slot;             // keyset: store row, -1 not read yet
    QString m_fetchSql;
    QString m_batchSql;
    std::vector<char> m_deleted;          // per position: deleted (here or by another open)
    long m_deletedCount = 0;
    long m_pos = 0;                       // -1 before the first row, rowCount() after the last
    std::vector<std::optional<DbValue>> m_edit;
    qint64 m_newCounter = 0;
    qint64 m_editRowid = 0;
    qint64 m_lastModified = -1;
};

}
