// The award evaluations over generated logbooks of 100,000 and 1,000,000 QSOs, each beside the
// same work done on the raw SQLite C API: the squares evaluation and the QSO list of one
// square.
#include "LogbookGenerator.h"
#include "awards/AwardFilterRow.h"
#include "awards/SquaresEvaluation.h"
#include "logbook/clsQsoListen.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"

#include <QApplication>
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

#define AWARD_BENCHMARK(name)                                                                  \
    BENCHMARK(name)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3)
AWARD_BENCHMARK(BM_SquaresEvaluation);
AWARD_BENCHMARK(BM_SquaresEvaluationRaw);
AWARD_BENCHMARK(BM_SquareList);
AWARD_BENCHMARK(BM_SquareListRaw);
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
