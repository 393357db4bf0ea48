// The call list of a whole logbook, from query to model: clsQsoListen::LoadListView with the
// call-list columns over 100,000 and 1,000,000 QSOs of one station, and the search dialog's
// prefix search "*", which lists every QSO through the Like pattern (the list view not shown).
// Beside them: the call query alone through the database layer beside SQLite's C API
// (BM_CallQuery, with their ratio), and the peak memory of a filled list, alone and shown in the real main window.
//
// The peak memory is the process's high-water mark, so it is measured in a run of its own:
//   bench_listview_callquery --benchmark_filter='BM_CallListPeakMemory/1000000'
// (the logbook made beforehand by any other run, so its making does not count), and with the
// list shown in the real main window:
//   bench_listview_callquery --benchmark_filter='BM_CallListPeakMemoryInMainWindow/1000000'

#include "BenchMain.h"
#include "LeanSqlite.h"
#include "logbook/clsQsoListen.h"
#include "LogbookGenerator.h"
#include "mainwindow/frmMain.h"
#include "PeakMemory.h"
#include "platform/db/Db.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sqlite3.h>

namespace {
QString logbook(int rows)
{
    GeneratorOptions options;
    options.everyBaseCall = QStringLiteral("DL1ABC");
    return CachedLogbook(rows, options);
}

void BM_CallListFromQuery(benchmark::State &state)
{
    const int rows = int(state.range(0));
    clsQsoListen query;
    query.setPathDB(logbook(rows));
    query.setListType(QStringLiteral("QsoZumCall"));
    query.setGridInLists(true);
    query.setSearchCall(QStringLiteral("dl1abc"));
    for (auto _ : state) {
        ListView list;
        query.LoadListView(&list);
        if (query.SearchResultCount() != rows || list.rowCount() != rows)
            state.SkipWithError("the list does not hold every QSO");
        state.PauseTiming();
        list.clearRows();   // not part of the fill
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// One fill of the call list, kept while the peak is read.
void BM_CallListPeakMemory(benchmark::State &state)
{
    const int rows = int(state.range(0));
    clsQsoListen query;
    query.setPathDB(logbook(rows));
    query.setListType(QStringLiteral("QsoZumCall"));
    query.setSearchCall(QStringLiteral("dl1abc"));
    const double before = PeakMegabytes();
    for (auto _ : state) {
        ListView list;
        query.LoadListView(&list);
        if (list.rowCount() != rows)
            state.SkipWithError("the list does not hold every QSO");
        state.counters["peak_MB"] = PeakMegabytes();
    }
    state.counters["before_MB"] = before;
}
BENCHMARK(BM_CallListPeakMemory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The call list as the user meets it: the main window shown on the logbook, the call typed
// into "txtCallRuft" and the field left, the list of every QSO of the station filled and
// painted in the window. The peak is read after the paint; "before_MB" is the peak with the
// main window shown and its list still empty.
void BM_CallListPeakMemoryInMainWindow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = logbook(rows);
    Settings().setPathDB(path);
    Settings().setRunPathDB(path);
    LookupLists().setPathDB(path);
    auto window = std::make_unique<frmMain>();
    window->show();
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QApplication::processEvents();
    QApplication::processEvents();
    auto *call = window->findChild<QLineEdit *>(QStringLiteral("txtCallRuft"));
    auto *list = window->findChild<ListView *>(QStringLiteral("lvwQso"));
    const double before = PeakMegabytes();
    for (auto _ : state) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(call, &in);
        call->setText(QStringLiteral("DL1ABC"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(call, &out);
        list->repaint();
        QApplication::processEvents();
        if (list->rowCount() < rows)
            state.SkipWithError(qPrintable(QStringLiteral("the list holds %1 rows").arg(list->rowCount())));
        state.counters["peak_MB"] = PeakMegabytes();
    }
    state.counters["before_MB"] = before;
}
BENCHMARK(BM_CallListPeakMemoryInMainWindow)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The call query beside its lean raw side, in one benchmark so that both run alternately on
// the same core under the same load: the layer opens the file and runs the statement of the
// call list (which names the fields the list shows) as the call list reads it, each row
// straight from the engine, texts into the list's reusable buffer; the raw side opens the
// file, runs the same search naming the same fields and reads them as SQLite's UTF-8 texts.
// Each iteration runs both; the counters give the medians and their ratio (goal: at most 1.5).
//   bench_listview_callquery --benchmark_filter=BM_CallQuery/
const char *const kCallListFields[] = {"IndexLogbuch", "CallRuft", "QslVia", "Datum",
                                       "Zeit", "Frequenz", "Betriebsart", "QslAn"};

// The statement the call list runs for "DL1ABC".
QString CallListStatement()
{
    clsQsoListen query;
    query.setListType(QStringLiteral("QsoZumCall"));
    query.setSearchCall(QStringLiteral("DL1ABC"));
    return query.ListStatement();
}

qint64 LayerCallQuery(const QString &path, const QString &sql)
{
    Database db = OpenDatabase(path, false, true);
    std::vector<int> shown;
    QString buffer;
    qint64 found = 0;
    db.ReadRows(sql, [&](const DbRowView &row) {
        if (shown.empty())
            for (const char *name : kCallListFields)
                shown.push_back(row.ColumnOf(name));
        ++found;
        benchmark::DoNotOptimize(row.Integer(shown[0]));
        for (size_t c = 1; c < shown.size(); ++c) {
            row.TextInto(shown[c], buffer);
            benchmark::DoNotOptimize(buffer.constData());
        }
    });
    return found;
}

qint64 RawCallQuery(const QByteArray &path)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    qint64 found = -1;
    if (LeanOpen(path.constData(), &db, SQLITE_OPEN_READONLY) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "SELECT IndexLogbuch, CallRuft, QslVia, Datum, Zeit, Frequenz, "
                              "Betriebsart, QslAn FROM tblLogbuch WHERE CallSelect = 'DL1ABC'",
                              -1, &stmt, nullptr) == SQLITE_OK) {
        found = 0;
        qint64 bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++found;
            bytes += sqlite3_column_int64(stmt, 0);
            for (int c = 1; c < 8; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += sqlite3_column_bytes(stmt, c);
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_CallQuery(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = logbook(rows);
    const QByteArray rawPath = path.toUtf8();
    const QString sql = CallListStatement();
    std::vector<double> layer, raw;
    const auto timed = [&](std::vector<double> &times, auto run) {
        const auto start = std::chrono::steady_clock::now();
        const qint64 found = run();
        times.push_back(std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now() - start).count());
        if (found != rows)
            state.SkipWithError("the query does not find every QSO");
    };
    for (auto _ : state) {
        // Which side runs first changes from one iteration to the next.
        if (layer.size() % 2 == 0) {
            timed(layer, [&] { return LayerCallQuery(path, sql); });
            timed(raw, [&] { return RawCallQuery(rawPath); });
        } else {
            timed(raw, [&] { return RawCallQuery(rawPath); });
            timed(layer, [&] { return LayerCallQuery(path, sql); });
        }
    }
    state.counters["layer_ms"] = Median(layer);
    state.counters["raw_ms"] = Median(raw);
    state.counters["ratio"] = Median(layer) / Median(raw);
}
BENCHMARK(BM_CallQuery)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The search dialog's "*": a prefix search on the calling station as saved, every row a match.
void BM_PrefixSearchEveryQso(benchmark::State &state)
{
    const int rows = int(state.range(0));
    clsQsoListen query;
    query.setPathDB(logbook(rows));
    query.setListType(QStringLiteral("QsoZumCall"));
    query.setShowInfoWhenBlank(true);
    query.setSearchExtended(false);
    query.setSearchPrefix(true);
    query.setSearchWorkedCall(false);
    query.setSearchCall(QStringLiteral("*"));
    for (auto _ : state) {
        ListView list;
        query.LoadListView(&list);
        // The generated logbook holds a few sample QSOs beside the generated ones.
        if (query.SearchResultCount() < rows) {
            state.SkipWithError("the search does not find every QSO");
            break;
        }
        state.PauseTiming();
        list.clearRows();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PrefixSearchEveryQso)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_CallListFromQuery)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
}

int main(int argc, char **argv) { return RunBenchmarksOffscreen(argc, argv); }
