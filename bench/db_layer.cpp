// The database layer against the raw SQLite C API on generated logbooks: open + seek + load
// one QSO, the logbook list's query, a walk over every column reading two fields and the month
// and week statistics at 100,000 and 1,000,000 QSOs; add one QSO, the
// call search, a full walk ordered by call and the DOK cross-tab over all districts at 100,000.
// Prints the layer/raw ratios.
#include "BenchMachine.h"
#include "LeanSqlite.h"
#include "logbook/clsQslAbAn.h"
#include "LogbookGenerator.h"
#include "logbooklist/SelectionQuery.h"
#include "logbooklist/SelectionRows.h"
#include "platform/db/Db.h"
#include "RawReport.h"
#include "statistics/QsoStatistik.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kQsos = 100000;
QString g_path;   // the logbook of the rows at one size (a copy: one of them writes)

void Check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// ---- raw helpers ----
sqlite3 *RawOpen(bool readOnly, const QString &path = g_path)
{
    sqlite3 *db = nullptr;
    LeanOpen(path.toUtf8().constData(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    return db;
}

QString RawText(sqlite3_stmt *stmt, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                             sqlite3_column_bytes(stmt, col));
}

// A connection of its own with one prepared statement; both are closed at the end.
struct RawStatement {
    RawStatement(bool readOnly, const char *sql, const QString &path = g_path)
        : db(RawOpen(readOnly, path))
    {
        Check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db);
    }
    ~RawStatement()
    {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
};

// Runs a query and reads the given columns of every row as texts.
long RawQuery(const char *sql, std::initializer_list<int> cols, const QString &path = g_path)
{
    RawStatement q(true, sql, path);
    long rows = 0;
    while (sqlite3_step(q.stmt) == SQLITE_ROW) {
        for (int c : cols)
            benchmark::DoNotOptimize(RawText(q.stmt, c));
        ++rows;
    }
    return rows;
}

long LayerQuery(const QString &sql, std::initializer_list<const char *> fields,
                const QString &path = g_path)
{
    Database db = OpenDatabase(path, false, true);
    Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
    long rows = 0;
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    while (!rs.Eof()) {
        for (const char *f : fields)
            benchmark::DoNotOptimize(rs.Fields(f).Value().toStringOrEmpty());
        ++rows;
        rs.MoveNext();
    }
    return rows;
}

// Runs a query and hands every field of every row to read.
template <typename Read>
void LayerWalk(const QString &sql, Read read)
{
    Database db = OpenDatabase(g_path, false, true);
    Recordset rs = db.OpenRecordset(sql);
    const int fields = rs.FieldCount();
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    while (!rs.Eof()) {
        for (int f = 0; f < fields; ++f)
            read(rs.Fields(f).Value());
        rs.MoveNext();
    }
}

const char *kLoadFields[] = {"CallRuft", "CallRuftOp", "CallRuftQth", "QslVia", "CallVerkehrtMit",
                             "Frequenz", "Betriebsart", "Rapport", "Datum", "Zeit", "Bemerkung1",
                             "Bemerkung2", "Dok", "Locator", "CqZone", "ItuZone", "QslAb", "QslAn",
                             "DatumQslAb", "DatumQslAn", "QslAbNr", "SwlModus", "EigenesCall",
                             "EigenerDok", "EigenerLocator", "EigeneStation", "EigeneAntenne"};

// ---- 1. open + seek + load one QSO ----
void Layer_OpenSeekLoad(benchmark::State &state)
{
    const int qsos = int(state.range(0));
    const QString path = CachedLogbook(qsos);
    int n = 1;
    for (auto _ : state) {
        Database db = OpenDatabase(path, false, true);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", n);
        for (const char *f : kLoadFields)
            benchmark::DoNotOptimize(rs.Fields(f).Value().toStringOrEmpty());
        n = (n + 7919) % qsos + 1;
    }
}

// The lean raw side: the same 27 fields named in the statement, found by the row id, read
// as SQLite's UTF-8 texts.
void Raw_OpenSeekLoad(benchmark::State &state)
{
    const int qsos = int(state.range(0));
    const QString path = CachedLogbook(qsos);
    static const QByteArray sql = [] {
        QByteArray text = "SELECT ";
        for (const char *f : kLoadFields)
            text += QByteArray(f) + ", ";
        text.chop(2);
        return text + " FROM tblLogbuch WHERE IndexLogbuch = ?1";
    }();
    const QByteArray file = path.toUtf8();
    int n = 1;
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_stmt *stmt = nullptr;
        Check(LeanOpen(file.constData(), &db, SQLITE_OPEN_READONLY), db);
        Check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr), db);
        sqlite3_bind_int(stmt, 1, n);
        qint64 bytes = 0;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < int(std::size(kLoadFields)); ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += sqlite3_column_bytes(stmt, c);
            }
        }
        benchmark::DoNotOptimize(bytes);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        n = (n + 7919) % qsos + 1;
    }
}

// ---- 2. add one QSO ----
void Layer_AddQso(benchmark::State &state)
{
    for (auto _ : state) {
        Database db = OpenDatabase(g_path, false, false);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        rs.AddNew();
        benchmark::DoNotOptimize(rs.Fields("IndexLogbuch").toLongLong());
        rs.Fields("CallRuft") = "DL9ZZZ";
        rs.Fields("CallSelect") = "DL9ZZZ";
        rs.Fields("CallVerkehrtMit") = "DE0XQZ";
        rs.Fields("CallVerkehrtMitSelect") = "DE0XQZ";
        rs.Fields("Frequenz") = "7 MHz";
        rs.Fields("Betriebsart") = "SSB";
        rs.Fields("Rapport") = "59";
        rs.Fields("Datum") = "14.12.2026";
        rs.Fields("Zeit") = "12:34:56";
        rs.Fields("QslAb") = "N";
        rs.Fields("QslAn") = "K";
        rs.Fields("QslAbNr") = 0;
        rs.Fields("SwlModus") = false;
        rs.Fields("EigenesCall") = 1;
        rs.Fields("EigenerDok") = 1;
        rs.Fields("EigenerLocator") = 1;
        rs.Fields("EigeneStation") = 1;
        rs.Fields("EigeneAntenne") = 1;
        rs.Update();
    }
}

void Raw_AddQso(benchmark::State &state)
{
    for (auto _ : state) {
        RawStatement q(false,
                       "INSERT INTO tblLogbuch (CallRuft, CallSelect, CallVerkehrtMit, "
                       "CallVerkehrtMitSelect, Frequenz, Betriebsart, Rapport, Datum, Zeit, "
                       "QslAb, QslAn, QslAbNr, SwlModus, EigenesCall, EigenerDok, "
                       "EigenerLocator, EigeneStation, EigeneAntenne) VALUES (?1, ?2, ?3, "
                       "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)");
        const char *texts[] = {"DL9ZZZ", "DL9ZZZ", "DE0XQZ", "DE0XQZ", "7 MHz", "SSB", "59",
                               "2026-12-14", "12:34:56", "N", "K"};
        for (int i = 0; i < 11; ++i)
            sqlite3_bind_text(q.stmt, i + 1, texts[i], -1, SQLITE_STATIC);
        sqlite3_bind_int(q.stmt, 12, 0);
        sqlite3_bind_int(q.stmt, 13, 0);
        for (int i = 14; i <= 18; ++i)
            sqlite3_bind_int(q.stmt, i, 1);
        Check(sqlite3_step(q.stmt), q.db);
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(q.db));
    }
}

// ---- 3. call search ----
void Layer_CallSearch(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LayerQuery(
            "SELECT * From tblLogbuch WHERE ((CallSelect Like 'DL1A*'));",
            {"IndexLogbuch", "CallRuft", "Datum", "Zeit", "Frequenz", "Betriebsart", "Rapport",
             "QslAb", "QslAn"}));
}

void Raw_CallSearch(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RawQuery(
            "SELECT * FROM tblLogbuch WHERE CallSelect LIKE 'DL1A%'", {0, 1, 11, 12, 8, 9, 10, 19, 20}));
}

// ---- 4. full walk ordered by call: every field of every row ----
void Layer_FullWalk(benchmark::State &state)
{
    for (auto _ : state)
        LayerWalk("SELECT * From tblLogbuch ORDER BY CallRuft;",
                  [](const auto &value) { benchmark::DoNotOptimize(value.toStringOrEmpty()); });
}

void Raw_FullWalk(benchmark::State &state)
{
    for (auto _ : state) {
        // Every row read in the table's order and sorted: for all rows that is leaner than
        // the plan SQLite picks by itself, a walk of the call's index with one lookup per row.
        RawStatement q(true, "SELECT * FROM tblLogbuch ORDER BY +CallRuft COLLATE NOCASE");
        const int fields = sqlite3_column_count(q.stmt);
        while (sqlite3_step(q.stmt) == SQLITE_ROW)
            for (int f = 0; f < fields; ++f)
                benchmark::DoNotOptimize(RawText(q.stmt, f));
    }
}

// ---- 4a. the logbook list's query: every QSO in the list's order, the columns of its eight
// default fields read (the number, call, QSL via, day, time, frequency, mode, report, partner) ----
const char *const kListQuery = "SELECT * FROM tblLogbuch ORDER BY CallRuft, Datum, Zeit;";
const char *const kListFields[] = {"IndexLogbuch", "CallRuft", "QslVia", "Datum", "Zeit",
                                   "Frequenz", "Betriebsart", "Rapport", "CallVerkehrtMit"};

// The layer's way of reading the list, as the logbook list reads it (SelectionRows): the
// numbers in the list's order, the columns of the eight default fields of the rows in one
// scan of the table, each row turned into the list's compact row and put at its place in the
// list's order as it is read. Both sides sum
// each QSO number times its place in the list, so they are seen to give the same rows in the
// same order.
std::map<long, qint64> g_listOrderSum[2];   // per size: layer, raw

void Layer_ListQuery(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    const clsQslAbAn codes;
    OutputFieldFlags fields{};
    for (int field = 0; field < DefaultOutputFieldCount; ++field)
        fields[size_t(field)] = true;
    for (auto _ : state) {
        SelectionRows selection(path, SelectionQuery::Statement(SelectionCriteria{}), codes);
        ListRows rows;
        rows.Reserve(int(selection.Count()), 2 + DefaultOutputFieldCount + 1);
        benchmark::DoNotOptimize(selection.ReadList(rows, fields));
        state.PauseTiming();
        qint64 sum = 0;
        for (int row = 0; row < rows.Size(); ++row)
            sum += rows.Cell(row, 0).toLongLong() * (row + 1);
        g_listOrderSum[0][long(state.range(0))] = sum;
        state.ResumeTiming();
    }
}

// For reference: the same query as a dynaset of the recordset, its nine fields read as values.
void Layer_ListQueryDynaset(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        Database db = OpenDatabase(path, false, true);
        Recordset rs = db.OpenRecordset(kListQuery, dbOpenDynaset);
        const QStringList names = rs.FieldNames();
        std::vector<int> columns;
        for (const char *name : kListFields)
            for (int c = 0; c < names.size(); ++c)
                if (names[c].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    columns.push_back(c);
        qint64 sum = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            sum += rs.Fields(columns[0]).Value().toLongLong();
            for (size_t c = 1; c < columns.size(); ++c)
                sum += rs.Fields(columns[c]).Value().storedText().size();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// As the logbook list reads its rows: the numbers in the list's order over the covering index
// of call, date and time, the rows in one scan of the table, gathered into that order; the
// file opened for one thread, as the layer opens it.
void Raw_ListQuery(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        RawListRows rows(path, "SELECT IndexLogbuch FROM tblLogbuch ORDER BY CallRuft, Datum, Zeit",
                         "SELECT IndexLogbuch, CallRuft, QslVia, Datum, Zeit, Frequenz, "
                         "Betriebsart, Rapport, CallVerkehrtMit FROM tblLogbuch");
        qint64 bytes = 0;
        qint64 sum = 0;
        for (size_t row = 0; row < rows.Size(); ++row) {
            const char *cells = rows.Cells(row);
            if (!cells)
                continue;
            sum += rows.Id(row) * qint64(row + 1);
            for (int c = 1; c < 9; ++c)
                bytes += qint64(RawCells::Next(cells).size());
        }
        g_listOrderSum[1][long(state.range(0))] = sum;
        benchmark::DoNotOptimize(bytes);
    }
}

// ---- 4b. a walk over a dynaset on every column, reading two fields by name, against the
// lean walk over those two ----
void Layer_TwoFieldWalk(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        Database db = OpenDatabase(path, false, true);
        Recordset rs = db.OpenRecordset("SELECT * FROM tblLogbuch", dbOpenDynaset);
        qint64 size = 0;
        for (; !rs.Eof(); rs.MoveNext())
            size += rs.Fields("QslAb").Value().storedText().size()
                    + rs.Fields("QslAn").Value().storedText().size();
        benchmark::DoNotOptimize(size);
    }
}

void Raw_TwoFieldWalk(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        RawStatement q(true, "SELECT QslAb, QslAn FROM tblLogbuch", path);
        qint64 size = 0;
        while (sqlite3_step(q.stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(q.stmt, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(q.stmt, 1));
            size += sqlite3_column_bytes(q.stmt, 0) + sqlite3_column_bytes(q.stmt, 1);
        }
        benchmark::DoNotOptimize(size);
    }
}

// ---- 5. DOK cross-tab over all districts ----
void Layer_DokCrosstab(benchmark::State &state)
{
    for (auto _ : state)
        LayerWalk(
            "TRANSFORM Count(tblLogbuch.IndexLogbuch) AS [Anzahl] SELECT tblDoks.DOK, tblDoks.Ortskenner "
            "FROM tblDoks LEFT JOIN tblLogbuch ON tblDoks.DOK = tblLogbuch.DOK "
            "GROUP BY tblDoks.DOK, tblDoks.Ortskenner ORDER BY tblDoks.DOK PIVOT tblLogbuch.Frequenz;",
            [](const auto &value) { benchmark::DoNotOptimize(value); });
}

void Raw_DokCrosstab(benchmark::State &state)
{
    for (auto _ : state) {
        RawStatement q(true, "SELECT d.Dok, d.Ortskenner, l.Frequenz, count(l.IndexLogbuch) "
                             "FROM tblDoks d LEFT JOIN tblLogbuch l ON d.Dok = l.Dok "
                             "GROUP BY d.Dok, d.Ortskenner, l.Frequenz ORDER BY d.Dok");
        std::map<std::string, std::map<std::string, int>> grid;
        while (sqlite3_step(q.stmt) == SQLITE_ROW) {
            const char *dok = reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 0));
            const char *freq = reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 2));
            grid[dok][freq ? freq : "<>"] = sqlite3_column_int(q.stmt, 3);
        }
        benchmark::DoNotOptimize(grid);
    }
}

// ---- 6. month and week statistics, as the statistics window runs them ----
const QString kFrom = "#01/01/1990#";
const QString kTo = "#12/31/2026#";

// The evaluation counts its groups in one walk over the day of every QSO of the period.
void LayerStatistics(benchmark::State &state, int auswertung)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QsoStatistik::Count(path, auswertung, kFrom, kTo));
}

void Layer_MonthStatistics(benchmark::State &state)
{
    LayerStatistics(state, QsoStatistik::ProMonat);
}

void Layer_WeekStatistics(benchmark::State &state)
{
    LayerStatistics(state, QsoStatistik::ProWoche);
}

// The same walk on the raw C API: the day of every QSO of the period counted per text (UTF-8
// bytes), each day's period made once in an ordered map.
template <typename Label>
void RawPeriodWalk(benchmark::State &state, Label label)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        RawStatement q(true, "SELECT Datum FROM tblLogbuch WHERE Datum BETWEEN '1990-01-01' AND "
                             "'2026-12-31'", path);
        std::unordered_map<std::string, long> days;
        while (sqlite3_step(q.stmt) == SQLITE_ROW)
            ++days[std::string(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 0)),
                               size_t(sqlite3_column_bytes(q.stmt, 0)))];
        std::map<std::string, long> periods;
        char text[16];
        for (const auto &[day, qso] : days) {
            int y = 0, m = 0, d = 0;
            if (std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d) == 3) {
                label(text, sizeof text, y, m, d);
                periods[text] += qso;
            }
        }
        benchmark::DoNotOptimize(periods);
    }
}

void Raw_MonthStatistics(benchmark::State &state)
{
    RawPeriodWalk(state, [](char *text, size_t size, int y, int m, int) {
        std::snprintf(text, size, "%04d/%02d", y, m);
    });
}

// Weeks begin on Sunday, week 1 holds 1 January.
void Raw_WeekStatistics(benchmark::State &state)
{
    RawPeriodWalk(state, [](char *text, size_t size, int y, int m, int d) {
        const int jan1 = QDate(y, 1, 1).dayOfWeek() % 7;   // Sunday 0
        std::snprintf(text, size, "%04d/%02d", y, (QDate(y, m, d).dayOfYear() - 1 + jan1) / 7 + 1);
    });
}

// For reference: the grouped statements the evaluations once ran, which sort every QSO.
void RawGrouped_MonthStatistics(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawQuery(
            "SELECT strftime('%Y/%m', Datum) AS Monat, count(IndexLogbuch) AS QSO FROM tblLogbuch "
            "WHERE Datum BETWEEN '1990-01-01' AND '2026-12-31' GROUP BY 1 ORDER BY 1",
            {0, 1}, path));
}

void RawGrouped_WeekStatistics(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawQuery(
            "SELECT strftime('%Y', Datum) || '/' || printf('%02d', (strftime('%j', Datum) + 6 "
            "+ strftime('%w', Datum, 'start of year')) / 7) AS Woche, count(IndexLogbuch) AS QSO "
            "FROM tblLogbuch WHERE Datum BETWEEN '1990-01-01' AND '2026-12-31' "
            "GROUP BY 1 ORDER BY 1",
            {0, 1}, path));
}

}

// Rows measured at both sizes.
void BothSizes(benchmark::internal::Benchmark *b)
{
    b->Arg(100000)->Arg(1000000);
}

BENCHMARK_IN_RUN_ORDER(Layer_OpenSeekLoad)->Apply(BothSizes);
BENCHMARK_IN_RUN_ORDER(Raw_OpenSeekLoad)->Apply(BothSizes);
BENCHMARK(Layer_CallSearch);
BENCHMARK(Raw_CallSearch);
BENCHMARK(Layer_FullWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_FullWalk)->Unit(benchmark::kMillisecond);
BENCHMARK_IN_RUN_ORDER(Layer_ListQuery)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_IN_RUN_ORDER(Raw_ListQuery)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(Layer_ListQueryDynaset)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_IN_RUN_ORDER(Layer_TwoFieldWalk)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_IN_RUN_ORDER(Raw_TwoFieldWalk)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(Layer_DokCrosstab)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_DokCrosstab)->Unit(benchmark::kMillisecond);
BENCHMARK_IN_RUN_ORDER(Layer_MonthStatistics)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_IN_RUN_ORDER(Raw_MonthStatistics)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_IN_RUN_ORDER(Layer_WeekStatistics)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_IN_RUN_ORDER(Raw_WeekStatistics)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(RawGrouped_MonthStatistics)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(RawGrouped_WeekStatistics)->Apply(BothSizes)->Unit(benchmark::kMillisecond);
// Last, so that the writes and their flushes to disk do not disturb the reading runs.
BENCHMARK(Layer_AddQso);
BENCHMARK(Raw_AddQso);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // MURVEX_BENCH_DB names a file to make (or to reuse when it exists) for the rows at one
    // size; otherwise they work on a temporary copy of the kept logbook (one of them writes).
    QTemporaryDir dir;
    g_path = qEnvironmentVariable("MURVEX_BENCH_DB");
    if (g_path.isEmpty()) {
        g_path = dir.path() + "/Murvex.mdb";
        QFile::copy(CachedLogbook(kQsos), g_path);
    } else if (!QFile::exists(g_path)) {
        std::printf("Generating a logbook of %d QSOs ...\n", kQsos);
        GenerateLogbook(g_path, kQsos);
    }
    // Five repetitions of each benchmark unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!given)
        args.push_back(repetitions.data());
    RunBenchmarksWithMedians(int(args.size()), args.data());
    for (const auto &[qsos, sum] : g_listOrderSum[0])
        if (g_listOrderSum[1].count(qsos))
            std::printf("ListQuery/%ld: rows in list order %s\n", qsos,
                        g_listOrderSum[1][qsos] == sum ? "equal on both sides" : "DIFFERENT");
    return 0;
}
