// The database update 2.03 -> 2.07 that runs at start, on generated logbooks of 100,000 and
// 1,000,000 QSOs taken back to the 2.03 schema: clsDbUpdate::DbUpdate against the same work
// through the raw SQLite C API (add the fields and indexes, derive the base call of every
// QSO row by row, fill the two boolean fields). Every run works on a fresh copy.
// Target: under 30 s at 1,000,000 QSOs.
#include "LogbookGenerator.h"
#include "logbook/clsDbUpdate.h"
#include "platform/AppPath.h"
#include "platform/SettingsStore.h"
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

void Exec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n%s\n", message ? message : "?", qPrintable(sql));
        std::exit(1);
    }
}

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
    sqlite3_open(part.toUtf8().constData(), &db);
    Exec(db, "BEGIN");
    for (const QString &view : Names(db, "SELECT name FROM sqlite_schema WHERE type = 'view'"))
        Exec(db, "DROP VIEW \"" + view + "\"");
    DropColumn(db, "tblLogbuch", "SwlModus");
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
    const QString path = dir.filePath("Murvex.mdb");
    QFile::remove(path);
    QFile::copy(OldLogbook(qsos), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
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
        sqlite3_open(path.toUtf8().constData(), &db);
        Exec(db, "BEGIN");
        Exec(db, "ALTER TABLE tblLogbuch ADD COLUMN CallVerkehrtMitSelect VARCHAR(13)");
        Exec(db, "CREATE INDEX \"tblLogbuch.CallVerkehrtMit\" ON tblLogbuch (CallVerkehrtMit)");
        Exec(db, "CREATE INDEX \"tblLogbuch.CallVerkehrtMitSelect\" ON tblLogbuch "
                 "(CallVerkehrtMitSelect)");
        sqlite3_stmt *read = nullptr;
        sqlite3_stmt *write = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid, CallVerkehrtMit FROM tblLogbuch", -1, &read, nullptr);
        sqlite3_prepare_v2(db, "UPDATE tblLogbuch SET CallVerkehrtMitSelect = ?1 WHERE rowid = ?2",
                           -1, &write, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            if (sqlite3_column_type(read, 1) == SQLITE_NULL) {
                sqlite3_bind_null(write, 1);
            } else {
                const QString call = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(read, 1)));
                const QByteArray base = GetBaseCall(FormatCall(call.trimmed())).toUtf8();
                if (base.size() > 13)
                    sqlite3_bind_null(write, 1);
                else
                    sqlite3_bind_text(write, 1, base.constData(), int(base.size()),
                                      SQLITE_TRANSIENT);
            }
            sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 0));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        Exec(db, "COMMIT");
        Exec(db, "BEGIN");
        Exec(db, "ALTER TABLE tblLogbuch ADD COLUMN CallRuftOp VARCHAR(50)");
        Exec(db, "ALTER TABLE tblLogbuch ADD COLUMN CallRuftQth VARCHAR(50)");
        Exec(db, "COMMIT");
        Exec(db, "BEGIN");
        Exec(db, "ALTER TABLE tblDoks ADD COLUMN NeverChange BOOLEAN");
        Exec(db, "UPDATE tblDoks SET NeverChange = 0");
        Exec(db, "COMMIT");
        Exec(db, "BEGIN");
        Exec(db, "ALTER TABLE tblLogbuch ADD COLUMN SwlModus BOOLEAN");
        Exec(db, "UPDATE tblLogbuch SET SwlModus = 1");
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
}

}

BENCHMARK(Layer_DbUpdate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(Raw_DbUpdate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFilePath(settings.filePath("Murvex.ini"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
