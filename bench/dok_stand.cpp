// The DOK award status window on 100,000 and 1,000,000 QSOs: the count of its caption
// (CountConfirmedDoks, run at load), the single-district page (ShowSingleOverview) and the
// QSO list of one DOK (ShowDokQsos). The window is not shown.
#include "dok/DokSingleOverview.h"
#include "dok/frmDokStand.h"
#include "LogbookGenerator.h"
#include "platform/widgets/ListView.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
void UseLogbook(int rows)
{
    const QString path = CachedLogbook(rows);
    Settings().setPathDB(path);
    LookupLists().setPathDB(path);
}

// The window with district "B" chosen, as the user leaves it after the pick.
std::unique_ptr<frmDokStand> WindowOnDistrictB()
{
    auto window = std::make_unique<frmDokStand>();
    auto *district = window->findChild<QComboBox *>("cbDistrikt");
    for (int i = 0; i < district->count(); ++i)
        if (district->itemText(i).startsWith("B - "))
            district->setCurrentIndex(i);
    return window;
}

void BM_CountConfirmedDoks(benchmark::State &state)
{
    UseLogbook(int(state.range(0)));
    qint32 count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = CountConfirmedDoks(Settings().RunPathDB()));
    state.counters["doks"] = count;
}

void BM_ShowSingleOverview(benchmark::State &state)
{
    UseLogbook(int(state.range(0)));
    auto window = WindowOnDistrictB();
    for (auto _ : state)
        window->ShowSingleOverview();
    state.counters["qsos"] =
        window->findChild<QLabel *>("lblAnzahlQso")->text().toDouble();
}

void BM_ShowDokQsos(benchmark::State &state)
{
    UseLogbook(int(state.range(0)));
    auto window = WindowOnDistrictB();
    auto *list = window->findChild<ListView *>("LV");
    for (auto _ : state)
        window->ShowDokQsos(7);
    state.counters["rows"] = list->rowCount();
}

BENCHMARK(BM_CountConfirmedDoks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ShowSingleOverview)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ShowDokQsos)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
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
