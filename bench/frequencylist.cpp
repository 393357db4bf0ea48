// The frequency list with 10,000 stations (the table does not grow with the logbook): filling
// the list view through the station record, and the text-file report. Orientation: under
// 0.2 s each.
#include "frequencylist/clsFrequenzliste.h"
#include "frequencylist/FrequenzlisteReport.h"
#include "LeanSqlite.h"
#include "LogbookGenerator.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kStations = 10000;
QString g_path;
QString g_folder;

// A logbook whose frequency list holds kStations stations in 40 services.
void MakeDatabase(const QString &path)
{
    GenerateLogbook(path, 0);
    sqlite3 *db = nullptr;
    LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE);
    sqlite3_exec(db,
                 "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                 "INSERT INTO tblFrequenzliste (Station, Dienst, Betriebsart, Modus, Kanal, Bemerkung, "
                 "Sendungsart, Frequenz) SELECT 'Station ' || i, 'Dienst ' || (i % 40), 'AM', 'A3E', "
                 "i % 100, 'Bemerkung', 'Rundfunk', 1000 + i * 2.5 FROM n; COMMIT;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void ListFill(benchmark::State &state)
{
    clsFrequenzliste station;
    station.setPathDB(g_path);
    ListView list;
    for (auto _ : state) {
        station.LoadListFrequenzliste(&list);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rows"] = list.rowCount();
}
BENCHMARK(ListFill)->Unit(benchmark::kMillisecond);

void TextReport(benchmark::State &state)
{
    Settings().setPathDB(g_path);
    const QString file = g_folder + "/Frequenzliste.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(OutputFrequenzliste(QStringLiteral("1"), file));
}
BENCHMARK(TextReport)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    SetSettingsFilePath(dir.filePath("Murvex.ini"));
    g_path = dir.filePath("Murvex.mdb");
    MakeDatabase(g_path);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
