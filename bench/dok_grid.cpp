// The grid pages of the DOK award status window on 100,000 and 1,000,000 QSOs: the crosstab
// of one district by frequency and by mode, with and without a year (ShowGridOverview), and
// the text export of every district (OutputGridOverview). The window is not shown.
// The generated logbook's catalogue holds only a few DOKs per district while its QSOs carry
// many more; each run works on a copy whose catalogue has the codes 00 to 99 of every
// district, as the real catalogue has about, so the grid gets its hundred rows.
#include "dok/frmDokStand.h"
#include "LeanSqlite.h"
#include "LogbookGenerator.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
// A copy of the generated logbook with a full catalogue, kept for the whole program run.
QString FullCatalogueLogbook(int rows)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Murvex-%1.mdb").arg(rows));
    if (QFile::exists(path))
        return path;
    if (!QFile::copy(CachedLogbook(rows), path))
        return QString();
    sqlite3 *raw = nullptr;
    LeanOpen(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = sqlite3_exec(
        raw,
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
        "INSERT INTO tblDoks (Dok, Ortskenner, IndexDistrikt, NeverChange) "
        "SELECT d.DistriktKenner || '-' || printf('%02d', n.i), 'Ort ' || n.i, "
        "d.IndexDistrikt, 0 FROM tblDistrikte d, n WHERE d.IndexDistrikt <> 22 "
        "AND NOT EXISTS (SELECT 1 FROM tblDoks k WHERE k.Dok = "
        "d.DistriktKenner || '-' || printf('%02d', n.i))",
        nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return rc == SQLITE_OK ? path : QString();
}

std::unique_ptr<frmDokStand> WindowOnDistrictB(int rows, const QString &year)
{
    const QString path = FullCatalogueLogbook(rows);
    Settings().setPathDB(path);
    Settings().setRunPathDB(path);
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
    if (grid->Rows() < 2 || grid->TextMatrix(1, 1) == QLatin1String("Keine Daten"))
        state.SkipWithError("the grid is empty");
    state.counters["rows"] = grid->Rows() - 1;
    state.counters["cols"] = grid->Cols() - 2;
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
    // A message or error box would stop the run.
    SetMsgBoxHandler([](const MsgBoxCall &call) {
        qFatal("box shown: %s", qPrintable(call.text));
        return int(Vb::OK);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
