// Start with a big logbook: from creating the main window to its being visible on the screen
// (built, loaded, shown, exposed and painted once), on generated logbooks of 100,000 and 1,000,000 QSOs,
// once with the index over the QSL-out status (new and updated logbooks have it) and once
// without (a logbook of an older version before its update). Beside it the label count alone
// through the layer and through the raw SQLite C API; and the program started as a process up to
// the first paint of its main window. Target: under 0.5 s at 1,000,000 QSOs.
#include "LeanSqlite.h"
#include "logbook/clsLogbuch.h"
#include "logbook/clsVorgaben.h"
#include "LogbookGenerator.h"
#include "mainwindow/frmMain.h"
#include "platform/files/AppPath.h"
#include "platform/files/SettingsLocation.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FirstPaintMarker.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// A copy of the generated logbook with or without the index over QslAb, kept for the run.
QString Logbook(int qsos, bool indexed)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, bool>, QString> made;
    const auto key = std::make_pair(qsos, indexed);
    if (auto it = made.find(key); it != made.end())
        return it->second;
    const QString path =
        dir.filePath(QString("Murvex-%1-%2.mdb").arg(qsos).arg(indexed ? "index" : "scan"));
    QFile::copy(CachedLogbook(qsos), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    RawExec(db, indexed ? "CREATE INDEX IF NOT EXISTS \"tblLogbuch.QslAb\" ON tblLogbuch (QslAb)"
                     : "DROP INDEX IF EXISTS \"tblLogbuch.QslAb\"");
    sqlite3_close(db);
    made[key] = path;
    return path;
}

void UseLogbook(const QString &path)
{
    Settings().setPathDB(path);
    Settings().setRunPathDB(path);
    LookupLists().setPathDB(path);
}

void StartMainWindow(benchmark::State &state)
{
    UseLogbook(Logbook(int(state.range(0)), state.range(1) != 0));
    QString label;
    for (auto _ : state) {
        QPointer<frmMain> window = new frmMain;
        window->show();
        while (!window->windowHandle() || !window->windowHandle()->isExposed())
            QApplication::processEvents();
        QApplication::processEvents();   // its first paint
        state.PauseTiming();
        label = window->findChild<QWidget *>("pnlInfo")->property("text").toString();
        delete window.data();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(label.toStdString());
}

void Layer_CountQslLabel(benchmark::State &state)
{
    clsLogbuch logbook;
    logbook.setPathDB(Logbook(int(state.range(0)), state.range(1) != 0));
    qint32 count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = logbook.CountQslLabel().value_or(-1));
    state.counters["labels"] = count;
}

void Raw_CountQslLabel(benchmark::State &state)
{
    const QString path = Logbook(int(state.range(0)), state.range(1) != 0);
    qint64 count = 0;
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(IndexLogbuch) FROM tblLogbuch WHERE QslAb = 'N'", -1,
                           &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    state.counters["labels"] = double(count);
}

// The program started as a process, from the launch to the first complete paint of its main
// window: the program writes the time of that paint into the file that MURVEX_FIRST_PAINT_MARKER
// names (it does so only when the variable is set). Settings, runtime folder and logbook are
// the run's own; the process is ended after the paint.
void StartProcess(benchmark::State &state)
{
    const QString logbook = Logbook(int(state.range(0)), state.range(1) != 0);
    static QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(config + QStringLiteral("/Murvex"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program's settings: this logbook, no splash window, the current version, in the
    // settings file of its installation (the build folder) below this run's settings folder.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../murvex");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    SetAppPathOverride(QFileInfo(program).absolutePath());
    const QString programSettings = DefaultSettingsFilePath();
    SetAppPathOverride(QString());
    if (configHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);
    const QString benchSettings = SettingsFilePath();
    SetSettingsFilePath(programSettings);
    Settings().LoadOptionen();
    Settings().setPathDB(logbook);
    Settings().setStartCopyright(false);
    Settings().setLastVersion(Settings().AppVersionNummer());
    Settings().SaveOptionen();
    Settings().LoadBackup();
    Settings().setBackupOnEnd(false);
    Settings().SaveBackup();

    const QString marker = home.filePath(QStringLiteral("painted"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kFirstPaintMarkerVariable), marker);
    for (auto _ : state) {
        QFile::remove(marker);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        const qint64 launched = QDateTime::currentMSecsSinceEpoch();
        process.start(program, {});
        qint64 painted = 0;
        while (painted == 0 && process.state() != QProcess::NotRunning) {
            QThread::usleep(500);
            QFile file(marker);
            if (file.open(QIODevice::ReadOnly))
                painted = file.readAll().toLongLong();
        }
        process.kill();
        process.waitForFinished();
        if (painted == 0) {
            state.SkipWithError("the main window was never painted");
            break;
        }
        state.SetIterationTime(double(painted - launched) / 1000.0);
    }
    SetSettingsFilePath(benchSettings);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"qsos", "index"});
    for (int qsos : {100000, 1000000})
        for (int indexed : {1, 0})
            b->Args({qsos, indexed});
    b->Unit(benchmark::kMillisecond)->Iterations(5);
}

}

BENCHMARK(StartMainWindow)->Apply(Sizes);
BENCHMARK(StartProcess)->Apply(Sizes)->UseManualTime();
BENCHMARK(Layer_CountQslLabel)->Apply(Sizes);
BENCHMARK(Raw_CountQslLabel)->Apply(Sizes);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFilePath(settings.filePath("Murvex.ini"));
    Settings().LoadOptionen();
    Settings().LoadBackup();
    Settings().setBackupOnEnd(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
