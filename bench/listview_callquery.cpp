// The call list of a whole logbook, from query to model: clsQsoListen::LoadListView with the
// call-list columns over 100,000 and 1,000,000 QSOs of one station, and the search dialog's
// prefix search "*", which lists every QSO through the Like pattern. The list view is not
// shown.
#include "LogbookGenerator.h"
#include "logbook/clsQsoListen.h"
#include "platform/ListView.h"
#include "platform/db/Db.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
QString logbook(int rows)
{
    GeneratorOptions options;
    options.everyBaseCall = QStringLiteral("DL1ABC");
    return CachedLogbook(rows, options);
}

void BM_CallListFromQuery(benchmark::State &state)
{
    const int rows = int(state.range(0));
    clsQsoListen query;
    query.setPathDB(logbook(rows));
    query.setListType(QStringLiteral("QsoZumCall"));
    query.setGridInLists(true);
    query.setSearchCall(QStringLiteral("dl1abc"));
    for (auto _ : state) {
        ListView list;
        query.LoadListView(&list);
        if (query.SearchResultCount() != rows || list.rowCount() != rows)
            state.SkipWithError("the list does not hold every QSO");
        state.PauseTiming();
        list.clearRows();   // not part of the fill
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
// The query side alone: the same statement opened as a dynaset and walked.
void BM_CallQueryOnly(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = logbook(rows);
    for (auto _ : state) {
        Database db = OpenDatabase(path, false, true);
        Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT * From tblLogbuch WHERE ((CallSelect='DL1ABC'));"));
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
BENCHMARK(BM_CallQueryOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The search dialog's "*": a prefix search on the calling station as saved, every row a match.
void BM_PrefixSearchEveryQso(benchmark::State &state)
{
    const int rows = int(state.range(0));
    clsQsoListen query;
    query.setPathDB(logbook(rows));
    query.setListType(QStringLiteral("QsoZumCall"));
    query.setShowInfoWhenBlank(true);
    query.setSearchExtended(false);
    query.setSearchPrefix(true);
    query.setSearchWorkedCall(false);
    query.setSearchCall(QStringLiteral("*"));
    for (auto _ : state) {
        ListView list;
        query.LoadListView(&list);
        // The generated logbook holds a few sample QSOs beside the generated ones.
        if (query.SearchResultCount() < rows) {
            state.SkipWithError("the search does not find every QSO");
            break;
        }
        state.PauseTiming();
        list.clearRows();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PrefixSearchEveryQso)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_CallListFromQuery)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
