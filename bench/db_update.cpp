// The database update 2.03 -> 2.07 that runs at start, on generated logbooks of 100,000 and
// 1,000,000 QSOs taken back to the 2.03 schema: clsDbUpdate::DbUpdate against the same work
// through the raw SQLite C API on the same SQL (add the fields and indexes, derive the base call
// of every QSO in one statement with the base-call rule as a function, read the QSOs whose base
// call is too long, fill the two boolean fields, index the QSL-out status and the logbook
// list's order). Every run works on a fresh copy.
// Target: under 30 s at 1,000,000 QSOs.
#include "BenchMain.h"
#include "LeanSqlite.h"
#include "logbook/clsDbUpdate.h"
#include "LogbookGenerator.h"
#include "platform/files/AppPath.h"
#include "platform/files/SettingsStore.h"
#include "startup/clsOptionen.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Exec(sqlite3 *db, const QString &sql) { RawExec(db, sql.toUtf8().constData()); }

QStringList Names(sqlite3 *db, const QString &sql)
{
    QStringList names;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return names;
}

// The base-call rule of the update as an SQL function.
void CallSelect(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString call = QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    const QString base = GetBaseCall(FormatCall(call.trimmed()));
    if (base.size() > 13) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = base.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Drops a column and every index over it.
void DropColumn(sqlite3 *db, const QString &table, const QString &column)
{
    for (const QString &index : Names(db, "SELECT name FROM pragma_index_list('" + table + "')"))
        if (Names(db, "SELECT name FROM pragma_index_info('" + index + "')")
                .contains(column, Qt::CaseInsensitive))
            Exec(db, "DROP INDEX \"" + index + "\"");
    Exec(db, "ALTER TABLE \"" + table + "\" DROP COLUMN \"" + column + "\"");
}

// A generated logbook with the 2.03 schema (kept beside the generated one).
QString OldLogbook(int qsos)
{
    const QString current = CachedLogbook(qsos);
    const QFileInfo info(current);
    const QString path = info.path() + "/" + info.completeBaseName() + "-v203.mdb";
    if (QFile::exists(path))
        return path;
    const QString part = path + ".part";
    QFile::remove(part);
    QFile::copy(current, part);
    sqlite3 *db = nullptr;
    LeanOpen(part.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Exec(db, "BEGIN");
    for (const QString &view : Names(db, "SELECT name FROM sqlite_schema WHERE type = 'view'"))
        Exec(db, "DROP VIEW \"" + view + "\"");
    DropColumn(db, "tblLogbuch", "SwlModus");
    Exec(db, "DROP INDEX IF EXISTS \"tblLogbuch.QslAb\"");
    Exec(db, "DROP INDEX IF EXISTS \"tblLogbuch.CallRuftDatumZeit\"");
    DropColumn(db, "tblDoks", "NeverChange");
    DropColumn(db, "tblLogbuch", "CallRuftOp");
    DropColumn(db, "tblLogbuch", "CallRuftQth");
    for (const QString &index : Names(db, "SELECT name FROM pragma_index_list('tblLogbuch')"))
        if (Names(db, "SELECT name FROM pragma_index_info('" + index + "')")
                .contains("CallVerkehrtMit", Qt::CaseInsensitive))
            Exec(db, "DROP INDEX \"" + index + "\"");
    DropColumn(db, "tblLogbuch", "CallVerkehrtMitSelect");
    Exec(db, "COMMIT");
    Exec(db, "VACUUM");
    sqlite3_close(db);
    QFile::rename(part, path);
    return path;
}

// A fresh copy of the old logbook for one run.
QString FreshCopy(const QTemporaryDir &dir, int qsos)
{
    return WritableCopy(dir, OldLogbook(qsos));
}

void Layer_DbUpdate(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        Settings().setPathDB(FreshCopy(dir, int(state.range(0))));
        Settings().setLastVersion("2.03");
        state.ResumeTiming();
        clsDbUpdate update;
        if (!update.DbUpdate())
            state.SkipWithError("the update failed");
        state.PauseTiming();
        QFile::remove(update.UpdateLogFileName());
        state.ResumeTiming();
    }
}

void Raw_DbUpdate(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshCopy(dir, int(state.range(0)));
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        Exec(db, "BEGIN");
        // The columns as the layer declares them: sized texts check their length.
        Exec(db, "ALTER TABLE tblLogbuch ADD COLUMN CallVerkehrtMitSelect VARCHAR(13) COLLATE "
                 "NOCASE CONSTRAINT len_CallVerkehrtMitSelect "
                 "CHECK (length(CallVerkehrtMitSelect) <= 13)");
        Exec(db, "CREATE INDEX \"tblLogbuch.CallVerkehrtMit\" ON tblLogbuch (CallVerkehrtMit)");
        Exec(db, "CREATE INDEX \"tblLogbuch.CallVerkehrtMitSelect\" ON tblLogbuch "
                 "(CallVerkehrtMitSelect)");
        sqlite3_create_function_v2(db, "murvex_call_select", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, CallSelect, nullptr, nullptr, nullptr);
        Exec(db, "UPDATE tblLogbuch SET CallVerkehrtMitSelect = murvex_call_select(CallVerkehrtMit)");
        const QStringList overLong =
            Names(db, "SELECT IndexLogbuch FROM tblLogbuch WHERE CallVerkehrtMit IS NOT NULL "
                      "AND CallVerkehrtMitSelect IS NULL ORDER BY IndexLogbuch");
        benchmark::DoNotOptimize(overLong);
        Exec(db, "COMMIT");
        Exec(db, "BEGIN");
        Exec(db, "ALTER TABLE tblLogbuch ADD COLUMN CallRuftOp VARCHAR(50) COLLATE NOCASE "
                 "CONSTRAINT len_CallRuftOp CHECK (length(CallRuftOp) <= 50)");
        Exec(db, "ALTER TABLE tblLogbuch ADD COLUMN CallRuftQth VARCHAR(50) COLLATE NOCASE "
                 "CONSTRAINT len_CallRuftQth CHECK (length(CallRuftQth) <= 50)");
        Exec(db, "COMMIT");
        Exec(db, "BEGIN");
        Exec(db, "ALTER TABLE tblDoks ADD COLUMN NeverChange BOOLEAN");
        Exec(db, "UPDATE tblDoks SET NeverChange = 0");
        Exec(db, "COMMIT");
        Exec(db, "BEGIN");
        Exec(db, "ALTER TABLE tblLogbuch ADD COLUMN SwlModus BOOLEAN");
        Exec(db, "UPDATE tblLogbuch SET SwlModus = 1");
        Exec(db, "CREATE INDEX \"tblLogbuch.QslAb\" ON tblLogbuch (QslAb)");
        Exec(db, "CREATE INDEX \"tblLogbuch.CallRuftDatumZeit\" ON tblLogbuch (CallRuft, Datum, Zeit)");
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
}

}

BENCHMARK(Layer_DbUpdate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(Raw_DbUpdate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv) { return RunBenchmarksOffscreen(argc, argv); }
