// The grid pages of the DOK award status window on 100,000 and 1,000,000 QSOs: the crosstab
// of one district by frequency and by mode, with and without a year (ShowGridOverview), and
// the text export of every district (OutputGridOverview). The window is not shown.
#include "LogbookGenerator.h"
#include "dok/frmDokStand.h"
#include "platform/FlexGrid.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
std::unique_ptr<frmDokStand> WindowOnDistrictB(int rows, const QString &year)
{
    const QString path = CachedLogbook(rows);
    Settings().setPathDB(path);
    LookupLists().setPathDB(path);
    auto window = std::make_unique<frmDokStand>();
    auto *district = window->findChild<QComboBox *>("cbDistrikt");
    for (int i = 0; i < district->count(); ++i)
        if (district->itemText(i).startsWith("B - "))
            district->setCurrentIndex(i);
    window->findChild<QComboBox *>("cbJahr")->setEditText(year);
    return window;
}

// Arguments: QSOs, kind (0 frequency, 1 mode), year (0 none, 1 "2015").
void BM_ShowGridOverview(benchmark::State &state)
{
    const QString kind = state.range(1) == 0 ? "F" : "B";
    auto window = WindowOnDistrictB(int(state.range(0)),
                                    state.range(2) == 0 ? QString() : QStringLiteral("2015"));
    auto *grid = window->findChild<FlexGrid *>("FlexGrid");
    for (auto _ : state)
        window->ShowGridOverview(kind);
    state.counters["rows"] = grid->Rows() - 1;
}

void BM_ExportAllDistricts(benchmark::State &state)
{
    auto window = WindowOnDistrictB(int(state.range(0)), QString());
    QTemporaryDir dir;
    const QString file = dir.filePath("dok-stand.txt");
    for (auto _ : state) {
        if (!window->OutputGridOverview("F", "1", file, true))
            state.SkipWithError("the report was not written");
    }
}

BENCHMARK(BM_ShowGridOverview)
    ->ArgsProduct({{100000, 1000000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ExportAllDistricts)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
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
