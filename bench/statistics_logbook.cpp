// The logbook and QSL statistics and the QSOs per weekday and hour on generated logbooks of
// 100,000 and 1,000,000 QSOs, through the database layer against the same work in raw SQLite:
// the walk over both status letters of every QSO, and the walk over the day and time of every
// QSO of " Alle Daten", without and with both filters, counted by weekday and hour. Targets:
// 0.2 s at 100,000 QSOs, 1 s at 1,000,000.
#include "LeanSqlite.h"
#include "LogbookGenerator.h"
#include "platform/db/StoredDateTime.h"
#include "statistics/LogbuchStatistik.h"
#include "statistics/StundenStatistik.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace {

const QString kVon = QStringLiteral("#01/01/1900#");
const QString kBis = QStringLiteral("#12/31/2099#");

sqlite3 *RawOpen(const QString &path)
{
    sqlite3 *db = nullptr;
    LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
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

// The same walk, as lean as SQLite allows: both letters of every row read as UTF-8 pointers
// and counted by the same rule (a one-letter text is its letter, any other counts only in the
// total).
QStringView Letter(sqlite3_stmt *stmt, int column, char16_t *buffer)
{
    const auto *text = sqlite3_column_text(stmt, column);
    if (!text || sqlite3_column_bytes(stmt, column) != 1 || text[0] >= 0x80)
        return {};
    *buffer = char16_t(text[0]);
    return QStringView(buffer, 1);
}

void Raw_LogbookStatistics(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        sqlite3 *db = RawOpen(path);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT QslAb, QslAn FROM tblLogbuch", -1, &stmt, nullptr);
        LogbuchStatistik::Counts counts;
        char16_t ab = 0, an = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            counts.add(Letter(stmt, 0, &ab), Letter(stmt, 1, &an));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(LogbuchStatistik::StatistikText(counts));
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

// The same walk, as lean as SQLite allows: the day and time of every row of the period as
// UTF-8 pointers, the weekday of each day's text found once (in a hash of its bytes), the
// hour of a stored time "hh:..." read from its two digits, any other text read as the
// engine reads it.
void Raw_HourGrid(benchmark::State &state, bool filtered)
{
    const QString path = CachedLogbook(int(state.range(0)));
    const char *sql = filtered ? "SELECT Datum, Zeit FROM tblLogbuch WHERE Datum BETWEEN "
                                 "'1900-01-01' AND '2099-12-31' AND Frequenz = '7 MHz' AND "
                                 "Betriebsart = 'SSB'"
                               : "SELECT Datum, Zeit FROM tblLogbuch WHERE Datum BETWEEN "
                                 "'1900-01-01' AND '2099-12-31'";
    const auto utf8 = [](sqlite3_stmt *stmt, int column) {
        return std::string_view(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                size_t(sqlite3_column_bytes(stmt, column)));
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (auto _ : state) {
        sqlite3 *db = RawOpen(path);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        StundenStatistik::Table table;
        std::unordered_map<std::string, int> weekdays;
        QDate date;
        QTime time;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) == SQLITE_NULL || sqlite3_column_type(stmt, 1) == SQLITE_NULL)
                continue;
            const std::string_view datum = utf8(stmt, 0);
            auto known = weekdays.find(std::string(datum));
            if (known == weekdays.end())
                known = weekdays
                            .emplace(std::string(datum),
                                     ReadStoredDateTime(QString::fromUtf8(datum.data(), qsizetype(datum.size())),
                                                        &date, &time)
                                         ? EngineWeekday(date)
                                         : 0)
                            .first;
            if (known->second == 0)
                continue;
            const std::string_view zeit = utf8(stmt, 1);
            int hour;
            const bool stored = zeit.size() == 8 && zeit[2] == ':' && zeit[5] == ':'
                                && isDigit(zeit[0]) && isDigit(zeit[1]) && zeit[3] >= '0'
                                && zeit[3] <= '5' && isDigit(zeit[4]) && zeit[6] >= '0'
                                && zeit[6] <= '5' && isDigit(zeit[7]);
            if (stored)
                hour = (zeit[0] - '0') * 10 + (zeit[1] - '0');
            else if (ReadStoredDateTime(QString::fromUtf8(zeit.data(), qsizetype(zeit.size())), &date, &time))
                hour = time.hour();
            else
                continue;
            if (hour > 23)
                continue;
            ++table.n[size_t(hour)][size_t(known->second - 1)];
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
