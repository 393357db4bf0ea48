#include "OldSchemaFixture.h"

#include <QFile>
#include <sqlite3.h>

namespace OldSchemaFixture {
namespace {

struct Handle {
    sqlite3 *db = nullptr;
    explicit Handle(const QString &path, bool create = false)
    {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~Handle() { sqlite3_close(db); }
};

QString Quote(const QString &name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

QString RunSql(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return QString();
    const QString text = QString::fromUtf8(message ? message : "error");
    sqlite3_free(message);
    return text.isEmpty() ? QStringLiteral("error") : text;
}

QList<QVariantList> Rows(sqlite3 *db, const QString &sql, const QVariantList &bind = {})
{
    QList<QVariantList> rows;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return rows;
    for (int i = 0; i < bind.size(); ++i) {
        const QByteArray text = bind[i].toString().toUtf8();
        sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
            default:
                row << QVariant(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
            }
        }
        rows << row;
    }
    sqlite3_finalize(stmt);
    return rows;
}

QStringList IndexesOn(sqlite3 *db, const QString &table, const QString &column)
{
    QStringList names;
    const auto indexes = Rows(db, "SELECT name FROM pragma_index_list(?1)", {table});
    for (const QVariantList &index : indexes) {
        const auto cols = Rows(db, "SELECT name FROM pragma_index_info(?1)", {index[0]});
        for (const QVariantList &col : cols)
            if (col[0].toString().compare(column, Qt::CaseInsensitive) == 0)
                names << index[0].toString();
    }
    return names;
}

QString DropColumn(sqlite3 *db, const QString &table, const QString &column)
{
    for (const QString &index : IndexesOn(db, table, column))
        if (QString e = RunSql(db, "DROP INDEX " + Quote(index)); !e.isEmpty())
            return e;
    return RunSql(db, "ALTER TABLE " + Quote(table) + " DROP COLUMN " + Quote(column));
}
}

bool Create(const QString &path, int version, QString *error)
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QFile schema(QStringLiteral(MURVEX_SOURCE_DIR "/data/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("data/schema.sql fehlt"));
    QFile::remove(path);
    Handle h(path, true);
    if (!h.db)
        return fail(QStringLiteral("Datei nicht erstellt"));
    if (QString e = RunSql(h.db, QString::fromUtf8(schema.readAll())); !e.isEmpty())
        return fail(e);
    // Saved queries might name the removed fields; the update does not look at them.
    if (version < 207)
        for (const QVariantList &view : Rows(h.db, "SELECT name FROM sqlite_schema WHERE type = 'view'"))
            RunSql(h.db, "DROP VIEW " + Quote(view[0].toString()));
    QString e;
    if (version < 207 && e.isEmpty())
        e = DropColumn(h.db, "tblLogbuch", "SwlModus");
    if (version < 207 && e.isEmpty())
        e = RunSql(h.db, "DROP INDEX \"tblLogbuch.QslAb\"");
    if (version < 207 && e.isEmpty())
        e = RunSql(h.db, "DROP INDEX \"tblLogbuch.CallRuftDatumZeit\"");
    if (version < 206 && e.isEmpty())
        e = DropColumn(h.db, "tblDoks", "NeverChange");
    if (version < 205 && e.isEmpty())
        e = DropColumn(h.db, "tblLogbuch", "CallRuftOp");
    if (version < 205 && e.isEmpty())
        e = DropColumn(h.db, "tblLogbuch", "CallRuftQth");
    if (version < 204 && e.isEmpty()) {
        for (const QString &index : IndexesOn(h.db, "tblLogbuch", "CallVerkehrtMit"))
            if (e.isEmpty())
                e = RunSql(h.db, "DROP INDEX " + Quote(index));
        if (e.isEmpty())
            e = DropColumn(h.db, "tblLogbuch", "CallVerkehrtMitSelect");
    }
    if (!e.isEmpty())
        return fail(e);
    return true;
}

QString Exec(const QString &path, const QString &sql)
{
    Handle h(path);
    return h.db ? RunSql(h.db, sql) : QStringLiteral("Datei nicht geöffnet");
}

qint64 AddRow(const QString &path, const QString &table, const QVariantMap &values)
{
    Handle h(path);
    if (!h.db)
        return -1;
    QStringList names;
    QStringList params;
    QVariantList bind;
    const auto columns = Rows(h.db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)", {table});
    for (const QVariantList &col : columns) {
        const QString name = col[0].toString();
        const QString type = col[1].toString().toUpper();
        QVariant value;
        bool given = false;
        for (auto it = values.begin(); it != values.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                value = it.value();
                given = true;
            }
        if (!given) {
            if (col[2].toInt() == 0 || !col[3].isNull() || col[4].toInt() == 1)
                continue;
            if (type.contains("INT") || type.contains("BOOL") || type.contains("REAL")
                || type.contains("DOUBLE") || type.contains("NUM"))
                value = 0;
            else if (type.contains("DATE"))
                value = QStringLiteral("2000-02-29");
            else if (type.contains("TIME"))
                value = QStringLiteral("12:00:00");
            else
                value = QStringLiteral("X");
        }
        names << Quote(name);
        if (value.isNull()) {
            params << QStringLiteral("NULL");
        } else if (value.typeId() == QMetaType::Bool) {
            params << (value.toBool() ? QStringLiteral("-1") : QStringLiteral("0"));
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            params << value.toString();
        } else {
            params << "?" + QString::number(bind.size() + 1);
            bind << value;
        }
    }
    const QString sql = "INSERT INTO " + Quote(table) + " (" + names.join(", ") + ") VALUES ("
                        + params.join(", ") + ")";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(h.db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    for (int i = 0; i < bind.size(); ++i) {
        const QByteArray text = bind[i].toString().toUtf8();
        sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? sqlite3_last_insert_rowid(h.db) : -1;
}

QVariantList Column(const QString &path, const QString &table, const QString &column,
                    const QString &orderBy)
{
    Handle h(path);
    QVariantList values;
    if (!h.db)
        return values;
    for (const QVariantList &row : Rows(h.db, "SELECT " + Quote(column) + " FROM " + Quote(table)
                                                  + " ORDER BY " + Quote(orderBy)))
        values << row[0];
    return values;
}

QStringList Columns(const QString &path, const QString &table)
{
    Handle h(path);
    QStringList names;
    if (h.db)
        for (const QVariantList &row : Rows(h.db, "SELECT name FROM pragma_table_info(?1)", {table}))
            names << row[0].toString();
    return names;
}

QStringList IndexesOver(const QString &path, const QString &table, const QString &column)
{
    Handle h(path);
    return h.db ? IndexesOn(h.db, table, column) : QStringList();
}

QStringList IntegrityCheck(const QString &path)
{
    Handle h(path);
    QStringList lines;
    if (h.db)
        for (const QVariantList &row : Rows(h.db, "PRAGMA integrity_check"))
            lines << row[0].toString();
    return lines;
}

QStringList Views(const QString &path)
{
    Handle h(path);
    QStringList names;
    if (h.db)
        for (const QVariantList &row : Rows(h.db, "SELECT name FROM sqlite_schema WHERE type = 'view' ORDER BY name"))
            names << row[0].toString();
    return names;
}
}
