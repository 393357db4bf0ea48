// Filling the list of a whole logbook: the model side alone, with rows shaped like the
// call list (eight cells per row), handed over as text rows and in the compact form the QSO
// lists build.
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
std::vector<ListRow> callRows(int count)
{
    std::vector<ListRow> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ListRow row;
        row.key = QStringLiteral("IL") + QString::number(i + 1);
        row.cells = {QStringLiteral("DL%1ABC").arg((i * 7919) % 100000), QStringLiteral("DL0XX"),
                     QStringLiteral("20240315"), QStringLiteral("15.03.2024"),
                     QStringLiteral("12:34"), QStringLiteral("7 MHz"), QStringLiteral("SSB"),
                     QStringLiteral("Kein Qsl-Eingang")};
        rows.push_back(std::move(row));
    }
    return rows;
}

// The same rows built in the compact form (days and times as values); the building is timed
// too, as the QSO lists build while they read.
ListRows compactCallRows(int count)
{
    ListRows rows;
    rows.Reserve(count, 8);
    for (int i = 0; i < count; ++i) {
        rows.BeginRow(u"IL", i + 1);
        rows.AddText(QStringLiteral("DL%1ABC").arg((i * 7919) % 100000));
        rows.AddText(u"DL0XX");
        rows.AddDay(2024, 3, 15, ListRows::DayForm::Digits);
        rows.AddDay(2024, 3, 15, ListRows::DayForm::Dotted);
        rows.AddTime(12, 34);
        rows.AddText(u"7 MHz");
        rows.AddText(u"SSB");
        rows.AddText(u"Kein Qsl-Eingang");
        rows.EndRow();
    }
    return rows;
}

// A list of the call list's eight columns, sorted by the call column when `sorted` (a first
// click there sorts descending), or with the sort off.
void PrepareList(ListView &list, bool sorted)
{
    if (!sorted)
        return;
    for (int i = 0; i < 8; ++i)
        list.addColumn(QString::number(i), 900);
    list.headingClick(0);
}

void BM_ModelFillCompact(benchmark::State &state, bool sorted)
{
    ListView list;
    PrepareList(list, sorted);
    for (auto _ : state) {
        state.PauseTiming();
        list.clearRows();
        state.ResumeTiming();
        list.appendRows(compactCallRows(int(state.range(0))));
        benchmark::DoNotOptimize(list.rowCount());
    }
}
BENCHMARK_CAPTURE(BM_ModelFillCompact, unsorted, false)
    ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModelFillCompact, sorted, true)
    ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ModelFill(benchmark::State &state, bool sorted)
{
    ListView list;
    PrepareList(list, sorted);
    for (auto _ : state) {
        state.PauseTiming();
        list.clearRows();
        std::vector<ListRow> rows = callRows(int(state.range(0)));
        state.ResumeTiming();
        list.appendRows(std::move(rows));
        benchmark::DoNotOptimize(list.rowCount());
    }
}
BENCHMARK_CAPTURE(BM_ModelFill, unsorted, false)
    ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModelFill, sorted, true)
    ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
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
