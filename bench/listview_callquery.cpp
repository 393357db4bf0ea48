// The call list of a whole logbook, from query to model: clsQsoListen::LoadListView with the
// call-list columns over 100,000 and 1,000,000 QSOs of one station. The list view is not shown.
#include "logbook/clsQsoListen.h"
#include "platform/ListView.h"
#include "platform/db/Db.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {
QString schemaFile()
{
    const std::filesystem::path here(__FILE__);
    return QString::fromStdString((here.parent_path().parent_path() / "data" / "schema.sql").string());
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
}

// A logbook of `rows` QSOs, all with the calling station DL1ABC (under varying prefixes and
// suffixes), so the base-call search lists every row.
QString makeLogbook(const QString &folder, int rows)
{
    const QString path = folder + QStringLiteral("/Murvex-%1.mdb").arg(rows);
    QFile schema(schemaFile());
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(schemaFile()));
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO tblLogbuch (CallRuft, CallSelect, CallRuftOp, CallRuftQth, QslVia, "
              "CallVerkehrtMit, CallVerkehrtMitSelect, Frequenz, Betriebsart, Rapport, Datum, "
              "Zeit, Bemerkung1, Bemerkung2, Dok, Locator, CqZone, ItuZone, QslAb, QslAn, "
              "DatumQslAb, DatumQslAn, QslAbNr, SwlModus, EigenesCall, EigenerDok, "
              "EigenerLocator, EigeneStation, EigeneAntenne) VALUES (?1, 'DL1ABC', 'Hans', "
              "'Köln', ?2, 'DE0XQZ', 'DE0XQZ', ?3, ?4, '59', ?5, ?6, 'tnx', '', 'G-01', "
              "'JO30AB', '14', '28', 'B', ?7, NULL, NULL, 1, 0, 1, 1, 1, 1, 1)",
              -1, &insert, nullptr),
          db);
    const char *calls[] = {"DL1ABC", "DL1ABC/P", "EA8/DL1ABC", "DL1ABC/MM"};
    const char *bands[] = {"7 MHz", "14 MHz", "3,5 MHz", "21 MHz", "28 MHz"};
    const char *modes[] = {"SSB", "CW", "RTTY"};
    const char *received[] = {"K", "B", "D", "N"};
    for (int i = 0; i < rows; ++i) {
        const QByteArray day = QDate(1990, 1, 1).addDays(i % 12000).toString("yyyy-MM-dd").toUtf8();
        const QByteArray time = QTime(0, 0).addSecs((i * 37) % 86400).toString("HH:mm:ss").toUtf8();
        sqlite3_bind_text(insert, 1, calls[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, i % 3 ? "" : "DK0VIA", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, bands[i % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, modes[i % 3], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, time.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, received[i % 4], -1, SQLITE_STATIC);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return path;
}

QString logbook(int rows)
{
    static QTemporaryDir folder;
    static std::map<int, QString> made;
    auto it = made.find(rows);
    if (it == made.end())
        it = made.emplace(rows, makeLogbook(folder.path(), rows)).first;
    return it->second;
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
// The query side alone: the same statement opened as a dynaset and walked.
void BM_CallQueryOnly(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = logbook(rows);
    for (auto _ : state) {
        Database db = OpenDatabase(path, false, true);
        Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT * From tblLogbuch WHERE ((CallSelect='DL1ABC'));"));
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
BENCHMARK(BM_CallQueryOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_CallListFromQuery)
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
