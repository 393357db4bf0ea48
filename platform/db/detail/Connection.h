#pragma once
#include "platform/db/DbValue.h"
#include "platform/db/detail/JetSql.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/db/TableDef.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dbdetail {

// How the layer reads and writes a column, from its declared type.
enum class ColKind : quint8 { Plain, Text, Int, Double, Bool, Date, Time, DateTime };
ColKind KindOfDeclType(const char *declType);

struct ColumnInfo {
    QString name;
    QString declType;
    ColKind kind = ColKind::Plain;
    bool counter = false;     // INTEGER PRIMARY KEY AUTOINCREMENT
    bool notNull = false;
    bool nocase = false;      // declared COLLATE NOCASE
};

struct TableInfo {
    QString name;             // as stored in the schema
    std::vector<ColumnInfo> columns;
    int counterColumn = -1;
    int findColumn(const QString &name) const;
};

// A statement of the connection's cache with the mark that a caller holds it.
struct CachedStatement {
    Statement statement;
    bool lent = false;
};

// A statement of the connection's cache, lent to one caller at a time and reset and unbound
// when given back. It stays valid while it is held, also when the cache drops it meanwhile
// (a schema change, a full cache): the cache shares it with the holder.
class Stmt {
public:
    explicit Stmt(std::shared_ptr<CachedStatement> entry);
    ~Stmt();
    Stmt(Stmt &&other) noexcept = default;
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    Stmt &operator=(Stmt &&) = delete;
    sqlite3_stmt *get() const { return m_entry->statement.get(); }
    operator sqlite3_stmt *() const { return get(); }
    // One step: true for a row, false at the end; raises the engine error.
    bool step() { return m_entry->statement.step(); }

private:
    std::shared_ptr<CachedStatement> m_entry;
};

// One open SQLite connection with its statement and schema caches.
class Connection {
public:
    Connection(SqliteHandle db, QString path, bool readOnly);
    ~Connection();

    sqlite3 *db() const { return m_db.get(); }
    const QString &path() const { return m_path; }
    bool readOnly() const { return m_readOnly; }

    // A cached prepared statement (SQLite SQL text). A statement that a caller still holds
    // is never handed out twice: the second caller gets one of its own.
    Stmt prepare(const QString &sql);
    // Steps a statement to its end; returns the number of changed rows.
    long run(sqlite3_stmt *stmt, const QString &context = QString());
    // Runs SQL text without results (may hold several statements).
    void exec(const QString &sql);

    // The table's description, shared with every recordset that uses it; nullptr for a
    // missing table. Descriptions are kept for the file, for every connection to it, as long
    // as its schema cookie stays the same: a change of the schema, also through another
    // connection, makes new descriptions; the old ones stay valid for those that hold them.
    std::shared_ptr<const TableInfo> findTable(const QString &table);
    // The columns of a named index of a table in their order; empty when there is no such
    // index. Kept like the descriptions.
    QStringList indexColumns(const QString &table, const QString &index);
    void schemaChanged();                               // drops the caches
    // Whether the column (of the named table, or of the first of `tables` that has it) is a
    // text column with the NOCASE collation.
    bool isCaseBlindColumn(const QStringList &tables, const QString &qualifier,
                           const QString &column);
    // SQLite's schema cookie of the file as this connection sees it now.
    int schemaCookie();
    // The dialect's SQL text turned into SQLite SQL, with what the translator needs to know
    // about this file's tables.
    TranslatedQuery translate(const QString &jetSql, bool addRowid);

    // The steps of SQLite's plan for a query (EXPLAIN QUERY PLAN); empty when it cannot be
    // planned.
    QStringList queryPlan(const QString &sql);

    // Maps the connection's last error (or the given result code) to an engine error.
    [[noreturn]] void raise(int rc, const QString &context = QString()) const;

    void checkWritable() const;   // 3027 when opened read-only; 3801 (transactionEnded)
    // Whether SQLite ended the open transaction on its own after an error (a full disk, a
    // failed write), so that a further write would run outside of it.
    bool transactionEnded() const;
    // Registers the dialect's functions on first need (table recordsets never need them).
    void ensureFunctions();
    // A page cache that holds much of a table, for reading rows by id in blocks: pages are
    // not read again and again (once per connection).
    void useLargeCache();
    // A mark of the file's contents: it differs from an earlier one once this connection or
    // another open of the file has changed a row since.
    struct ChangeMark {
        qint64 dataVersion = -1;
        qint64 ownChanges = -1;
        bool operator==(const ChangeMark &) const = default;
    };
    ChangeMark changeMark();

    // Binds a value for a column of the given kind, converting the program's text forms.
    void bind(sqlite3_stmt *stmt, int index, const DbValue &value, ColKind kind,
              const QString &columnName = QString()) const;
    // A value as SQLite gives it, typed by the column's kind.
    static DbValue read(sqlite3_stmt *stmt, int column, ColKind kind);

    int transactionDepth = 0;

    // What is known of a file's schema: valid while its cookie is the one read when it was
    // filled (nullptr marks a table that is not there).
    struct SchemaCache {
        int cookie = -1;
        QHash<QString, std::shared_ptr<const TableInfo>> tables;   // key: lower-case name
        QHash<QString, QStringList> indexes;                      // key: lower-case SQL name
    };

private:
    std::shared_ptr<const TableInfo> findTable(const QString &table, int cookie);
    bool isCaseBlindColumn(const QStringList &tables, const QString &qualifier,
                           const QString &column, int cookie);
    std::shared_ptr<const TableInfo> describeTable(const QString &table);
    QStringList describeIndex(const QString &sqlName);
    // Looks a key up in the cache that holds for the file at `cookie`, else makes the value
    // and keeps it.
    template <typename T, typename Make>
    T cached(QHash<QString, T> SchemaCache::*map, const QString &key, int cookie, Make make);
    const QString &fileKey();
    // Bytes 18 to 43 of the file's header as the file holds them; false where they do not
    // tell (no header yet, or a file in WAL mode, whose header lags behind).
    bool readHeader(unsigned char (&header)[26]);

    SqliteHandle m_db;   // first: closed after the statements below are finalized
    QString m_path;
    bool m_readOnly;
    bool m_functions = false;
    bool m_largeCache = false;
    QHash<QString, std::shared_ptr<CachedStatement>> m_cache;
    // Inside a transaction the connection sees its own changes of the schema before others
    // do, and may roll them back: what it learns then is kept here, not for the file.
    SchemaCache m_ownSchema;
    QString m_fileKey;
    int m_verifiedCookie = -1;   // the cookie the schema in memory was last compared with
};

// Quotes an identifier for SQLite.
QString QuoteId(const QString &name);
// The SQLite name of a named index of a table.
QString IndexSqlName(const QString &table, const QString &index);

}
