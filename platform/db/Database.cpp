#include "platform/db/Database.h"

#include "platform/db/DbErrors.h"
#include "platform/db/detail/Connection.h"
#include "platform/db/detail/RecordsetImpl.h"
#include "platform/files/TextDecoding.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

using dbdetail::Connection;
using dbdetail::QuoteId;

Database::Database() = default;
Database::~Database() = default;
Database::Database(Database &&) noexcept = default;
Database &Database::operator=(Database &&) noexcept = default;

namespace {
Connection &Conn(const std::shared_ptr<Connection> &conn)
{
    if (!conn)
        DbError::Raise(DbError::ObjectClosed);
    return *conn;
}

DbValue FromSqlite(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return DbValue();
    case SQLITE_INTEGER: return DbValue(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return DbValue(sqlite3_value_double(v));
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return DbValue(QString::fromUtf8(text, sqlite3_value_bytes(v)));
    }
    }
}

void ResultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A value as the file stores it: booleans as -1 / 0, dates and times as their stored text.
void ToSqlite(sqlite3_context *ctx, const DbValue &value)
{
    using T = DbValue::Type;
    switch (value.type()) {
    case T::Null: sqlite3_result_null(ctx); return;
    case T::Bool: sqlite3_result_int(ctx, value.toBool() ? -1 : 0); return;
    case T::Int: sqlite3_result_int64(ctx, value.toLongLong()); return;
    case T::Double: sqlite3_result_double(ctx, value.toDouble()); return;
    case T::Text: ResultText(ctx, value.toString()); return;
    case T::Date:
    case T::Time:
    case T::DateTime: ResultText(ctx, value.storedText()); return;
    }
}

void CallScalar(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto &function = *static_cast<Database::ScalarFunction *>(sqlite3_user_data(ctx));
    try {
        ToSqlite(ctx, function(FromSqlite(argv[0])));
    } catch (const std::exception &error) {
        sqlite3_result_error(ctx, error.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "function failed", -1);
    }
}

void DeleteScalar(void *function)
{
    delete static_cast<Database::ScalarFunction *>(function);
}

QString SqlTypeOf(const FieldDef &field)
{
    switch (field.Type) {
    case dbBoolean: return "BOOLEAN";
    case dbByte:
    case dbInteger:
    case dbLong: return "INTEGER";
    case dbSingle:
    case dbDouble: return "DOUBLE";
    case dbDate: return "DATE";
    case dbMemo: return "MEMO COLLATE NOCASE";
    default: return field.Size > 0 ? QString("VARCHAR(%1) COLLATE NOCASE").arg(field.Size)
                                   : QString("VARCHAR(255) COLLATE NOCASE");
    }
}
}

bool Database::IsOpen() const { return m_conn != nullptr; }
QString Database::Name() const { return Conn(m_conn).path(); }
bool Database::ReadOnly() const { return Conn(m_conn).readOnly(); }
void Database::Close() { m_conn.reset(); }
sqlite3 *Database::Handle() const { return Conn(m_conn).db(); }

Recordset Database::OpenRecordset(const QString &source, int type)
{
    Conn(m_conn);
    return Recordset(std::make_unique<dbdetail::RecordsetImpl>(m_conn, source, type));
}

long Database::Execute(const QString &sql)
{
    Connection &conn = Conn(m_conn);
    conn.checkWritable();
    const dbdetail::TranslatedQuery q = conn.translate(sql, false);
    conn.ensureFunctions();
    dbdetail::Stmt stmt = conn.prepare(q.sql);
    return conn.run(stmt, sql);
}

LargeVector<qint64> Database::ReadNumbers(const QString &sql)
{
    Connection &conn = Conn(m_conn);
    const dbdetail::TranslatedQuery q = conn.translate(sql, false);
    conn.ensureFunctions();
    dbdetail::Stmt stmt = conn.prepare(q.sql);
    LargeVector<qint64> numbers;
    while (stmt.step())
        numbers.push_back(sqlite3_column_int64(stmt, 0));
    return numbers;
}

void Database::ReadRows(const QString &sql, const std::function<void(const DbRowView &)> &read)
{
    Connection &conn = Conn(m_conn);
    const dbdetail::TranslatedQuery q = conn.translate(sql, false);
    conn.ensureFunctions();
    dbdetail::Stmt stmt = conn.prepare(q.sql);
    std::vector<quint8> kinds(size_t(sqlite3_column_count(stmt)));
    for (size_t c = 0; c < kinds.size(); ++c)
        kinds[c] = quint8(dbdetail::KindOfDeclType(sqlite3_column_decltype(stmt, int(c))));
    const DbRowView row(stmt, kinds.data());
    while (stmt.step())
        read(row);
}

int DbRowView::ColumnCount() const { return sqlite3_column_count(m_stmt); }

int DbRowView::ColumnOf(const char *name) const
{
    const int count = sqlite3_column_count(m_stmt);
    for (int c = 0; c < count; ++c)
        if (sqlite3_stricmp(sqlite3_column_name(m_stmt, c), name) == 0)
            return c;
    return -1;
}

int DbRowView::RequiredColumn(const char *name) const
{
    const int found = ColumnOf(name);
    if (found < 0)
        DbError::Raise(DbError::ItemNotFound);
    return found;
}

bool DbRowView::IsNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 DbRowView::Integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

bool DbRowView::IsText(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
}

DbValue DbRowView::Value(int column) const
{
    return Connection::read(m_stmt, column, dbdetail::ColKind(m_kinds[column]));
}

QUtf8StringView DbRowView::Text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return text ? QUtf8StringView(text, sqlite3_column_bytes(m_stmt, column)) : QUtf8StringView();
}

void DbRowView::TextInto(int column, QString &buffer) const
{
    // ASCII (nearly every stored text) byte by byte into the room the buffer has; any other
    // text as Qt decodes it.
    const QUtf8StringView text = Text(column);
    if (!IsAscii(text)) {
        buffer = text.toString();
        return;
    }
    buffer.resize(text.size());
    std::copy(text.begin(), text.end(), reinterpret_cast<char16_t *>(buffer.data()));
}

void Database::RegisterFunction(const QString &name, ScalarFunction function)
{
    Connection &conn = Conn(m_conn);
    auto *held = new ScalarFunction(std::move(function));
    // SQLite owns `held` from here on, also when it refuses the name (it calls DeleteScalar).
    const int rc = sqlite3_create_function_v2(conn.db(), name.toUtf8().constData(), 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC, held,
                                              CallScalar, nullptr, nullptr, DeleteScalar);
    if (rc != SQLITE_OK)
        conn.raise(rc, name);
}

void Database::BeginTrans()
{
    Connection &conn = Conn(m_conn);
    // A nested begin after SQLite ended the outer transaction would open a new one.
    if (conn.transactionEnded())
        DbError::Raise(DbError::TransactionEnded);
    conn.exec(conn.transactionDepth == 0 ? "BEGIN IMMEDIATE"
                                         : "SAVEPOINT sp" + QString::number(conn.transactionDepth));
    ++conn.transactionDepth;
}

void Database::CommitTrans()
{
    Connection &conn = Conn(m_conn);
    if (conn.transactionDepth == 0)
        DbError::Raise(DbError::NoTransaction);
    // Its changes are gone: only Rollback ends a transaction that SQLite ended.
    if (conn.transactionEnded())
        DbError::Raise(DbError::TransactionEnded);
    // A failed commit leaves the level open: a transaction SQLite still holds (the file was
    // busy) or ended (a full disk) is for the caller's Rollback to close.
    const int depth = conn.transactionDepth - 1;
    conn.exec(depth == 0 ? "COMMIT" : "RELEASE sp" + QString::number(depth));
    conn.transactionDepth = depth;
}

void Database::Rollback()
{
    Connection &conn = Conn(m_conn);
    if (conn.transactionDepth == 0)
        DbError::Raise(DbError::NoTransaction);
    const bool ended = conn.transactionEnded();
    --conn.transactionDepth;
    if (ended) {
        // SQLite rolled everything back already; the outer levels stay ended until their
        // own Rollback.
    } else if (conn.transactionDepth == 0) {
        conn.exec("ROLLBACK");
    } else {
        const QString sp = "sp" + QString::number(conn.transactionDepth);
        conn.exec("ROLLBACK TO " + sp + "; RELEASE " + sp);
    }
    conn.schemaChanged();
}

QStringList Database::TableNames() const
{
    Connection &conn = Conn(m_conn);
    dbdetail::Stmt stmt = conn.prepare(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name");
    QStringList names;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    return names;
}

bool Database::HasTable(const QString &table) const
{
    return Conn(m_conn).findTable(table) != nullptr;
}

QList<FieldDef> Database::Fields(const QString &table) const
{
    Connection &conn = Conn(m_conn);
    const auto info = conn.findTable(table);
    if (!info)
        DbError::Raise(DbError::ItemNotFound);
    // Text sizes live in the table's CHECK constraints "len_<field>".
    QHash<QString, int> sizes;
    {
        dbdetail::Stmt stmt = conn.prepare("SELECT sql FROM sqlite_schema WHERE name = ?1");
        const QByteArray name = info->name.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString sql =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            static const QRegularExpression re(
                R"re(len_(\w+)"?\s+CHECK\s*\(\s*length\(\s*"?\w+"?\s*\)\s*<=\s*(\d+)\s*\))re",
                QRegularExpression::CaseInsensitiveOption);
            for (auto it = re.globalMatch(sql); it.hasNext();) {
                const auto m = it.next();
                sizes.insert(m.captured(1).toLower(), m.captured(2).toInt());
            }
        }
    }
    QList<FieldDef> fields;
    for (const auto &col : info->columns) {
        FieldDef f;
        f.Name = col.name;
        f.Counter = col.counter;
        f.Required = col.notNull;
        switch (col.kind) {
        case dbdetail::ColKind::Bool: f.Type = dbBoolean; break;
        case dbdetail::ColKind::Int: f.Type = dbLong; break;
        case dbdetail::ColKind::Double: f.Type = dbDouble; break;
        case dbdetail::ColKind::Date:
        case dbdetail::ColKind::Time:
        case dbdetail::ColKind::DateTime: f.Type = dbDate; break;
        default: f.Type = col.declType.contains("MEMO", Qt::CaseInsensitive) ? dbMemo : dbText;
        }
        f.Size = sizes.value(col.name.toLower(), f.Type == dbText ? 255 : 0);
        fields << f;
    }
    return fields;
}

FieldDef Database::TableField(const QString &table, const QString &field) const
{
    for (const FieldDef &f : Fields(table))
        if (f.Name.compare(field, Qt::CaseInsensitive) == 0)
            return f;
    DbError::Raise(DbError::ItemNotFound);
}

QList<IndexDef> Database::Indexes(const QString &table) const
{
    Connection &conn = Conn(m_conn);
    const auto info = conn.findTable(table);
    if (!info)
        DbError::Raise(DbError::ItemNotFound);
    dbdetail::Stmt stmt = conn.prepare(
        "SELECT il.name, il.\"unique\", ii.name FROM pragma_index_list(?1) AS il, "
        "pragma_index_info(il.name) AS ii ORDER BY il.name, ii.seqno");
    const QByteArray name = info->name.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QList<IndexDef> indexes;
    const QString prefix = info->name + ".";
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString sqlName =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        if (!sqlName.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString indexName = sqlName.mid(prefix.size());
        if (indexes.isEmpty() || indexes.last().Name != indexName) {
            IndexDef def;
            def.Name = indexName;
            def.Unique = sqlite3_column_int(stmt, 1) != 0;
            def.Primary = indexName.compare("PrimaryKey", Qt::CaseInsensitive) == 0;
            indexes << def;
        }
        indexes.last().Fields
            << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
    }
    return indexes;
}

FieldDef Database::CreateField(const QString &name, int type, int size)
{
    FieldDef f;
    f.Name = name;
    f.Type = type;
    f.Size = size;
    return f;
}

IndexDef Database::CreateIndex(const QString &name)
{
    IndexDef i;
    i.Name = name;
    return i;
}

void Database::AppendField(const QString &table, const FieldDef &field)
{
    Connection &conn = Conn(m_conn);
    conn.checkWritable();
    const auto info = conn.findTable(table);
    if (!info)
        DbError::Raise(DbError::TableDoesNotExist, table);
    if (info->findColumn(field.Name) >= 0)
        DbError::Raise(DbError::FieldDefinedTwice, field.Name);
    QString sql = "ALTER TABLE " + QuoteId(info->name) + " ADD COLUMN " + QuoteId(field.Name)
                  + " " + SqlTypeOf(field);
    if (field.Type == dbText && field.Size > 0)
        sql += " CONSTRAINT " + QuoteId("len_" + field.Name) + " CHECK (length("
               + QuoteId(field.Name) + ") <= " + QString::number(field.Size) + ")";
    if (field.Type == dbText && !field.AllowZeroLength)
        sql += " CONSTRAINT " + QuoteId("req_" + field.Name) + " CHECK ("
               + QuoteId(field.Name) + " <> '')";
    conn.exec(sql);
    conn.schemaChanged();
}

void Database::SetFieldProperties(const QString &table, const QString &field, bool required,
                                  bool allowZeroLength)
{
    Connection &conn = Conn(m_conn);
    const FieldDef current = TableField(table, field);
    // The layer's tables allow empty texts and Null wherever the program writes them; a
    // stricter setting cannot be added to an existing column and is not asked for.
    if ((required && !current.Required) || (!allowZeroLength && current.Type == dbText))
        DbError::Raise(DbError::NotSupported);
    Q_UNUSED(conn);
}

void Database::AppendIndex(const QString &table, const IndexDef &index)
{
    Connection &conn = Conn(m_conn);
    conn.checkWritable();
    const auto info = conn.findTable(table);
    if (!info)
        DbError::Raise(DbError::TableDoesNotExist, table);
    for (const IndexDef &existing : Indexes(info->name))
        if (existing.Name.compare(index.Name, Qt::CaseInsensitive) == 0)
            DbError::Raise(DbError::IndexExists);
    if (index.Fields.isEmpty())
        DbError::Raise(DbError::InvalidArgument);
    QStringList cols;
    for (const QString &f : index.Fields) {
        if (info->findColumn(f) < 0)
            DbError::Raise(DbError::ItemNotFound);
        cols << QuoteId(f);
    }
    QString sql = QString("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(index.Unique || index.Primary ? "UNIQUE " : "",
                           QuoteId(dbdetail::IndexSqlName(info->name, index.Name)),
                           QuoteId(info->name), cols.join(", "));
    if (index.IgnoreNulls)
        sql += " WHERE " + cols.first() + " IS NOT NULL";
    conn.exec(sql);
    conn.schemaChanged();
}

void Database::DeleteIndex(const QString &table, const QString &indexName)
{
    Connection &conn = Conn(m_conn);
    conn.checkWritable();
    const auto info = conn.findTable(table);
    if (!info)
        DbError::Raise(DbError::ItemNotFound);
    bool found = false;
    for (const IndexDef &existing : Indexes(info->name))
        found = found || existing.Name.compare(indexName, Qt::CaseInsensitive) == 0;
    if (!found)
        DbError::Raise(DbError::ItemNotFound);
    conn.exec("DROP INDEX " + QuoteId(dbdetail::IndexSqlName(info->name, indexName)));
    conn.schemaChanged();
}

QStringList Database::QueryDefNames() const
{
    Connection &conn = Conn(m_conn);
    dbdetail::Stmt stmt =
        conn.prepare("SELECT name FROM sqlite_schema WHERE type = 'view' ORDER BY name");
    QStringList names;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    return names;
}

void Database::DeleteQueryDef(const QString &name)
{
    Connection &conn = Conn(m_conn);
    conn.checkWritable();
    bool found = false;
    for (const QString &q : QueryDefNames())
        found = found || q.compare(name, Qt::CaseInsensitive) == 0;
    if (!found)
        DbError::Raise(DbError::ItemNotFound);
    conn.exec("DROP VIEW " + QuoteId(name));
    conn.schemaChanged();
}
