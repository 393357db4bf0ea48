// "X" beside an own-data box of the options dialog, on an entry that no QSO uses, over
// generated logbooks of 100,000 and 1,000,000 QSOs: the in-use check the button runs before
// the field dialog, and the field dialog's deletion, which looks at the use again in one
// transaction with the deletion. The whole "X" costs the two together.
#include "LogbookGenerator.h"
#include "options/MasterDataRows.h"
#include "platform/db/Db.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// An antenna id that no generated QSO refers to.
constexpr qint32 kUnusedAntenna = 4;

void BM_InUseCheck(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Settings().setRunPathDB(CachedLogbook(rows));
    for (auto _ : state) {
        if (MasterDataRows::InUse(MasterDataRows::OwnAntenne, kUnusedAntenna))
            state.SkipWithError("the entry counts as used");
    }
    state.counters["rows"] = rows;
}

void BM_DeleteWithSecondLook(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString copy = dir.path() + "/Murvex.mdb";
    QFile::copy(CachedLogbook(rows), copy);
    Settings().setRunPathDB(copy);
    for (auto _ : state) {
        state.PauseTiming();
        {
            // A fresh antenna that no QSO uses.
            Database db = OpenDatabase(copy);
            Recordset rs = db.OpenRecordset("tblAntennen", dbOpenTable);
            rs.AddNew();
            rs.Fields("Antenne") = QStringLiteral("Neue Antenne");
            SelectedId = rs.Fields("IndexAntenne").toInt();
            rs.Update();
        }
        state.ResumeTiming();
        if (MasterDataRows::DeleteOwnAntenne() != MasterDataRows::Outcome::Stored)
            state.SkipWithError("the entry was not deleted");
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_InUseCheck)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteWithSecondLook)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
