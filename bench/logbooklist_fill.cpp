// The logbook list of a whole logbook through the real window: "Akt&ualisieren" with no
// criterion (the question answered Yes) runs the query and fills the result list, with the
// eight default output fields and with all 19; then the same refill while the list is sorted
// by a column. 100,000 and 1,000,000 QSOs of the shared generated logbook.
#include "LogbookGenerator.h"
#include "logbooklist/frmLogbuch.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
std::unique_ptr<frmLogbuch> openList(int rows, int fields)
{
    const QString path = CachedLogbook(rows);
    Settings().setPathDB(path);
    LookupLists().setPathDB(path);
    DialogMode = QStringLiteral("StandardAnsicht");
    auto window = std::make_unique<frmLogbuch>();
    auto *list = window->findChild<QListWidget *>(QStringLiteral("lstAusgabefelder"));
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(i < fields ? Qt::Checked : Qt::Unchecked);
    return window;
}

void refresh(frmLogbuch &window) { window.findChild<QPushButton *>("btnQuery")->click(); }

void BM_ListFill(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int fields = int(state.range(1));
    auto window = openList(rows, fields);
    ListView *list = window->findChild<ListView *>(QStringLiteral("LV"));
    for (auto _ : state) {
        refresh(*window);
        if (list->rowCount() != rows)
            state.SkipWithError("the list does not hold every QSO");
        state.PauseTiming();
        list->clearRows(); // not part of the fill
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ListFill)
    ->Args({100000, 8})
    ->Args({100000, 19})
    ->Args({1000000, 8})
    ->Args({1000000, 19})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A refill while the list is sorted by the call column (a click on its heading).
void BM_ListFillSorted(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto window = openList(rows, 8);
    ListView *list = window->findChild<ListView *>(QStringLiteral("LV"));
    refresh(*window);
    list->headingClick(5); // "Frequenz": many equal texts, ties kept in query order
    list->clearRows();
    for (auto _ : state) {
        refresh(*window);
        if (list->rowCount() != rows)
            state.SkipWithError("the list does not hold every QSO");
        state.PauseTiming();
        list->clearRows();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ListFillSorted)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFilePath(settings.filePath(QStringLiteral("Murvex.ini")));
    // "Wollen Sie wirklich alle Daten auswählen ???": Yes.
    SetMsgBoxHandler([](const MsgBoxCall &) { return int(Vb::Yes); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
