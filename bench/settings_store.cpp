// The settings store's writes over a settings file of a usual size: saves that change no
// value, a window's close (its state and places written by clsFensterposition), and the
// time of one changed key. The counters give the whole-file writes per round, counted at
// the file layer.
#include "BenchMain.h"
#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/SettingsStore.h"
#include "startup/clsFensterposition.h"

#include <QCoreApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {
// Counts the whole writes of files while it lives.
struct WriteCounter {
    int writes = 0;
    WriteCounter()
    {
        FileOps::SetFaultHook([this](const FileOps::Call &call) -> std::optional<MurvexError> {
            if (call.kind == FileOps::Call::Write)
                ++writes;
            return std::nullopt;
        });
    }
    ~WriteCounter() { FileOps::SetFaultHook(nullptr); }
    WriteCounter(const WriteCounter &) = delete;
    WriteCounter &operator=(const WriteCounter &) = delete;
};

// About as many keys as a settings file holds after some use.
void FillSettings()
{
    SettingsBatch batch;
    for (int i = 0; i < 120; ++i)
        SaveSetting(QStringLiteral("Parameter"), QStringLiteral("Schluessel%1").arg(i),
                    QStringLiteral("/home/benutzer/Murvex/Wert %1").arg(i));
    for (int i = 0; i < 30; ++i)
        SaveSetting(QStringLiteral("Fenster\\Position"), QStringLiteral("frmFenster%1Left").arg(i),
                    QString::number(1500 + i * 15));
    batch.Commit();
}

double PerRound(int count, const benchmark::State &state)
{
    return state.iterations() > 0 ? double(count) / double(state.iterations()) : 0;
}

// N saves of values the file holds already: no write reaches the file.
void BM_UnchangedSaves(benchmark::State &state)
{
    const int saves = int(state.range(0));
    FillSettings();
    WriteCounter counter;
    for (auto _ : state)
        for (int i = 0; i < saves; ++i)
            SaveSetting(QStringLiteral("Parameter"), QStringLiteral("Schluessel%1").arg(i % 120),
                        QStringLiteral("/home/benutzer/Murvex/Wert %1").arg(i % 120));
    state.counters["saves"] = saves;
    state.counters["file_writes"] = PerRound(counter.writes, state);
}

// A window closes at another place and size each round: its state and places are saved.
void BM_WindowClose(benchmark::State &state)
{
    FillSettings();
    QWidget window;
    window.setObjectName(QStringLiteral("frmBench"));
    window.resize(400, 300);
    window.show();
    clsFensterposition positions;
    WriteCounter counter;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        window.move(100 + round % 50, 80 + round % 40);
        window.resize(400 + round % 30, 300 + round % 20);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        positions.SaveWindowPos(&window);
    }
    state.counters["file_writes"] = PerRound(counter.writes, state);
}

// One key set to a new value: one whole write of the settings file.
void BM_ChangedSingleKeySave(benchmark::State &state)
{
    FillSettings();
    WriteCounter counter;
    int round = 0;
    for (auto _ : state)
        SaveSetting(QStringLiteral("Parameter"), QStringLiteral("Zaehler"), QString::number(++round));
    state.counters["file_writes"] = PerRound(counter.writes, state);
}

BENCHMARK(BM_UnchangedSaves)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangedSingleKeySave)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) { return RunBenchmarksOffscreen(argc, argv); }
