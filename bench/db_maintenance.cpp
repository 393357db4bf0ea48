// Repair and compact on generated logbooks of 100,000 and 1,000,000 QSOs: the check and
// reindex (DBEngine::RepairDatabase) and the compact in place (DBEngine::CompactInPlace), each
// beside the same SQL on the raw SQLite C API, and the whole work of the repair-and-compact
// dialog (safety copy, check, compact in place) as the user waits for it. Every run works on a fresh copy of the logbook, made outside the timing.
#include "BenchMain.h"
#include "LeanSqlite.h"
#include "logbook/clsCompressRepair.h"
#include "LogbookGenerator.h"
#include "platform/db/DbEngine.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A fresh, writable copy of the kept logbook in `dir`.
QString FreshCopy(const QTemporaryDir &dir, int qsos)
{
    return WritableCopy(dir, CachedLogbook(qsos));
}

void Layer_Repair(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshCopy(dir, int(state.range(0)));
        state.ResumeTiming();
        if (!DBEngine::RepairDatabase(path).sound())
            state.SkipWithError("the check found faults");
    }
}

void Raw_Repair(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshCopy(dir, int(state.range(0)));
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            if (sqlite3_column_bytes(stmt, 0) != 2)
                state.SkipWithError("the check found faults");
        sqlite3_finalize(stmt);
        RawExec(db, "REINDEX");
        sqlite3_close(db);
    }
}

void Layer_Compact(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshCopy(dir, int(state.range(0)));
        state.ResumeTiming();
        DBEngine::CompactInPlace(path);
    }
}

void Raw_Compact(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshCopy(dir, int(state.range(0)));
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE);
        RawExec(db, "VACUUM");
        sqlite3_close(db);
    }
}

// The dialog's whole work: safety copy, check and reindex, and the compact in place.
void CompressRepair(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString safetyCopy = dir.filePath(QStringLiteral("Sicherung.mdb"));
    bool boxShown = false;
    SetMsgBoxHandler([&](const MsgBoxCall &) {
        boxShown = true;
        return int(Vb::OK);
    });
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshCopy(dir, int(state.range(0)));
        QFile::remove(safetyCopy);
        Settings().setPathDB(path);
        Settings().setRunPathDB(path);
        state.ResumeTiming();
        if (clsCompressRepair().Start(false, safetyCopy) != clsCompressRepair::Outcome::Done
            || boxShown)
            state.SkipWithError("the work did not end as done");
    }
    SetMsgBoxHandler(nullptr);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}

}

BENCHMARK(Layer_Repair)->Apply(Sizes);
BENCHMARK(Raw_Repair)->Apply(Sizes);
BENCHMARK(Layer_Compact)->Apply(Sizes);
BENCHMARK(Raw_Compact)->Apply(Sizes);
BENCHMARK(CompressRepair)->Apply(Sizes);

int main(int argc, char **argv) { return RunBenchmarksOffscreen(argc, argv); }
