// The logbook list of a whole logbook through the real window: "Akt&ualisieren" with no
// criterion (the question answered Yes) runs the query and fills the result list, with the
// eight default output fields and with all 19; the same refill while the list is sorted by a
// column; and "&Exportieren" of the whole logbook as a text file (eight fields). 100,000 and
// 1,000,000 QSOs of the shared generated logbook.
#include "LogbookGenerator.h"
#include "PeakMemory.h"
#include "logbooklist/frmLogbuch.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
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
#include <memory>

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

void BM_ListFill(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int fields = int(state.range(1));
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
    ->Args({100000, 8})
    ->Args({100000, 19})
    ->Args({1000000, 8})
    ->Args({1000000, 19})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A refill while the list is sorted by the call column (a click on its heading).
void BM_ListFillSorted(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto window = openList(rows, 8);
    ListView *list = window->findChild<ListView *>(QStringLiteral("LV"));
    refresh(*window);
    list->headingClick(5); // "Frequenz": many equal texts, ties kept in query order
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
// Answers the export dialog once it is shown: format "Text", the given file, Ok.
void answerExportDialog(const QString &file)
{
    QTimer::singleShot(5, [file] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("frmOutput")) {
            answerExportDialog(file);
            return;
        }
        auto *format = dialog->findChild<QComboBox *>(QStringLiteral("cbAusgabeformat"));
        format->setCurrentIndex(format->findText(QStringLiteral("Text")));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtOutputFile"))->setText(file);
        dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
}

void BM_TextExport(benchmark::State &state)
{
    const int rows = int(state.range(0));
    auto window = openList(rows, 8);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("liste.txt"));
    for (auto _ : state) {
        answerExportDialog(file); // the dialog's own time is a few milliseconds
        window->findChild<QPushButton *>(QStringLiteral("btnExport"))->click();
        state.PauseTiming();
        const qint64 size = QFile(file).size();
        QFile::remove(file); // the dialog would ask before replacing it
        if (size < qint64(rows) * 60) {
            state.SkipWithError("the file does not hold every QSO");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TextExport)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_ListFillSorted)
    ->Arg(100000)
    ->Arg(1000000)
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
