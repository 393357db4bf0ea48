// Writes into a crowded folder: every write first clears away what cut-off writes of its
// target left beside it, which means one pass over the folder's names. The same export of a
// logbook of 1,000 QSOs (the CQ zones report as a semicolon-separated file, as its export
// button writes it) into an empty folder and into one of 100,000 unrelated files; a settings
// save (one changed key) beside 0 and 10,000 files; and beside them a bare readdir pass over
// the same folders. Goal: what the crowd adds to a write is at most 1.5 times one bare pass.
#include "awards/AwardFilterRow.h"
#include "awards/ZonesEvaluation.h"
#include "awards/ZonesReport.h"
#include "BenchMachine.h"
#include "LogbookGenerator.h"
#include "NoBoxes.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
constexpr int kQsos = 1000;

// A folder of `files` empty files of the user's, none of them the program's: made once for
// every size and kept for the whole run.
QString CrowdedFolder(int files)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto &folder = folders[files];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < files; ++i) {
            const QByteArray name =
                QFile::encodeName(folder->filePath(QStringLiteral("Aufnahme %1.wav").arg(i, 6, 10, QLatin1Char('0'))));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return folder->path();
}


void BM_Export(benchmark::State &state)
{
    const QString logbook = CachedLogbook(kQsos);
    const QString file = CrowdedFolder(int(state.range(0))) + QStringLiteral("/Zonen.csv");
    NoBoxes boxes;
    for (auto _ : state)
        if (!ZonesReport::Output(QStringLiteral("5"), file, ZoneKind::Cq(), AwardFilters{}, logbook))
            state.SkipWithError("the report failed");
    if (boxes.shown)
        state.SkipWithError("a message box was shown");
    state.counters["files"] = double(state.range(0));
    QFile::remove(file);
}

void BM_SettingsSave(benchmark::State &state)
{
    const QString file = CrowdedFolder(int(state.range(0))) + QStringLiteral("/Murvex.ini");
    const QString before = SettingsFilePath();
    SetSettingsFilePath(file);
    for (int i = 0; i < 120; ++i)
        SaveSetting(QStringLiteral("Parameter"), QStringLiteral("Schluessel%1").arg(i),
                    QStringLiteral("/home/benutzer/Murvex/Wert %1").arg(i));
    int round = 0;
    for (auto _ : state) {
        SaveSettingChecked(QStringLiteral("Parameter"), QStringLiteral("Zaehler"), QString::number(++round));
    }
    state.counters["files"] = double(state.range(0));
    SetSettingsFilePath(before);
    QFile::remove(file);
}

// One pass over the folder's names, as the least any look for leftovers there costs.
void BM_BareReaddir(benchmark::State &state)
{
    const QByteArray folder = QFile::encodeName(CrowdedFolder(int(state.range(0))));
    for (auto _ : state) {
        DIR *dir = ::opendir(folder.constData());
        int names = 0;
        while (::readdir(dir))
            ++names;
        ::closedir(dir);
        benchmark::DoNotOptimize(names);
    }
    state.counters["files"] = double(state.range(0));
}

BENCHMARK(BM_Export)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSave)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReaddir)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the crowd adds to the write (crowded less empty) against one bare pass over the crowd,
// on the clock and in processor time.
void PrintCrowdCost(const MedianReporter &medians, const char *write, int files)
{
    const std::string name = std::string(write) + '/';
    const std::string crowded = name + std::to_string(files);
    const std::string pass = "BM_BareReaddir/" + std::to_string(files);
    const std::pair<const char *, double (MedianReporter::*)(const std::string &) const> sides[] = {
        {"clock", &MedianReporter::Median}, {"processor", &MedianReporter::ProcessorMedian}};
    for (const auto &[side, median] : sides) {
        const double emptyMs = (medians.*median)(name + '0');
        const double crowdedMs = (medians.*median)(crowded);
        const double passMs = (medians.*median)(pass);
        if (emptyMs <= 0 || crowdedMs <= 0 || passMs <= 0)
            continue;
        const double added = crowdedMs - emptyMs;
        std::printf("  %-16s %7d files, %-9s %8.3f ms against %8.3f ms empty: added %8.3f ms, "
                    "one bare pass %8.3f ms: %5.2fx (goal at most 1.50x)\n",
                    write, files, side, crowdedMs, emptyMs, added, passMs, added / passMs);
    }
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFilePath(settings.filePath(QStringLiteral("Murvex.ini")));
    RunBenchmarksWithMedians(argc, argv, 1.5, [](const MedianReporter &medians) {
        std::printf("\nwhat a crowded folder adds to a write (medians)\n");
        PrintCrowdCost(medians, "BM_Export", 100000);
        PrintCrowdCost(medians, "BM_SettingsSave", 10000);
    });
    return 0;
}
