#include "platform/db/detail/Connection.h"

#include "platform/db/DbErrors.h"
#include "platform/db/detail/JetFunctions.h"
#include "platform/db/detail/WriteWatch.h"

#include <QFileInfo>
#include <QMutex>
#include <optional>
#include <sqlite3.h>

namespace dbdetail {

namespace {
// The schema caches of every file opened in this process, by the file's canonical path.
struct FileSchemas {
    QMutex mutex;
    QHash<QString, Connection::SchemaCache> files;
};

FileSchemas &Schemas()
{
    static FileSchemas schemas;
    return schemas;
}
}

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

Stmt::Stmt(std::shared_ptr<CachedStatement> entry) : m_entry(std::move(entry))
{
    m_entry->lent = true;
}

Stmt::~Stmt()
{
    if (m_entry) {
        sqlite3_reset(m_entry->statement);
        sqlite3_clear_bindings(m_entry->statement);
        m_entry->lent = false;
    }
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

Connection::Connection(SqliteHandle db, QString path, bool readOnly)
    : m_db(std::move(db)), m_path(std::move(path)), m_readOnly(readOnly)
{
}

void Connection::ensureFunctions()
{
    if (!m_functions) {
        RegisterJetFunctions(db());
        m_functions = true;
    }
}

void Connection::useLargeCache()
{
    if (!m_largeCache) {
        exec("PRAGMA cache_size = -65536");
        m_largeCache = true;
    }
}

bool Connection::readHeader(unsigned char (&header)[26])
{
    // Reading the header takes no lock and no transaction. Byte 18 is 1 for a file with a
    // rollback journal, whose header is the file's state; 2 for WAL.
    sqlite3_file *file = nullptr;
    return sqlite3_file_control(db(), "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK
           && file && file->pMethods
           && file->pMethods->xRead(file, header, int(sizeof header), 18) == SQLITE_OK
           && header[0] == 1;
}

namespace {
qint64 BigEndian32(const unsigned char *p)
{
    return qint64(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]));
}
}

Connection::ChangeMark Connection::changeMark()
{
    ChangeMark mark;
    mark.ownChanges = sqlite3_total_changes64(db());
    // A write committed through any open of the file counts up the change counter in its
    // header (bytes 24 to 27). A file in WAL mode does not count there: the engine is asked
    // instead.
    unsigned char header[26] = {};
    if (readHeader(header)) {
        mark.dataVersion = BigEndian32(header + 6);
        return mark;
    }
    Stmt stmt = prepare(QStringLiteral("PRAGMA data_version"));
    stmt.step();
    mark.dataVersion = sqlite3_column_int64(stmt, 0) + (qint64(1) << 32);
    return mark;
}

Connection::~Connection()
{
    m_cache.clear();
    if (transactionDepth > 0)
        sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

Stmt Connection::prepare(const QString &sql)
{
    // A failed write noted for an earlier statement whose failure was told otherwise, or not
    // at all, is none of this one's.
    ForgetFailedWrite();
    auto it = m_cache.constFind(sql);
    if (it != m_cache.constEnd() && !it.value()->lent)
        return Stmt(it.value());
    auto entry = std::make_shared<CachedStatement>(
        CachedStatement{Statement(db(), sql.toUtf8(), m_path, SQLITE_PREPARE_PERSISTENT), false});
    if (it == m_cache.constEnd()) {
        // A full cache starts again; statements that callers hold live on with them.
        if (m_cache.size() > 200)
            m_cache.clear();
        m_cache.insert(sql, entry);
    }
    return Stmt(std::move(entry));
}

QStringList Connection::queryPlan(const QString &sql)
{
    QStringList steps;
    try {
        Stmt stmt = prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        while (stmt.step())
            steps << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    } catch (const MurvexError &) {
        steps.clear();
    }
    return steps;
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
    return static_cast<long>(sqlite3_changes(db()));
}

void Connection::exec(const QString &sql)
{
    char *message = nullptr;
    ForgetFailedWrite();
    const int rc = sqlite3_exec(db(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        raise(rc, sql);
}

const QString &Connection::fileKey()
{
    if (m_fileKey.isEmpty()) {
        m_fileKey = QFileInfo(m_path).canonicalFilePath();
        // A database that is no file of its own shares its schema with no other connection.
        if (m_fileKey.isEmpty())
            m_fileKey = QString("\n%1").arg(quintptr(this));
    }
    return m_fileKey;
}

int Connection::schemaCookie()
{
    int cookie = 0;
    // Out of a transaction the header's cookie (bytes 40 to 43) is the file's, read without a
    // transaction of its own; inside one, the engine gives the cookie the transaction sees.
    unsigned char header[26] = {};
    if (sqlite3_get_autocommit(db()) != 0 && readHeader(header)) {
        cookie = int(quint32(BigEndian32(header + 22)));
    } else {
        Stmt stmt = prepare("PRAGMA schema_version");
        if (stmt.step())
            cookie = sqlite3_column_int(stmt, 0);
    }
    // SQLite holds the schema in memory once a statement needed it and looks at the file's
    // again only when it runs a statement on a table: what the connection prepares from it
    // (the description's "SELECT *", the index pragmas) can be older than the cookie. When
    // the cookie moved since it was last compared, a statement that names the schema table
    // makes SQLite compare and read the schema again; it gives the cookie of the schema read,
    // in the same transaction. A schema not read yet is read as it is when first needed.
    if (cookie != m_verifiedCookie) {
        int used = 0, highwater = 0;
        sqlite3_db_status(db(), SQLITE_DBSTATUS_SCHEMA_USED, &used, &highwater, 0);
        if (used > 0) {
            Stmt verify = prepare("SELECT schema_version FROM pragma_schema_version "
                                  "WHERE (SELECT 1 FROM sqlite_schema WHERE 0) IS NULL");
            if (verify.step())
                cookie = sqlite3_column_int(verify, 0);
        }
        m_verifiedCookie = cookie;
    }
    return cookie;
}

template <typename T, typename Make>
T Connection::cached(QHash<QString, T> SchemaCache::*map, const QString &key, int cookie,
                     Make make)
{
    if (sqlite3_get_autocommit(db()) == 0) {
        if (m_ownSchema.cookie != cookie)
            m_ownSchema = SchemaCache{cookie, {}, {}};
        if (auto it = (m_ownSchema.*map).constFind(key); it != (m_ownSchema.*map).constEnd())
            return it.value();
        T value = make();
        (m_ownSchema.*map).insert(key, value);
        return value;
    }
    // Out of a transaction the file's cache holds. What this connection learnt inside one
    // is forgotten: it may have been rolled back.
    if (m_ownSchema.cookie != -1)
        m_ownSchema = SchemaCache{};
    FileSchemas &schemas = Schemas();
    {
        QMutexLocker lock(&schemas.mutex);
        const SchemaCache &file = schemas.files[fileKey()];
        if (file.cookie == cookie)
            if (auto it = (file.*map).constFind(key); it != (file.*map).constEnd())
                return it.value();
    }
    T value = make();
    // Kept only when no other connection changed the schema while it was read.
    if (schemaCookie() == cookie) {
        QMutexLocker lock(&schemas.mutex);
        SchemaCache &file = schemas.files[fileKey()];
        if (file.cookie != cookie)
            file = SchemaCache{cookie, {}, {}};
        (file.*map).insert(key, value);
    }
    return value;
}

std::shared_ptr<const TableInfo> Connection::findTable(const QString &table)
{
    return findTable(table, schemaCookie());
}

std::shared_ptr<const TableInfo> Connection::findTable(const QString &table, int cookie)
{
    return cached(&SchemaCache::tables, table.toLower(), cookie,
                  [&] { return describeTable(table); });
}

QStringList Connection::indexColumns(const QString &table, const QString &index)
{
    const QString sqlName = IndexSqlName(table, index);
    return cached(&SchemaCache::indexes, sqlName.toLower(), schemaCookie(),
                  [&] { return describeIndex(sqlName); });
}

QStringList Connection::describeIndex(const QString &sqlName)
{
    Stmt stmt = prepare("PRAGMA index_info(" + QuoteId(sqlName) + ")");
    QStringList columns;
    while (stmt.step())
        columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
    return columns;
}

std::shared_ptr<const TableInfo> Connection::describeTable(const QString &table)
{
    // The columns come from a prepared (never stepped) "SELECT *" on the table: SQLite
    // answers from its schema without reading any row.
    Statement stmt;
    try {
        stmt = Statement(db(), ("SELECT * FROM " + QuoteId(table)).toUtf8(), m_path);
    } catch (const MurvexError &error) {
        if (error.number() == DbError::TableNotFound)
            return nullptr;
        throw;
    }
    sqlite3_stmt *raw = stmt;
    auto info = std::make_shared<TableInfo>();
    const int count = sqlite3_column_count(raw);
    const char *tableName = count > 0 ? sqlite3_column_table_name(raw, 0) : nullptr;
    if (!tableName)   // a view or an empty result: no table of that name
        return nullptr;
    info->name = QString::fromUtf8(tableName);
    const QByteArray name = info->name.toUtf8();
    for (int i = 0; i < count; ++i) {
        ColumnInfo col;
        const char *origin = sqlite3_column_origin_name(raw, i);
        const char *type = sqlite3_column_decltype(raw, i);
        col.name = QString::fromUtf8(origin);
        col.declType = QString::fromUtf8(type);
        col.kind = KindOfDeclType(type);
        const char *collation = nullptr;
        int notNull = 0, primary = 0, autoinc = 0;
        sqlite3_table_column_metadata(db(), nullptr, name.constData(), origin, nullptr,
                                      &collation, &notNull, &primary, &autoinc);
        col.notNull = notNull != 0;
        col.counter = primary != 0 && autoinc != 0;
        col.nocase = collation && QByteArray(collation).compare("NOCASE", Qt::CaseInsensitive) == 0;
        if (col.counter)
            info->counterColumn = int(info->columns.size());
        info->columns.push_back(col);
    }
    return info;
}

void Connection::schemaChanged()
{
    // Statements that callers hold stay with them (SQLite prepares them anew when the
    // schema changed); descriptions that recordsets hold stay valid for them. The file's
    // descriptions go by its schema cookie, which every change of the schema moves on.
    m_cache.clear();
    m_ownSchema = SchemaCache{};
}

bool Connection::isCaseBlindColumn(const QStringList &tables, const QString &qualifier,
                                   const QString &column)
{
    return isCaseBlindColumn(tables, qualifier, column, schemaCookie());
}

bool Connection::isCaseBlindColumn(const QStringList &tables, const QString &qualifier,
                                   const QString &column, int cookie)
{
    for (const QString &table : qualifier.isEmpty() ? tables : QStringList{qualifier}) {
        const auto info = findTable(table, cookie);
        const int c = info ? info->findColumn(column) : -1;
        if (c >= 0)
            return info->columns[size_t(c)].kind == ColKind::Text && info->columns[size_t(c)].nocase;
    }
    return false;
}

TranslatedQuery Connection::translate(const QString &jetSql, bool addRowid)
{
    // One look at the schema cookie for all the columns the text names.
    std::optional<int> cookie;
    return TranslateJetSql(jetSql, addRowid,
                           [&](const QStringList &tables, const QString &qualifier,
                               const QString &column) {
                               if (!cookie)
                                   cookie = schemaCookie();
                               return isCaseBlindColumn(tables, qualifier, column, *cookie);
                           });
}

void Connection::checkWritable() const
{
    if (m_readOnly)
        DbError::Raise(DbError::ReadOnlyObject);
    if (transactionEnded())
        DbError::Raise(DbError::TransactionEnded);
}

bool Connection::transactionEnded() const
{
    return transactionDepth > 0 && sqlite3_get_autocommit(db()) != 0;
}

void Connection::raise(int rc, const QString &context) const
{
    RaiseSqliteError(db(), rc, m_path, context);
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
        if (error.number() == DbError::TypeMismatch || error.number() == DbError::Overflow)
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
