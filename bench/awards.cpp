// The award evaluations over generated logbooks of 100,000 and 1,000,000 QSOs, each beside the
// same work done on the raw SQLite C API: the squares evaluation (and the grouped statement it
// once ran) and the QSO list of one square, the zones evaluation and the QSO list of one zone
// (query and list filled, the raw side filling the same rows from its own query).
// The award reports are measured in reports.cpp.
#include "awards/SquaresEvaluation.h"
#include "awards/ZonesEvaluation.h"
#include "LeanSqlite.h"
#include "logbook/clsQsoListen.h"
#include "LogbookGenerator.h"
#include "NoBoxes.h"
#include "platform/core/KeySet.h"
#include "platform/pages/ListRows.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

// Reads every column of every row of a raw query as text; returns the rows.
long RawRows(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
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

// The same list from a raw query: the rows the list shows (number, call, QSL via, day, time,
// frequency, mode and, with `rst`, the report) read as UTF-8, made into the list's rows and
// handed to a list with the same columns. Returns the rows.
long RawFill(const QString &path, const char *sql, bool rst)
{
    sqlite3 *db = nullptr;
    LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
    sqlite3_stmt *stmt = nullptr;
    ListRows rows;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        const auto text = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                     sqlite3_column_bytes(stmt, c));
        };
        const auto digits = [&](int c, int from, int count) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            int n = 0;
            for (int i = from; i < from + count; ++i)
                n = n * 10 + (t[i] - '0');
            return n;
        };
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            rows.BeginRow(u"IL", sqlite3_column_int64(stmt, 0));
            rows.AddText(text(1));
            rows.AddText(text(2));
            const int year = digits(3, 0, 4), month = digits(3, 5, 2), day = digits(3, 8, 2);
            rows.AddDay(year, month, day, ListRows::DayForm::Digits);
            rows.AddDay(year, month, day, ListRows::DayForm::Dotted);
            rows.AddTime(digits(4, 0, 2), digits(4, 3, 2));
            rows.AddText(text(5));
            rows.AddText(text(6));
            if (rst)
                rows.AddText(text(7));
            rows.EndRow();
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ListView list;
    for (const char *heading : {"Rufzeichen", "Qsl via", "DatumSort", "Datum", "Zeit", "Frequenz",
                                "Betriebsart"})
        list.addColumn(QString::fromLatin1(heading), 1000);
    if (rst)
        list.addColumn(QStringLiteral("RST"), 550);
    const long count = rows.Size();
    list.appendRows(std::move(rows));
    return count;
}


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
// The same walk on the raw C API: the QSOs' seven fields read, equal QSOs found by a key in
// memory (type, then value; the case-blind fields with A-Z folded), the first one counted in
// the square of its own locator.
void BM_SquaresEvaluationRaw(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    const QByteArray sql = SquaresEvaluation::Statement(QString()).toUtf8();
    constexpr bool caseBlind[7] = {true, true, false, false, true, true, true};
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
        sqlite3_stmt *stmt = nullptr;
        KeySet seen;
        std::map<std::string, int> squares;
        std::string key;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                key.clear();
                for (int c = 0; c < 7; ++c) {
                    const int type = sqlite3_column_type(stmt, c);
                    key += char(type);
                    if (type == SQLITE_INTEGER) {
                        const sqlite3_int64 i = sqlite3_column_int64(stmt, c);
                        key.append(reinterpret_cast<const char *>(&i), sizeof i);
                    } else if (type == SQLITE_FLOAT) {
                        const double d = sqlite3_column_double(stmt, c);
                        key.append(reinterpret_cast<const char *>(&d), sizeof d);
                    } else if (type != SQLITE_NULL) {
                        const auto *text = reinterpret_cast<const char *>(
                            sqlite3_column_text(stmt, c));
                        const int bytes = sqlite3_column_bytes(stmt, c);
                        if (bytes < 0xFF) {
                            key += char(bytes);
                        } else {
                            key += '\xFF';
                            key.append(reinterpret_cast<const char *>(&bytes), sizeof bytes);
                        }
                        for (int i = 0; i < bytes; ++i)
                            key += caseBlind[c] && text[i] >= 'A' && text[i] <= 'Z'
                                       ? char(text[i] + ('a' - 'A'))
                                       : text[i];
                    }
                }
                if (seen.Insert(key)) {
                    const auto *locator = reinterpret_cast<const char *>(
                        sqlite3_column_text(stmt, 6));
                    ++squares[std::string(locator, std::min(sqlite3_column_bytes(stmt, 6), 4))];
                }
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        if (squares.empty())
            state.SkipWithError("no QSO counted");
        state.counters["qsos"] = double(seen.Size());
    }
}
// The grouped statement the evaluation once ran, for reference: the engine sorts the QSOs out
// in a temporary tree, which grows out of memory on large logbooks.
void BM_SquaresEvaluationRawDistinct(benchmark::State &state)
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
        state.counters["rows"] = double(RawFill(
            path, "SELECT IndexLogbuch, CallRuft, QslVia, Datum, Zeit, Frequenz, Betriebsart, "
                  "Rapport FROM tblLogbuch WHERE substr(CallRuft,1,1)='D' AND "
                  "substr(Locator,1,4)='JO62'", true));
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
        state.counters["rows"] = double(RawFill(
            path, "SELECT IndexLogbuch, CallRuft, QslVia, Datum, Zeit, Frequenz, Betriebsart "
                  "FROM tblLogbuch WHERE CAST(CqZone AS INTEGER) = 25", false));
}

#define AWARD_BENCHMARK(name)                                                                  \
    BENCHMARK(name)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3)
AWARD_BENCHMARK(BM_SquaresEvaluation);
AWARD_BENCHMARK(BM_SquaresEvaluationRaw);
AWARD_BENCHMARK(BM_SquaresEvaluationRawDistinct);
AWARD_BENCHMARK(BM_SquareList);
AWARD_BENCHMARK(BM_SquareListRaw);
AWARD_BENCHMARK(BM_ZonesEvaluation);
AWARD_BENCHMARK(BM_ZonesEvaluationRaw);
AWARD_BENCHMARK(BM_ZoneList);
AWARD_BENCHMARK(BM_ZoneListRaw);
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
