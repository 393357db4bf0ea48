// The award evaluations over generated logbooks of 100,000 and 1,000,000 QSOs, each beside the
// same work done on the raw SQLite C API: the squares evaluation and the QSO list of one
// square, the zones evaluation and the QSO list of one zone; and the zones report written to a
// text file, whose time must grow in step with the logbook.
#include "LogbookGenerator.h"
#include "awards/AwardFilterRow.h"
#include "awards/SquaresEvaluation.h"
#include "awards/ZonesEvaluation.h"
#include "awards/ZonesReport.h"
#include "logbook/clsQsoListen.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Reads every column of every row of a raw query as text; returns the rows.
long RawRows(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    long rows = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                    sqlite3_column_bytes(stmt, c)));
            ++rows;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// No box may stop a run: any message counts as an error.
struct NoBoxes {
    bool shown = false;
    NoBoxes()
    {
        SetMsgBoxHandler([this](const MsgBoxCall &) {
            shown = true;
            return int(Vb::OK);
        });
    }
    ~NoBoxes() { SetMsgBoxHandler(nullptr); }
};

void BM_SquaresEvaluation(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        const SquaresEvaluation result = SquaresEvaluation::Run(path, QString());
        if (result.QsoCount() == 0)
            state.SkipWithError("no QSO counted");
        state.counters["qsos"] = result.QsoCount();
    }
}
void BM_SquaresEvaluationRaw(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRows(
            path, "SELECT substr(Locator,1,4) AS Mittelfeld, count(*) AS Anzahl FROM (SELECT "
                  "DISTINCT CallRuft, CallVerkehrtMit, Datum, Zeit, Frequenz, Betriebsart, "
                  "Locator FROM tblLogbuch WHERE CallRuft LIKE 'D%' AND Locator LIKE 'J%') "
                  "GROUP BY substr(Locator,1,4) ORDER BY substr(Locator,1,4)"));
}

void BM_SquareList(benchmark::State &state)
{
    NoBoxes boxes;
    clsQsoListen query;
    query.setPathDB(CachedLogbook(int(state.range(0))));
    query.setListType(QStringLiteral("QsoZumLocator"));
    query.setSelMittelfeld(QStringLiteral("JO62"));
    for (auto _ : state) {
        ListView list;
        query.LoadListView(&list);
        state.counters["rows"] = query.SearchResultCount();
    }
    if (boxes.shown)
        state.SkipWithError("a message box was shown");
}
void BM_SquareListRaw(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRows(path, "SELECT * FROM tblLogbuch WHERE "
                                               "substr(CallRuft,1,1)='D' AND "
                                               "substr(Locator,1,4)='JO62'"));
}

void BM_ZonesEvaluation(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        const ZonesEvaluation result = ZonesEvaluation::Run(path, ZoneKind::Cq(), QString());
        if (result.Count() == 0)
            state.SkipWithError("no zone found");
        state.counters["zones"] = result.Count();
    }
}
void BM_ZonesEvaluationRaw(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRows(path, "SELECT CqZone AS Zone, count(*) AS Anzahl FROM "
                                               "tblLogbuch WHERE CqZone <> '' GROUP BY CqZone "
                                               "ORDER BY CqZone"));
}

// Zone 25 (Japan): a list of a few per cent of the logbook.
void BM_ZoneList(benchmark::State &state)
{
    NoBoxes boxes;
    clsQsoListen query;
    query.setPathDB(CachedLogbook(int(state.range(0))));
    query.setListType(QStringLiteral("QsoZurZone"));
    query.setSelZoneType(QStringLiteral("Cq"));
    query.setSelZone(25);
    for (auto _ : state) {
        ListView list;
        query.LoadListView(&list);
        state.counters["rows"] = query.SearchResultCount();
    }
    if (boxes.shown)
        state.SkipWithError("a message box was shown");
}
void BM_ZoneListRaw(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RawRows(path, "SELECT * FROM tblLogbuch WHERE CAST(CqZone AS INTEGER) = 25"));
}

void BM_ZonesReportTextFile(benchmark::State &state)
{
    NoBoxes boxes;
    const QString path = CachedLogbook(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zonen.txt"));
    for (auto _ : state) {
        if (!ZonesReport::Output(QStringLiteral("1"), file, ZoneKind::Cq(), AwardFilters{}, path))
            state.SkipWithError("the report failed");
    }
    if (boxes.shown)
        state.SkipWithError("a message box was shown");
    state.counters["qsos"] = double(state.range(0));
}

#define AWARD_BENCHMARK(name)                                                                  \
    BENCHMARK(name)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3)
AWARD_BENCHMARK(BM_SquaresEvaluation);
AWARD_BENCHMARK(BM_SquaresEvaluationRaw);
AWARD_BENCHMARK(BM_SquareList);
AWARD_BENCHMARK(BM_SquareListRaw);
AWARD_BENCHMARK(BM_ZonesEvaluation);
AWARD_BENCHMARK(BM_ZonesEvaluationRaw);
AWARD_BENCHMARK(BM_ZoneList);
AWARD_BENCHMARK(BM_ZoneListRaw);
AWARD_BENCHMARK(BM_ZonesReportTextFile);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
