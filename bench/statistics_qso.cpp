// The QSO statistics with charts on generated logbooks of 100,000 and 1,000,000 QSOs: each of
// the seven evaluations through the database layer against the same grouping in raw SQLite
// (and the band and week evaluations, which walk the QSOs and group in memory, against the
// same walk in raw SQLite), the whole evaluation of the window (list and chart, offscreen) per
// date over " Alle Daten" (one group per day of the logbook, about 10,000), and the same in the
// shown window up to its paint, with a change of the chart type (targets 0.5 s and 0.3 s at
// 100,000).
// Targets: 0.2 s at 100,000 QSOs, 1 s at 1,000,000.
#include "LeanSqlite.h"
#include "LogbookGenerator.h"
#include "platform/db/Db.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ChartControl.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "statistics/frmStatistikQso.h"
#include "statistics/QsoStatistik.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>

namespace {

const QString kVon = QStringLiteral("#01/01/1900#");
const QString kBis = QStringLiteral("#12/31/2099#");

// The same groupings in SQLite's own terms (weeks as the engine counts them: Sunday first,
// week 1 holds 1 January).
const char *const kRaw[] = {
    "SELECT l.Frequenz, count(l.IndexLogbuch) AS QSO, f.Band, f.Sortiertfolge FROM tblFrequenzen f "
    "JOIN tblLogbuch l ON f.Frequenz = l.Frequenz WHERE l.Datum BETWEEN '1900-01-01' AND '2099-12-31' "
    "GROUP BY l.Frequenz, f.Band, f.Sortiertfolge ORDER BY f.Sortiertfolge",
    "SELECT Betriebsart, count(IndexLogbuch) FROM tblLogbuch WHERE Datum BETWEEN '1900-01-01' AND "
    "'2099-12-31' GROUP BY Betriebsart ORDER BY Betriebsart",
    "SELECT Datum, count(IndexLogbuch) FROM tblLogbuch WHERE Datum BETWEEN '1900-01-01' AND "
    "'2099-12-31' GROUP BY Datum ORDER BY Datum",
    "SELECT strftime('%Y', Datum) || '/' || printf('%02d', (strftime('%j', Datum) - 1 + "
    "strftime('%w', Datum, 'start of year')) / 7 + 1) AS Woche, count(IndexLogbuch) FROM tblLogbuch "
    "WHERE Datum BETWEEN '1900-01-01' AND '2099-12-31' GROUP BY 1 ORDER BY 1",
    "SELECT strftime('%Y/%m', Datum), count(IndexLogbuch) FROM tblLogbuch WHERE Datum BETWEEN "
    "'1900-01-01' AND '2099-12-31' GROUP BY 1 ORDER BY 1",
    "SELECT strftime('%Y', Datum) || '/' || ((strftime('%m', Datum) + 2) / 3), count(IndexLogbuch) "
    "FROM tblLogbuch WHERE Datum BETWEEN '1900-01-01' AND '2099-12-31' GROUP BY 1 ORDER BY 1",
    "SELECT strftime('%Y', Datum), count(IndexLogbuch) FROM tblLogbuch WHERE Datum BETWEEN "
    "'1900-01-01' AND '2099-12-31' GROUP BY 1 ORDER BY 1",
};

const char *const kNames[] = {"Band", "Betriebsart", "Datum", "Woche", "Monat", "Quartal", "Jahr"};

// Counts the evaluation's groups and makes the list row of each, as the window does.
void LayerQuery(benchmark::State &state, int auswertung)
{
    const QString path = CachedLogbook(int(state.range(0)));
    for (auto _ : state) {
        const std::vector<QsoStatistik::GroupCount> counts =
            QsoStatistik::Count(path, auswertung, kVon, kBis);
        double total = 0;
        for (const QsoStatistik::GroupCount &count : counts)
            total += double(count.qso);
        qint64 rows = 0;
        for (const QsoStatistik::GroupCount &count : counts)
            rows += QsoStatistik::ReadGroup(auswertung, count, total).row.cells.size();
        benchmark::DoNotOptimize(rows);
    }
}

void RawQuery(benchmark::State &state, int auswertung)
{
    const QByteArray path = CachedLogbook(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        LeanOpen(path.constData(), &db, SQLITE_OPEN_READONLY);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, kRaw[auswertung], -1, &stmt, nullptr);
        qint64 sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sum += sqlite3_column_int64(stmt, 1) + sqlite3_column_bytes(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
    }
}

// The lean raw counterparts of the walks the week and band evaluations make: the day or the
// frequency of every QSO of the period, counted per text in a hash (UTF-8 bytes), then the
// weeks of the days, or the bands of the frequencies (A-Z folded), in an ordered map.
using TextCounts = std::unordered_map<std::string, qint64>;

TextCounts RawCountTexts(const QByteArray &path, const char *sql)
{
    sqlite3 *db = nullptr;
    LeanOpen(path.constData(), &db, SQLITE_OPEN_READONLY);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    TextCounts counts;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        if (text)
            ++counts[std::string(text, size_t(sqlite3_column_bytes(stmt, 0)))];
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return counts;
}

void RawWalkWeeks(benchmark::State &state)
{
    const QByteArray path = CachedLogbook(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        const TextCounts days = RawCountTexts(
            path, "SELECT Datum FROM tblLogbuch WHERE Datum BETWEEN '1900-01-01' AND '2099-12-31'");
        std::map<std::string, qint64> weeks;
        for (const auto &[day, qso] : days) {
            int y = 0, m = 0, d = 0;
            if (std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d) != 3)
                continue;
            const QDate date(y, m, d);
            const int jan1 = QDate(y, 1, 1).dayOfWeek() % 7;   // Sunday 0
            char label[16];
            std::snprintf(label, sizeof label, "%04d/%02d", y, (date.dayOfYear() - 1 + jan1) / 7 + 1);
            weeks[label] += qso;
        }
        benchmark::DoNotOptimize(weeks);
    }
}

void RawWalkBands(benchmark::State &state)
{
    const QByteArray path = CachedLogbook(int(state.range(0))).toUtf8();
    const auto folded = [](std::string text) {
        for (char &c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text;
    };
    for (auto _ : state) {
        const TextCounts written = RawCountTexts(
            path, "SELECT Frequenz FROM tblLogbuch WHERE Datum BETWEEN '1900-01-01' AND '2099-12-31'");
        std::map<std::string, qint64> perFrequency;
        for (const auto &[text, qso] : written)
            perFrequency[folded(text)] += qso;
        sqlite3 *db = nullptr;
        LeanOpen(path.constData(), &db, SQLITE_OPEN_READONLY);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT Frequenz, Band, Sortiertfolge FROM tblFrequenzen", -1, &stmt,
                           nullptr);
        std::multimap<qint64, std::pair<std::string, qint64>> bands;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            const auto found = perFrequency.find(folded(text ? text : ""));
            if (found != perFrequency.end())
                bands.emplace(sqlite3_column_int64(stmt, 2),
                              std::make_pair(reinterpret_cast<const char *>(
                                                 sqlite3_column_text(stmt, 1)),
                                             found->second));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bands);
    }
}

// The window's whole evaluation per date: query, list rows and chart (drawn up to the
// series, as before the window paints).
void WindowPerDate(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    Settings().setPathDB(path);
    Settings().setRunPathDB(path);
    LookupLists().setPathDB(path);
    frmStatistikQso window;
    auto *auswertung = window.findChild<QComboBox *>("cbAuswertung");
    auto *chart = window.findChild<ChartControl *>("MSChart");
    auswertung->setCurrentIndex(QsoStatistik::ProDatum);
    for (auto _ : state) {
        window.LoadQsoStatistics();
        chart->refresh();
        benchmark::DoNotOptimize(chart->rowCount());
    }
    state.counters["groups"] = chart->rowCount();
}

// Waits until what the last pick changed is on the screen: the queued chart rebuild and the
// scene's layout run, then the window paints at once.
void Painted(QWidget &window)
{
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    window.repaint();
}

// The window shown as a user has it: "Qso pro Datum" picked over " Alle Daten" (query, list
// and chart, until painted), and a change of the chart type on that chart (until painted),
// alternating between 2D bars and 3D areas.
struct ShownWindow {
    // Made once the logbook is chosen: the window loads its boxes from it when it is built.
    std::unique_ptr<frmStatistikQso> window;
    QComboBox *auswertung;
    QComboBox *diagrammTyp;
    explicit ShownWindow(int qsos)
    {
        const QString path = CachedLogbook(qsos);
        Settings().setPathDB(path);
        Settings().setRunPathDB(path);
        LookupLists().setPathDB(path);
        window = std::make_unique<frmStatistikQso>();
        auswertung = window->findChild<QComboBox *>("cbAuswertung");
        diagrammTyp = window->findChild<QComboBox *>("cbDiagrammTyp");
        window->show();
        while (!window->windowHandle() || !window->windowHandle()->isExposed())
            QApplication::processEvents();
        Painted(*window);
    }
    void pick(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
        Painted(*window);
    }
};

void Window_ShownPerDate(benchmark::State &state)
{
    ShownWindow shown(int(state.range(0)));
    for (auto _ : state)
        shown.pick(shown.auswertung, QsoStatistik::ProDatum);
    state.counters["groups"] = shown.window->findChild<ChartControl *>("MSChart")->rowCount();
}

void Window_ChartTypeChange(benchmark::State &state)
{
    ShownWindow shown(int(state.range(0)));
    shown.pick(shown.auswertung, QsoStatistik::ProDatum);
    int type = 0;
    for (auto _ : state) {
        type = type == 0 ? 5 : 0; // 2D bars, 3D areas
        shown.pick(shown.diagrammTyp, type);
    }
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFilePath(settings.filePath("Murvex.ini"));
    for (int a = 0; a < 7; ++a) {
        benchmark::RegisterBenchmark((std::string("Layer_") + kNames[a]).c_str(),
                                     [a](benchmark::State &s) { LayerQuery(s, a); })
            ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Raw_") + kNames[a]).c_str(),
                                     [a](benchmark::State &s) { RawQuery(s, a); })
            ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("RawWalk_Band", RawWalkBands)
        ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawWalk_Woche", RawWalkWeeks)
        ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window_LoadQsoStatistics_Datum", WindowPerDate)
        ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window_ShownPerDate", Window_ShownPerDate)
        ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("Window_ChartTypeChange", Window_ChartTypeChange)
        ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
