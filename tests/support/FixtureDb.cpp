#include "FixtureDb.h"

#include "platform/db/Db.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

namespace {
QString ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

void Exec(const QString &path, const QString &sql, bool create)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "?");
        sqlite3_free(message);
        sqlite3_close(db);
        QTest::qFail(qPrintable("fixture SQL failed: " + text + "\n" + sql.left(300)),
                     __FILE__, __LINE__);
        return;
    }
    sqlite3_close(db);
}
}

QString FixtureDb::schemaFile() { return QStringLiteral(MURVEX_SOURCE_DIR "/data/schema.sql"); }
QString FixtureDb::seedFile() { return QStringLiteral(MURVEX_SOURCE_DIR "/data/seed.sql"); }

FixtureDb::FixtureDb(Content content, const QString &fileName)
    : m_path(m_dir.path() + "/" + fileName)
{
    QString sql = "BEGIN;\n" + ReadFile(schemaFile());
    if (content == WithSeed)
        sql += ReadFile(seedFile());
    Exec(m_path, sql + "\nCOMMIT;", true);
}

FixtureDb::~FixtureDb() = default;

void FixtureDb::exec(const QString &sql) const
{
    Exec(m_path, sql, false);
}

void FixtureDb::addPeriod(const QString &name, const QString &from, const QString &to) const
{
    exec(QString("INSERT INTO tblZeitraum (Sortierfolge, DatumVon, DatumBis, ZeitraumLang, "
                 "ZeitraumKurz) VALUES ('x', '%1', '%2', '%3', 'x')")
             .arg(from, to, name));
}

qint64 FixtureDb::insert(const QString &table,
                         std::initializer_list<std::pair<const char *, DbValue>> fields) const
{
    try {
        Database db = OpenDatabase(m_path, false, false);
        Recordset rs = db.OpenRecordset(table, dbOpenTable);
        rs.AddNew();
        for (const auto &[name, value] : fields)
            rs.Fields(name) = value;
        qint64 id = 0;
        for (const FieldDef &f : db.Fields(table))
            if (f.Counter)
                id = rs.Fields(f.Name).toLongLong();
        rs.Update();
        return id;
    } catch (const MurvexError &error) {
        QTest::qFail(qPrintable("fixture insert failed: " + QString::fromUtf8(error.what())),
                     __FILE__, __LINE__);
        return 0;
    }
}

qint64 FixtureDb::insertQso(std::initializer_list<std::pair<const char *, DbValue>> fields) const
{
    try {
        Database db = OpenDatabase(m_path, false, false);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        rs.AddNew();
        const std::pair<const char *, DbValue> defaults[] = {
            {"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"}, {"CallVerkehrtMit", "DE0XQZ"},
            {"CallVerkehrtMitSelect", "DE0XQZ"}, {"Frequenz", "7 MHz"}, {"Betriebsart", "SSB"},
            {"Rapport", "59"}, {"Datum", "01.03.2000"}, {"Zeit", "12:00:00"},
            {"QslAb", "N"}, {"QslAn", "K"}, {"QslAbNr", 0}, {"SwlModus", false},
            {"EigenesCall", 1}, {"EigenerDok", 1}, {"EigenerLocator", 1},
            {"EigeneStation", 1}, {"EigeneAntenne", 1}, {"Dok", ""}, {"Locator", ""},
            {"CqZone", ""}, {"ItuZone", ""}, {"QslVia", ""}, {"Bemerkung1", ""},
            {"Bemerkung2", ""}, {"CallRuftOp", ""}, {"CallRuftQth", ""},
        };
        for (const auto &[name, value] : defaults)
            rs.Fields(name) = value;
        for (const auto &[name, value] : fields)
            rs.Fields(name) = value;
        const qint64 id = rs.Fields("IndexLogbuch").toLongLong();
        rs.Update();
        return id;
    } catch (const MurvexError &error) {
        QTest::qFail(qPrintable("fixture QSO insert failed: " + QString::fromUtf8(error.what())),
                     __FILE__, __LINE__);
        return 0;
    }
}

long FixtureDb::count(const QString &table, const QString &where) const
{
    return long(scalar("SELECT count(*) FROM " + table
                       + (where.isEmpty() ? QString() : " WHERE " + where))
                    .toLongLong());
}

DbValue FixtureDb::scalar(const QString &sql) const
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    DbValue value;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        QTest::qFail(qPrintable("fixture query failed: " + QString::fromUtf8(sqlite3_errmsg(db))),
                     __FILE__, __LINE__);
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: value = DbValue(qint64(sqlite3_column_int64(stmt, 0))); break;
        case SQLITE_FLOAT: value = DbValue(sqlite3_column_double(stmt, 0)); break;
        default:
            value = DbValue(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

void FixtureDb::usePathDB() const
{
    Settings().setPathDB(m_path);
    Settings().setRunPathDB(m_path);
    LookupLists().setPathDB(m_path);
}

void FixtureDb::copyQso(qint64 qsoNr, int count) const
{
    const QString columns = scalar("SELECT group_concat(name) FROM "
                                   "pragma_table_info('tblLogbuch') WHERE pk = 0")
                                .toString();
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         QString::number(count) + ") INSERT INTO tblLogbuch (" + columns + ") SELECT " +
         columns + " FROM tblLogbuch, n WHERE IndexLogbuch = " + QString::number(qsoNr));
}
