#pragma once
#include "platform/db/DbValue.h"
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
};

struct TableInfo {
    QString name;             // as stored in the schema
    std::vector<ColumnInfo> columns;
    int counterColumn = -1;
    int findColumn(const QString &name) const;
};

// A prepared statement of the connection's cache, reset and unbound when released. While
// one is held, the cache keeps every statement (see Connection::prepare).
class Stmt {
public:
    Stmt(sqlite3_stmt *stmt, int &held) : m_stmt(stmt), m_held(held) { ++m_held; }
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    operator sqlite3_stmt *() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt;
    int &m_held;
};

// One open SQLite connection with its statement and schema caches.
class Connection {
public:
    Connection(sqlite3 *db, QString path, bool readOnly);
    ~Connection();

    sqlite3 *db() const { return m_db; }
    const QString &path() const { return m_path; }
    bool readOnly() const { return m_readOnly; }

    // A cached prepared statement (SQLite SQL text).
    Stmt prepare(const QString &sql);
    // Steps a statement to its end; returns the number of changed rows.
    long run(sqlite3_stmt *stmt, const QString &context = QString());
    // Runs SQL text without results (may hold several statements).
    void exec(const QString &sql);

    const TableInfo *findTable(const QString &table);   // nullptr for a missing table
    void schemaChanged();                               // drops the caches

    // Maps the connection's last error (or the given result code) to an engine error.
    [[noreturn]] void raise(int rc, const QString &context = QString()) const;

    void checkWritable() const;   // 3027 when opened read-only
    // Registers the dialect's functions on first need (table recordsets never need them).
    void ensureFunctions();

    // Binds a value for a column of the given kind, converting the program's text forms.
    void bind(sqlite3_stmt *stmt, int index, const DbValue &value, ColKind kind,
              const QString &columnName = QString()) const;
    // A value as SQLite gives it, typed by the column's kind.
    static DbValue read(sqlite3_stmt *stmt, int column, ColKind kind);

    int transactionDepth = 0;

private:
    sqlite3 *m_db;
    QString m_path;
    bool m_readOnly;
    bool m_functions = false;
    QHash<QString, sqlite3_stmt *> m_cache;
    int m_heldStatements = 0;   // Stmt objects alive now
    QHash<QString, std::shared_ptr<TableInfo>> m_tables;   // key: lower-case name
};

// Quotes an identifier for SQLite.
QString QuoteId(const QString &name);
// The SQLite name of a named index of a table.
QString IndexSqlName(const QString &table, const QString &index);

}
