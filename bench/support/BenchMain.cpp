#include "BenchMain.h"

#include "BenchMachine.h"
#include "platform/files/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int RunBenchmarksOffscreen(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFilePath(settings.filePath(QStringLiteral("Murvex.ini")));
    benchmark::Initialize(&argc, argv);
    BenchMachine::Start();
    benchmark::RunSpecifiedBenchmarks();
    BenchMachine::Finish();
    benchmark::Shutdown();
    return 0;
}
