// The fill of one sheet of QSL labels (QslLabelSheet::Fill, 14 labels) over logbooks of
// 100,000 and 1,000,000 QSOs whose QSOs still to print stand only at the end, where a walk in
// QSO order meets them last. Each run works on its own copy of the cached logbook, since the
// fill writes the work table. The generated logbook holds a few frequencies that its frequency
// list lacks, on which the fill rightly stops; the copy gets them added, so every run fills a
// whole sheet.
#include "LeanSqlite.h"
#include "LogbookGenerator.h"
#include "output/QslLabelSheet.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
void BM_FillLabelSheet(benchmark::State &state)
{
    const int rows = int(state.range(0));
    GeneratorOptions options;
    options.pendingLabelsAtEnd = true;
    const QString cached = CachedLogbook(rows, options);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Murvex.mdb"));
    if (!QFile::copy(cached, path)) {
        state.SkipWithError("cannot copy the logbook");
        return;
    }
    sqlite3 *raw = nullptr;
    LeanOpen(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = sqlite3_exec(raw,
                                "INSERT INTO tblFrequenzen (Frequenz, Band) SELECT DISTINCT "
                                "Frequenz, 'Band' FROM tblLogbuch WHERE Frequenz NOT IN "
                                "(SELECT Frequenz FROM tblFrequenzen)",
                                nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    if (rc != SQLITE_OK) {
        state.SkipWithError("cannot complete the frequency list");
        return;
    }
    // A box would stop the run: any message counts as an error.
    bool boxShown = false;
    SetMsgBoxHandler([&boxShown](const MsgBoxCall &) {
        boxShown = true;
        return int(Vb::OK);
    });
    QslLabelSheet sheet(path);
    for (auto _ : state) {
        sheet.Fill(14);
        if (boxShown || sheet.FilledQsos().size() != 14)
            state.SkipWithError("the sheet was not filled");
    }
    SetMsgBoxHandler(nullptr);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FillLabelSheet)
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
