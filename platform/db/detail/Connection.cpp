#include "platform/db/detail/Connection.h"

#include "platform/db/DbErrors.h"
#include "platform/db/detail/JetFunctions.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace dbdetail {

ColKind KindOfDeclType(const char *declType)
{
    if (!declType) return ColKind::Plain;
    const QByteArray t = QByteArray(declType).toUpper();
    if (t.contains("BOOL") || t == "BIT" || t.contains("YESNO")) return ColKind::Bool;
    if (t.contains("DATETIME") || t.contains("TIMESTAMP")) return ColKind::DateTime;
    if (t.contains("DATE")) return ColKind::Date;
    if (t.contains("TIME")) return ColKind::Time;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB") || t.contains("MEMO"))
        return ColKind::Text;
    if (t.contains("INT") || t.contains("COUNTER") || t.contains("LONG")) return ColKind::Int;
    if (t.contains("REAL") || t.contains("DOUB") || t.contains("FLOA") || t.contains("SINGLE"))
        return ColKind::Double;
    return ColKind::Plain;
}

int TableInfo::findColumn(const QString &name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Stmt::~Stmt()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    --m_held;
}

QString QuoteId(const QString &name)
{
    QString q = name;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

QString IndexSqlName(const QString &table, const QString &index)
{
    return table + "." + index;
}

Connection::Connection(sqlite3 *db, QString path, bool readOnly)
    : m_db(db), m_path(std::move(path)), m_readOnly(readOnly)
{
}

void Connection::ensureFunctions()
{
    if (!m_functions) {
        RegisterJetFunctions(m_db);
        m_functions = true;
    }
}

Connection::~Connection()
{
    for (sqlite3_stmt *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    if (transactionDepth > 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

Stmt Connection::prepare(const QString &sql)
{
    auto it = m_cache.constFind(sql);
    if (it != m_cache.constEnd())
        return Stmt(it.value(), m_heldStatements);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        raise(rc, sql);
    // A full cache is emptied only while no caller holds one of its statements: a caller
    // that prepares a second statement while stepping a first one keeps the first valid.
    if (m_cache.size() > 200 && m_heldStatements == 0) {
        for (sqlite3_stmt *old : std::as_const(m_cache))
            sqlite3_finalize(old);
        m_cache.clear();
    }
    m_cache.insert(sql, stmt);
    return Stmt(stmt, m_heldStatements);
}

long Connection::run(sqlite3_stmt *stmt, const QString &context)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        raise(rc, context);
    }
    return static_cast<long>(sqlite3_changes(m_db));
}

void Connection::exec(const QString &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        raise(rc, sql);
}

const TableInfo *Connection::findTable(const QString &table)
{
    const QString key = table.toLower();
    if (auto it = m_tables.constFind(key); it != m_tables.constEnd())
        return it.value().get();

    // The columns come from a prepared (never stepped) "SELECT *" on the table: SQLite
    // answers from its schema without reading any row.
    sqlite3_stmt *stmt = nullptr;
    const QByteArray select = ("SELECT * FROM " + QuoteId(table)).toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, select.constData(), int(select.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        if (message.startsWith("no such table"))
            return nullptr;
        raise(rc, table);
    }
    auto info = std::make_shared<TableInfo>();
    const int count = sqlite3_column_count(stmt);
    const char *tableName = count > 0 ? sqlite3_column_table_name(stmt, 0) : nullptr;
    if (!tableName) {   // a view or an empty result: no table of that name
        sqlite3_finalize(stmt);
        return nullptr;
    }
    info->name = QString::fromUtf8(tableName);
    const QByteArray name = info->name.toUtf8();
    for (int i = 0; i < count; ++i) {
        ColumnInfo col;
        const char *origin = sqlite3_column_origin_name(stmt, i);
        const char *type = sqlite3_column_decltype(stmt, i);
        col.name = QString::fromUtf8(origin);
        col.declType = QString::fromUtf8(type);
        col.kind = KindOfDeclType(type);
        int notNull = 0, primary = 0, autoinc = 0;
        sqlite3_table_column_metadata(m_db, nullptr, name.constData(), origin, nullptr, nullptr,
                                      &notNull, &primary, &autoinc);
        col.notNull = notNull != 0;
        col.counter = primary != 0 && autoinc != 0;
        if (col.counter)
            info->counterColumn = int(info->columns.size());
        info->columns.push_back(col);
    }
    sqlite3_finalize(stmt);
    m_tables.insert(key, info);
    return info.get();
}

void Connection::schemaChanged()
{
    for (sqlite3_stmt *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    m_cache.clear();
    m_tables.clear();
}

void Connection::checkWritable() const
{
    if (m_readOnly)
        DbError::Raise(DbError::ReadOnlyObject);
}

void Connection::raise(int rc, const QString &context) const
{
    const int extended = sqlite3_extended_errcode(m_db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const int primary = rc & 0xff;
    static const QRegularExpression checkName(R"(CHECK constraint failed: (\w+))");
    static const QRegularExpression notNull(R"(NOT NULL constraint failed: [\w]+\.(\w+))");
    switch (primary) {
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY
            || extended == SQLITE_CONSTRAINT_ROWID)
            DbError::Raise(DbError::DuplicateKey);
        if (extended == SQLITE_CONSTRAINT_NOTNULL) {
            const auto m = notNull.match(message);
            DbError::Raise(DbError::RequiredIsNull, m.hasMatch() ? m.captured(1) : QString());
        }
        if (extended == SQLITE_CONSTRAINT_CHECK) {
            const auto m = checkName.match(message);
            if (m.hasMatch() && m.captured(1).startsWith("len_"))
                DbError::Raise(DbError::FieldTooSmall);
            if (m.hasMatch() && m.captured(1).startsWith("req_"))
                DbError::Raise(DbError::RequiredIsNull, m.captured(1).mid(4));
        }
        DbError::Raise(DbError::ConversionError);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: DbError::Raise(DbError::CouldNotUpdateLocked);
    case SQLITE_READONLY: DbError::Raise(DbError::ReadOnlyObject);
    case SQLITE_NOTADB: DbError::Raise(DbError::UnrecognizedFormat, m_path);
    case SQLITE_CORRUPT: DbError::Raise(DbError::Corrupt, m_path);
    case SQLITE_FULL: DbError::Raise(DbError::DiskFull);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: DbError::Raise(DbError::IoError, m_path);
    case SQLITE_MISMATCH: DbError::Raise(DbError::ConversionError);
    default: break;
    }
    static const QRegularExpression noTable(R"(no such table: (?:\w+\.)?(.+))");
    static const QRegularExpression noColumn(R"(no such column: (.+))");
    static const QRegularExpression noIndex(R"(no such index: (.+))");
    if (auto m = noTable.match(message); m.hasMatch())
        DbError::Raise(DbError::TableNotFound, m.captured(1));
    if (auto m = noColumn.match(message); m.hasMatch())
        DbError::Raise(DbError::TooFewParameters, m.captured(1));
    if (auto m = noIndex.match(message); m.hasMatch())
        DbError::Raise(DbError::ItemNotFound);
    if (message.contains("duplicate column name"))
        DbError::Raise(DbError::FieldDefinedTwice, context);
    if (message.contains("already exists") && message.startsWith("index"))
        DbError::Raise(DbError::IndexExists);
    if (message.contains("syntax error") || message.contains("incomplete input")
        || message.contains("unrecognized token"))
        DbError::Raise(DbError::SyntaxError, context);
    throw MurvexError(3000, "Fehler im Datenbankmodul (" + message + ").");
}

namespace {
[[noreturn]] void ConversionFailed()
{
    DbError::Raise(DbError::ConversionError);
}

void BindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}
}

void Connection::bind(sqlite3_stmt *stmt, int index, const DbValue &value, ColKind kind,
                      const QString &) const
{
    using T = DbValue::Type;
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    try {
        switch (kind) {
        case ColKind::Date: {
            if (value.type() == T::Date) { BindText(stmt, index, value.storedText()); return; }
            if (value.type() == T::DateTime) {
                const QDateTime dt = value.toDateTime();
                BindText(stmt, index, dt.time() == QTime(0, 0)
                                          ? dt.date().toString("yyyy-MM-dd")
                                          : dt.toString("yyyy-MM-dd HH:mm:ss"));
                return;
            }
            if (value.type() != T::Text) ConversionFailed();
            BindText(stmt, index, value.toDate().toString("yyyy-MM-dd"));
            return;
        }
        case ColKind::Time: {
            if (value.type() == T::Time) { BindText(stmt, index, value.storedText()); return; }
            if (value.type() != T::Text && value.type() != T::DateTime) ConversionFailed();
            BindText(stmt, index, value.toTime().toString("HH:mm:ss"));
            return;
        }
        case ColKind::DateTime: {
            if (value.type() == T::Time) {
                BindText(stmt, index, value.storedText());
                return;
            }
            const QDateTime dt = value.toDateTime();
            BindText(stmt, index, dt.time() == QTime(0, 0) ? dt.date().toString("yyyy-MM-dd")
                                                            : dt.toString("yyyy-MM-dd HH:mm:ss"));
            return;
        }
        case ColKind::Bool:
            sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0);
            return;
        case ColKind::Int:
            if (value.type() == T::Text && value.storedText().trimmed().isEmpty()) ConversionFailed();
            sqlite3_bind_int64(stmt, index, value.toLongLong());
            return;
        case ColKind::Double:
            if (value.type() == T::Text && value.storedText().trimmed().isEmpty()) ConversionFailed();
            sqlite3_bind_double(stmt, index, value.toDouble());
            return;
        case ColKind::Text:
            BindText(stmt, index, value.toString());
            return;
        case ColKind::Plain:
            switch (value.type()) {
            case T::Bool:
            case T::Int: sqlite3_bind_int64(stmt, index, value.toLongLong()); return;
            case T::Double: sqlite3_bind_double(stmt, index, value.toDouble()); return;
            default: BindText(stmt, index, value.storedText()); return;
            }
        }
    } catch (const MurvexError &error) {
        if (error.number() == DbError::TypeMismatch || error.number() == 6)
            ConversionFailed();
        throw;
    }
}

DbValue Connection::read(sqlite3_stmt *stmt, int column, ColKind kind)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, column);
        if (kind == ColKind::Bool) return DbValue(v != 0);
        return DbValue(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, column);
        if (kind == ColKind::Bool) return DbValue(v != 0.0);
        return DbValue(v);
    }
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        const QString s = QString::fromUtf8(text, size);
        switch (kind) {
        case ColKind::Date: return DbValue::FromStored(DbValue::Type::Date, s);
        case ColKind::Time: return DbValue::FromStored(DbValue::Type::Time, s);
        case ColKind::DateTime:
            return DbValue::FromStored(s.size() == 10 ? DbValue::Type::Date
                                                      : DbValue::Type::DateTime, s);
        default: return DbValue(s);
        }
    }
    }
}

}
