// The long reports of the program on generated logbooks of 100,000 and 1,000,000 QSOs, each to
// a text, a semicolon-separated and an HTML file: the zones report (CQ), the squares report, the
// single-district DOK report (district "B") and the frequency list (as many stations as QSOs);
// beside the zones and squares reports the same lines from a raw SQLite walk over the table,
// put in the report's order in memory as the reports do (RawOrderedReport); and the page
// preview of the zones report up to its first page on the screen (run it alone with
// --benchmark_filter for its peak memory). Targets: under 4 s at 1,000,000 for a file, under
// 2 s at 100,000 for the preview.
#include "awards/AwardFilterRow.h"
#include "awards/SquaresReport.h"
#include "awards/ZonesEvaluation.h"
#include "awards/ZonesReport.h"
#include "BenchMachine.h"
#include "dok/DokSingleOverview.h"
#include "dok/DokSingleReport.h"
#include "frequencylist/FrequenzlisteReport.h"
#include "LeanSqlite.h"
#include "LogbookGenerator.h"
#include "NoBoxes.h"
#include "output/ReportRun.h"
#include "platform/core/KeySet.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/MsgBox.h"
#include "RawReport.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QRegularExpression>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

QTemporaryDir *g_folder = nullptr;
int g_form = 0; // 0 text, 1 semicolon-separated, 2 HTML


const char *const kTypeCodes[] = {"1", "5", "2"}; // text, semicolon-separated, HTML
const char *const kSuffix[] = {".txt", ".csv", ".htm"};
const RawForm kRawForms[] = {RawForm::Text, RawForm::Csv, RawForm::Html};

QString Target(const char *name, int form)
{
    return g_folder->filePath(QString::fromLatin1(name) + QString::fromLatin1(kSuffix[form]));
}

void Finish(benchmark::State &state, const NoBoxes &boxes, const QString &file)
{
    if (boxes.shown)
        state.SkipWithError("a message box was shown");
    state.counters["qsos"] = double(state.range(0));
    state.counters["MB"] = double(QFile(file).size()) / 1e6;
    // MURVEX_BENCH_KEEP names a folder that keeps the files written, to compare them between
    // two builds byte by byte.
    const QString keep = qEnvironmentVariable("MURVEX_BENCH_KEEP");
    if (!keep.isEmpty()) {
        const QString kept = keep + QLatin1Char('/') + QString::number(state.range(0))
                             + QLatin1Char('-') + QFileInfo(file).fileName();
        QFile::remove(kept);
        QFile::rename(file, kept);
    }
    QFile::remove(file);
}

// A file report through the layer: `write` runs it with a type code and a file.
template <typename Write>
void FileReport(benchmark::State &state, const char *name, const Write &write)
{
    NoBoxes boxes;
    const int form = g_form;
    const QString file = Target(name, form);
    for (auto _ : state)
        if (!write(QString::fromLatin1(kTypeCodes[form]), file))
            state.SkipWithError("the report failed");
    Finish(state, boxes, file);
}

// The raw side of a report whose rows are put in order in memory (RawOrderedReport); each run
// places its rows with a new `place`.
void RawFileReport(benchmark::State &state, const char *name, const char *sql,
                   const std::vector<RawColumn> &columns, const std::function<RawPlace()> &place)
{
    const QString path = CachedLogbook(int(state.range(0)));
    const int form = g_form;
    const QString file = Target(name, form);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RawOrderedReport(path, sql, columns, place(), kRawForms[form], file));
    state.counters["qsos"] = double(state.range(0));
    state.counters["MB"] = double(QFile(file).size()) / 1e6;
    QFile::remove(file);
}

// The QSO line of the award reports.
const std::vector<RawColumn> kQsoLine = {{14}, {14}, {12, RawCell::Date}, {7, RawCell::Time},
                                         {12}, {12}, {5}, {14}};

// The zone a text names as the program reads it: blanks left out, the number it begins with
// (sign, digits, decimals, exponent), 0 when that is no whole number from 1 to `count`.
int RawZone(const unsigned char *text, int bytes, int count)
{
    char compact[64];
    int n = 0;
    int i = 0;
    while (i < bytes && std::isspace(text[i]))
        ++i;
    for (; i < bytes && n < 63; ++i)
        if (text[i] != ' ')
            compact[n++] = char(text[i]);
    int end = 0;
    const auto digits = [&] {
        const int from = end;
        while (end < n && compact[end] >= '0' && compact[end] <= '9')
            ++end;
        return end > from;
    };
    if (end < n && (compact[end] == '+' || compact[end] == '-'))
        ++end;
    bool number = digits();
    if (end < n && compact[end] == '.') {
        ++end;
        number = digits() || number;
    }
    if (number && end < n && (compact[end] == 'e' || compact[end] == 'E')) {
        const int mark = end++;
        if (end < n && (compact[end] == '+' || compact[end] == '-'))
            ++end;
        if (!digits())
            end = mark;
    }
    if (!number)
        return 0;
    compact[end] = '\0';
    const double value = std::strtod(compact, nullptr);
    return value >= 1 && value <= count && value == std::floor(value) ? int(value) : 0;
}

void BM_ZonesReport(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    FileReport(state, "zonen", [&](const QString &type, const QString &file) {
        return ZonesReport::Output(type, file, ZoneKind::Cq(), AwardFilters{}, path);
    });
}
// The rows in the order of the table, by zone number, each zone by its text, date and time.
void BM_ZonesReportRaw(benchmark::State &state)
{
    RawFileReport(state, "zonen-raw",
                  "SELECT CallRuft, QslVia, Datum, Zeit, Frequenz, Betriebsart, Rapport, "
                  "CallVerkehrtMit, CqZone FROM tblLogbuch WHERE CqZone <> ''",
                  kQsoLine, [] {
                      return [](sqlite3_stmt *row, std::string &block, std::string &key) {
                          const int zone = RawZone(sqlite3_column_text(row, 8),
                                                   sqlite3_column_bytes(row, 8), CqZoneCount);
                          if (zone == 0)
                              return false;
                          block = {char(zone >> 8), char(zone & 0xFF)};
                          AppendRawOrderKey(key, row, 8, true);
                          AppendRawOrderKey(key, row, 2, false);
                          AppendRawOrderKey(key, row, 3, false);
                          return true;
                      };
                  });
}

void BM_SquaresReport(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    FileReport(state, "mittelfelder", [&](const QString &type, const QString &file) {
        return SquaresReport::Output(type, file, AwardFilters{}, path);
    });
}
// The rows of German calls with a locator in the order of the table, equal QSOs left out by a
// key of their fields, by square, each square by call, date and time.
void BM_SquaresReportRaw(benchmark::State &state)
{
    std::vector<RawColumn> columns{{9}};
    columns.insert(columns.end(), kQsoLine.begin(), kQsoLine.end());
    RawFileReport(
        state, "mittelfelder-raw",
        "SELECT Locator, CallRuft, QslVia, Datum, Zeit, Frequenz, Betriebsart, Rapport, "
        "CallVerkehrtMit FROM tblLogbuch WHERE +CallRuft >= 'D' COLLATE NOCASE AND +CallRuft < "
        "'E' COLLATE NOCASE AND Locator <> ''",
        columns, [] {
            return [seen = std::make_shared<KeySet>(), qso = std::string()](
                       sqlite3_stmt *row, std::string &block, std::string &key) mutable {
                // The square: the locator's first four characters, as written.
                const auto *locator = reinterpret_cast<const char *>(sqlite3_column_text(row, 0));
                const int bytes = sqlite3_column_bytes(row, 0);
                int end = 0;
                for (int chars = 0; end < bytes; ++end)
                    if ((quint8(locator[end]) & 0xC0) != 0x80 && chars++ == 4)
                        break;
                qso.assign(locator, size_t(end));
                qso += '\0';
                // Then every field, Datum and Zeit as written, the others without regard to
                // case.
                for (int column = 0; column < 9; ++column) {
                    const bool caseBlind = column != 3 && column != 4;
                    const int type = sqlite3_column_type(row, column);
                    const auto *text =
                        reinterpret_cast<const char *>(sqlite3_column_text(row, column));
                    const int length = sqlite3_column_bytes(row, column);
                    qso += char(type);
                    qso.append(reinterpret_cast<const char *>(&length), sizeof length);
                    for (int i = 0; i < length; ++i)
                        qso += caseBlind && text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] + 32)
                                                                             : text[i];
                }
                if (!seen->Insert(qso))
                    return false;
                AppendRawOrderText(block, {locator, size_t(end)}, true);
                AppendRawOrderKey(key, row, 1, true);
                AppendRawOrderKey(key, row, 3, false);
                AppendRawOrderKey(key, row, 4, false);
                return true;
            };
        });
}

void BM_DokSingleReport(benchmark::State &state)
{
    const QString path = CachedLogbook(int(state.range(0)));
    FileReport(state, "dok", [&](const QString &type, const QString &file) {
        ReportRun run(type, file);
        DokSingleReport(QStringLiteral("B - Bayern"), DokFilters{}).Write(run, path);
        return run.End();
    });
}

// A logbook of a few QSOs whose frequency list holds `stations` stations in 40 services.
QString FrequencyList(int stations)
{
    static std::map<int, QString> made;
    if (auto it = made.find(stations); it != made.end())
        return it->second;
    const QString path = g_folder->filePath(QStringLiteral("Frequenzliste-%1.mdb").arg(stations));
    GenerateLogbook(path, 0);
    sqlite3 *db = nullptr;
    LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE);
    const QByteArray sql =
        QStringLiteral("BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < %1) INSERT INTO tblFrequenzliste (Station, Dienst, Betriebsart, "
                       "Modus, Kanal, Bemerkung, Sendungsart, Frequenz) SELECT 'Station ' || i, "
                       "'Dienst ' || (i % 40), 'AM', 'A3E', i % 100, 'Bemerkung', 'Rundfunk', "
                       "1000 + i * 2.5 FROM n; COMMIT;")
            .arg(stations)
            .toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    made[stations] = path;
    return path;
}

void BM_FrequenzlisteReport(benchmark::State &state)
{
    const QString path = FrequencyList(int(state.range(0)));
    Settings().setPathDB(path);
    Settings().setRunPathDB(path);
    FileReport(state, "frequenzliste", [&](const QString &type, const QString &file) {
        return OutputFrequenzliste(type, file);
    });
}

// The preview of the zones report, up to its first page painted; the window is then closed.
void BM_ZonesReportPreview(benchmark::State &state)
{
    NoBoxes boxes;
    const QString path = CachedLogbook(int(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        QTimer closer;
        closer.setInterval(1);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *preview = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!preview || !preview->windowHandle() || !preview->windowHandle()->isExposed())
                return;
            preview->repaint(); // its first page on the screen
            pages = int(preview->findChildren<QWidget *>(QRegularExpression("^picPreview_")).size());
            preview->reject();
        });
        closer.start();
        ZonesReport::Output(QStringLiteral("4"), QString(), ZoneKind::Cq(), AwardFilters{}, path);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    if (boxes.shown)
        state.SkipWithError("a message box was shown");
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

// One benchmark per report and file form, named like "BM_ZonesReportTextFile".
void RegisterFileReports()
{
    using Body = void (*)(benchmark::State &);
    const std::pair<const char *, Body> reports[] = {
        {"BM_ZonesReport", BM_ZonesReport},
        {"BM_ZonesReportRaw", BM_ZonesReportRaw},
        {"BM_SquaresReport", BM_SquaresReport},
        {"BM_SquaresReportRaw", BM_SquaresReportRaw},
        {"BM_DokSingleReport", BM_DokSingleReport},
        {"BM_FrequenzlisteReport", BM_FrequenzlisteReport},
    };
    const char *const forms[] = {"TextFile", "CsvFile", "HtmlFile"};
    for (int form = 0; form < 3; ++form)
        for (const auto &[name, body] : reports) {
            std::string full = name;
            const bool raw = full.ends_with("Raw");
            if (raw)
                full.resize(full.size() - 3);
            full += forms[form];
            if (raw)
                full += "Raw";
            benchmark::RegisterBenchmark(full.c_str(),
                                         [body, form](benchmark::State &state) {
                                             g_form = form;
                                             body(state);
                                         })
                ->Apply(Sizes)
                ->Teardown(InRunOrder(full));
        }
}

BENCHMARK(BM_ZonesReportPreview)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    SetSettingsFilePath(folder.filePath(QStringLiteral("Murvex.ini")));
    RegisterFileReports();
    RunBenchmarksWithMedians(argc, argv);
    return 0;
}
