// The logbook and QSL statistics and the QSOs per weekday and hour on generated logbooks of
// 100,000 and 1,000,000 QSOs, through the database layer against the same work in raw SQLite:
// the walk over both status letters of every QSO, and the walk over the day and time of every
// QSO of " Alle Daten", without and with both filters, counted by weekday and hour. Targets:
// 0.2 s at 100,000 QSOs, 1 s at 1,000,000.
#include "LogbookGenerator.h"
#include "statistics/LogbuchStatistik.h"
#include "platform/db/StoredDateTime.h"
#include "statistics/StundenStatistik.h"

#include <QCoreApplication>
#include <QHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const QString kVon = QStringLiteral("#01/01/1900#");
const QString kBis = QStringLiteral("#12/31/2099#");

sqlite3 *RawOpen(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

void Layer_LogbookStatistics(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        const LogbuchStatistik::Counts counts = LogbuchStatistik::Count(path);
        benchmark::DoNotOptimize(LogbuchStatistik::StatistikText(counts));
    }
}

// The same walk: both letters of every row, compared in the program.
void Raw_LogbookStatistics(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        sqlite3 *db = RawOpen(path);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT QslAb, QslAn FROM tblLogbuch", -1, &stmt, nullptr);
        LogbuchStatistik::Counts counts;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto *ab = reinterpret_cast<const char16_t *>(sqlite3_column_text16(stmt, 0));
            const int abBytes = sqlite3_column_bytes16(stmt, 0);
            const auto *an = reinterpret_cast<const char16_t *>(sqlite3_column_text16(stmt, 1));
            const int anBytes = sqlite3_column_bytes16(stmt, 1);
            counts.add(QStringView(ab, abBytes / 2), QStringView(an, anBytes / 2));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(counts.n[0]);
    }
}

void Layer_HourGrid(benchmark::State &state, bool filtered)
{
    const QString path = CachedLogbook(int(state.range(0)));
    const QString sql = StundenStatistik::Sql(kVon, kBis, filtered ? "7 MHz" : "",
                                              filtered ? "SSB" : "");
    for (auto _ : state) {
        const StundenStatistik::Table table = StundenStatistik::Count(path, sql);
        benchmark::DoNotOptimize(StundenStatistik::GridTexts(&table));
    }
}

// The same walk: the day and time of every row of the period, the weekday of each day's text
// read once, the hour of every time.
void Raw_HourGrid(benchmark::State &state, bool filtered)
{
    const QString path = CachedLogbook(int(state.range(0)));
    const char *sql = filtered ? "SELECT Datum, Zeit FROM tblLogbuch WHERE Datum BETWEEN "
                                 "'1900-01-01' AND '2099-12-31' AND Frequenz = '7 MHz' AND "
                                 "Betriebsart = 'SSB'"
                               : "SELECT Datum, Zeit FROM tblLogbuch WHERE Datum BETWEEN "
                                 "'1900-01-01' AND '2099-12-31'";
    for (auto _ : state) {
        sqlite3 *db = RawOpen(path);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        StundenStatistik::Table table;
        QHash<QString, int> weekdays;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int column) {
                const auto *utf16 = static_cast<const QChar *>(sqlite3_column_text16(stmt, column));
                return QString(utf16, sqlite3_column_bytes16(stmt, column) / 2);
            };
            if (sqlite3_column_type(stmt, 0) == SQLITE_NULL || sqlite3_column_type(stmt, 1) == SQLITE_NULL)
                continue;
            QDate date;
            QTime time;
            const QString datum = text(0);
            auto known = weekdays.constFind(datum);
            if (known == weekdays.constEnd())
                known = weekdays.insert(datum, ReadStoredDateTime(datum, &date, &time)
                                                   ? EngineWeekday(date)
                                                   : 0);
            if (*known == 0 || !ReadStoredDateTime(text(1), &date, &time))
                continue;
            ++table.n[size_t(time.hour())][size_t(*known - 1)];
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(StundenStatistik::GridTexts(&table));
    }
}

}

BENCHMARK(Layer_LogbookStatistics)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_LogbookStatistics)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Layer_HourGrid, all, false)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Raw_HourGrid, all, false)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Layer_HourGrid, filtered, true)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Raw_HourGrid, filtered, true)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
