#pragma once
#include "platform/core/LargePages.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <functional>
#include <memory>

namespace dbdetail { class Connection; }
struct sqlite3_stmt;

// One row of a query as Database::ReadRows hands it to its reader; valid during that call
// only. Texts come as the engine stores them (UTF-8; dates "yyyy-mm-dd", times "hh:mm:ss").
class DbRowView {
public:
    // `kinds`: per result column, its dbdetail::ColKind.
    DbRowView(sqlite3_stmt *stmt, const quint8 *kinds) : m_stmt(stmt), m_kinds(kinds) {}
    int ColumnCount() const;
    // The position of the column of that name (without regard to case), or -1.
    int ColumnOf(const char *name) const;
    // The same, failing as a recordset's unknown field does where there is none.
    int RequiredColumn(const char *name) const;
    bool IsNull(int column) const;
    // The whole number of the column; Null counts as 0.
    qint64 Integer(int column) const;
    // True when the column holds a text (not Null, no number).
    bool IsText(int column) const;
    // The stored text of the column; Null gives an empty text.
    QUtf8StringView Text(int column) const;
    // The same text in `buffer`, whose room serves the next row again.
    void TextInto(int column, QString &buffer) const;
    // The column as a recordset's field gives it (dates and times as such).
    DbValue Value(int column) const;

private:
    sqlite3_stmt *m_stmt;
    const quint8 *m_kinds;
};

// An open logbook database file. Open it with OpenDatabase (DbEngine.h); it closes when the
// object goes away. Recordsets opened on it keep the file open until they are closed too.
class Database {
public:
    Database();
    ~Database();
    Database(Database &&) noexcept;
    Database &operator=(Database &&) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool IsOpen() const;
    QString Name() const;          // the path it was opened with
    bool ReadOnly() const;
    void Close();                  // never throws

    // source: a table name (type 1 or 2) or SQL text in the engine's dialect (type 2).
    Recordset OpenRecordset(const QString &source, int type = dbOpenDynaset);

    // The whole numbers of the first column of every row a query gives (SQL text in the
    // engine's dialect), in its order; Null counts as 0. For long lists of keys: no recordset
    // and no store of rows is made for them.
    LargeVector<qint64> ReadNumbers(const QString &sql);

    // Runs a query (SQL text in the engine's dialect) and hands every row to `read` as it is
    // read, in the query's order. No recordset and no store of rows is made: for readers that
    // turn each row into their own form at once (the list of a whole logbook). The query is
    // finished when the call returns, also when `read` throws; an engine error is thrown.
    void ReadRows(const QString &sql, const std::function<void(const DbRowView &)> &read);

    // Runs an action query (SQL text in the engine's dialect); returns the rows affected.
    long Execute(const QString &sql);

    // Makes a function of one value, written in C++, callable by name in this file's SQL
    // (queries, action queries), so that a rule of the program can run as one set-based
    // statement. It must be deterministic: the same value always gives the same result.
    // Null comes in as Null; an error it throws fails the statement that called it.
    // Registering a name again replaces the function.
    using ScalarFunction = std::function<DbValue(const DbValue &)>;
    void RegisterFunction(const QString &name, ScalarFunction function);

    // Explicit transaction (only where a caller needs all-or-nothing, e.g. a schema step).
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // Table definitions.
    QStringList TableNames() const;
    bool HasTable(const QString &table) const;
    QList<FieldDef> Fields(const QString &table) const;        // 3265 unknown table
    FieldDef TableField(const QString &table, const QString &field) const;   // 3265
    QList<IndexDef> Indexes(const QString &table) const;       // 3265 unknown table
    static FieldDef CreateField(const QString &name, int type, int size = 0);
    static IndexDef CreateIndex(const QString &name);
    // 3376 unknown table, 3191 the field exists already.
    void AppendField(const QString &table, const FieldDef &field);
    // Sets Required / AllowZeroLength of an existing field (3265 unknown field).
    void SetFieldProperties(const QString &table, const QString &field, bool required,
                            bool allowZeroLength);
    // 3376 unknown table, 3284 the index exists already.
    void AppendIndex(const QString &table, const IndexDef &index);
    // 3265 when the index is not there.
    void DeleteIndex(const QString &table, const QString &indexName);

    // Saved queries (views).
    QStringList QueryDefNames() const;
    void DeleteQueryDef(const QString &name);

    // For the layer's own parts and benchmarks: the SQLite handle.
    struct sqlite3 *Handle() const;

private:
    friend Database OpenDatabase(const QString &, bool, bool);
    friend class dbdetail::Connection;
    std::shared_ptr<dbdetail::Connection> m_conn;
};
