// The logbook list of a whole logbook through the real window: "Akt&ualisieren" with no
// criterion (the question answered Yes) runs the query and fills the result list, with the
// eight default output fields and with all 19; the same refill while the list is sorted by a
// column; and "&Exportieren" of the whole logbook as a text, semicolon-separated and HTML file
// (eight fields), each beside the same lines written from the list's query on the raw C API.
// 100,000 and 1,000,000 QSOs of the shared generated logbook.
#include "BenchMachine.h"
#include "LogbookGenerator.h"
#include "logbooklist/frmLogbuch.h"
#include "PeakMemory.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"
#include "RawReport.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {
std::unique_ptr<frmLogbuch> openList(int rows, int fields)
{
    const QString path = CachedLogbook(rows);
    Settings().setPathDB(path);
    LookupLists().setPathDB(path);
    DialogMode = QStringLiteral("StandardAnsicht");
    auto window = std::make_unique<frmLogbuch>();
    auto *list = window->findChild<QListWidget *>(QStringLiteral("lstAusgabefelder"));
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(i < fields ? Qt::Checked : Qt::Unchecked);
    return window;
}

void refresh(frmLogbuch &window) { window.findChild<QPushButton *>("btnQuery")->click(); }

// A fill runs with transparent huge pages, or (third argument 0) without, as on a system
// whose huge-page mode is "never": the list's large buffers then come in small pages.
void BM_ListFill(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int fields = int(state.range(1));
    HugePagesOff smallPages(state.range(2) == 0);
    auto window = openList(rows, fields);
    ListView *list = window->findChild<ListView *>(QStringLiteral("LV"));
    for (auto _ : state) {
        refresh(*window);
        state.PauseTiming();
        if (list->rowCount() < rows) { // the starter rows come on top
            state.SkipWithError(qPrintable(QStringLiteral("the list holds %1 rows").arg(list->rowCount())));
            break;
        }
        list->clearRows(); // not part of the fill
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    // A figure of its own only when one fill runs alone: --benchmark_filter='BM_ListFill/1000000/19'.
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ListFill)
    ->ArgNames({"rows", "fields", "huge"})
    ->ArgsProduct({{100000, 1000000}, {8, 19}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A refill while the list is sorted by a column (a click on its heading): "Zeit" (5), many
// equal times, ties kept in query order; or "Rufzeichen" (1), texts mostly new.
void BM_ListFillSorted(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto window = openList(rows, 8);
    ListView *list = window->findChild<ListView *>(QStringLiteral("LV"));
    refresh(*window);
    list->headingClick(int(state.range(1)));
    list->clearRows();
    for (auto _ : state) {
        refresh(*window);
        state.PauseTiming();
        if (list->rowCount() < rows) { // the starter rows come on top
            state.SkipWithError(qPrintable(QStringLiteral("the list holds %1 rows").arg(list->rowCount())));
            break;
        }
        list->clearRows();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
// The last file of each side, form and size, to compare at the end: the rows the raw side
// writes must stand in the layer's file as they are.
QTemporaryDir *g_kept = nullptr;
QString keptName(int rows, const char *side, const QString &form)
{
    return g_kept->filePath(QStringLiteral("%1-%2-%3").arg(rows).arg(QLatin1String(side), form));
}
void keep(const QString &file, int rows, const char *side, const QString &form)
{
    const QString kept = keptName(rows, side, form);
    QFile::remove(kept);
    QFile::rename(file, kept);
}
void compareKept()
{
    std::printf("\nexport files: the raw side's lines in the layer's file\n");
    for (const int rows : {100000, 1000000})
        for (const char *form : {"liste.txt", "liste.csv", "liste.htm"}) {
            QFile layer(keptName(rows, "layer", QLatin1String(form)));
            QFile raw(keptName(rows, "raw", QLatin1String(form)));
            if (!layer.open(QIODevice::ReadOnly) || !raw.open(QIODevice::ReadOnly))
                continue;
            const QByteArray lines = raw.readAll();
            const QByteArray all = layer.readAll();
            const bool equal = !lines.isEmpty() && all.contains(lines);
            std::printf("  %7d %s: %s\n", rows, form, equal ? "equal" : "DIFFERENT");
            if (!equal) {
                const qsizetype at = all.indexOf(lines.left(lines.indexOf('\n') + 1));
                std::printf("    raw:   %s\n    layer: %s\n", lines.left(300).constData(),
                            all.mid(at < 0 ? 0 : at, 300).constData());
            }
        }
}

// Answers the export dialog once it is shown: the format, the given file, Ok.
void answerExportDialog(const QString &formatName, const QString &file)
{
    QTimer::singleShot(5, [formatName, file] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("frmOutput")) {
            answerExportDialog(formatName, file);
            return;
        }
        auto *format = dialog->findChild<QComboBox *>(QStringLiteral("cbAusgabeformat"));
        format->setCurrentIndex(format->findText(formatName));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtOutputFile"))->setText(file);
        dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
}

// "&Exportieren" of the whole list (eight fields) in one of the dialog's formats.
void ListExport(benchmark::State &state, const QString &formatName, const QString &fileName,
                qint64 bytesPerQso)
{
    const int rows = int(state.range(0));
    auto window = openList(rows, 8);
    QTemporaryDir folder;
    const QString file = folder.filePath(fileName);
    qint64 size = 0;
    for (auto _ : state) {
        answerExportDialog(formatName, file); // the dialog's own time is a few milliseconds
        window->findChild<QPushButton *>(QStringLiteral("btnExport"))->click();
        state.PauseTiming();
        size = QFile(file).size();
        keep(file, rows, "layer", fileName); // the dialog would ask before replacing it
        if (size < qint64(rows) * bytesPerQso) {
            state.SkipWithError("the file does not hold every QSO");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = double(size) / 1e6;
}
void BM_TextExport(benchmark::State &state)
{
    ListExport(state, QStringLiteral("Text"), QStringLiteral("liste.txt"), 60);
}
void BM_CsvExport(benchmark::State &state)
{
    ListExport(state, QStringLiteral("Text/CSV"), QStringLiteral("liste.csv"), 30);
}
void BM_HtmlExport(benchmark::State &state)
{
    ListExport(state, QStringLiteral("Html"), QStringLiteral("liste.htm"), 300);
}
// The same lines from the list's query on the raw C API, read as the list reads its rows
// (RawReport): the ids in the list's order, the rows in one scan of the table, gathered.
void ListExportRaw(benchmark::State &state, RawForm form, const char *fileName)
{
    const QString path = CachedLogbook(int(state.range(0)));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("liste-raw"));
    const std::vector<RawColumn> columns = {{14}, {14}, {12, RawCell::Date}, {7, RawCell::Time},
                                            {12}, {12}, {5}, {14}};
    for (auto _ : state)
        benchmark::DoNotOptimize(RawReport(
            path, "SELECT IndexLogbuch FROM tblLogbuch ORDER BY CallRuft, Datum, Zeit",
            "SELECT IndexLogbuch, CallRuft, QslVia, Datum, Zeit, Frequenz, Betriebsart, Rapport, "
            "CallVerkehrtMit FROM tblLogbuch",
            columns, form, file));
    state.counters["rows"] = double(state.range(0));
    state.counters["MB"] = double(QFile(file).size()) / 1e6;
    keep(file, int(state.range(0)), "raw", QLatin1String(fileName));
}
void BM_TextExportRaw(benchmark::State &state) { ListExportRaw(state, RawForm::Text, "liste.txt"); }
void BM_CsvExportRaw(benchmark::State &state) { ListExportRaw(state, RawForm::Csv, "liste.csv"); }
void BM_HtmlExportRaw(benchmark::State &state) { ListExportRaw(state, RawForm::Html, "liste.htm"); }
#define EXPORT_BENCHMARK(name)                                                                 \
    BENCHMARK_IN_RUN_ORDER(name)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3)
EXPORT_BENCHMARK(BM_TextExport);
EXPORT_BENCHMARK(BM_TextExportRaw);
EXPORT_BENCHMARK(BM_CsvExport);
EXPORT_BENCHMARK(BM_CsvExportRaw);
EXPORT_BENCHMARK(BM_HtmlExport);
EXPORT_BENCHMARK(BM_HtmlExportRaw);

BENCHMARK(BM_ListFillSorted)
    ->ArgNames({"rows", "heading"})
    ->Args({100000, 5})
    ->Args({1000000, 5})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFilePath(settings.filePath(QStringLiteral("Murvex.ini")));
    // "Wollen Sie wirklich alle Daten auswählen ???": Yes.
    SetMsgBoxHandler([](const MsgBoxCall &call) {
        if (!call.text.startsWith(QStringLiteral("Wollen Sie")))
            qWarning("box: %s", qPrintable(call.text));
        return int(Vb::Yes);
    });
    QTemporaryDir kept;
    g_kept = &kept;
    RunBenchmarksWithMedians(argc, argv, 1.5, [](const MedianReporter &medians) {
        compareKept();
        // How the fill grows from 100,000 to 1,000,000 QSOs (linear: 10).
        std::printf("\nlist fill, 1,000,000 against 100,000 QSOs (medians)\n");
        for (const int fields : {8, 19})
            for (const int huge : {1, 0}) {
                const auto name = [&](int rows) {
                    return "BM_ListFill/rows:" + std::to_string(rows) + "/fields:"
                           + std::to_string(fields) + "/huge:" + std::to_string(huge) + "/";
                };
                const double small = medians.Median(name(100000));
                const double large = medians.Median(name(1000000));
                if (small > 0 && large > 0)
                    std::printf("  %2d fields, %-14s %8.1f ms -> %8.1f ms   %5.1fx\n", fields,
                                huge ? "huge pages" : "no huge pages", small, large,
                                large / small);
            }
    });
    return 0;
}
