#include "GivenTemporaryFolder.h"
#include "MaintenanceHelpers.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/clsCompressRepair.h"
#include "platform/files/FileOps.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstdlib>

using namespace MaintenanceHelpers;

// A write killed (kill -9) in the middle leaves its hidden file beside the target; the next
// write of the same target takes it away, whatever kind of write either was.
namespace {
// The second process: the test executable started again with this variable set
// ("<kind>|<folder>") begins a write of that kind, says so with the file "bereit" in the
// folder when the file beside the target is being filled, and waits there to be killed.
const char *const kChildVariable = "MURVEX_KILLED_WRITE_CHILD";

QString Logbook(const QString &folder) { return folder + "/Murvex.mdb"; }
QString Backup(const QString &folder) { return folder + "/Sicherung.mdb"; }
QString SafetyCopy(const QString &folder) { return folder + "/Sicherung vor Komprimieren.mdb"; }
QString Export(const QString &folder) { return folder + "/Liste.txt"; }
QString Ready(const QString &folder) { return folder + "/bereit"; }

[[noreturn]] void WaitToBeKilled(const QString &folder)
{
    WriteFile(Ready(folder), "bereit");
    QThread::sleep(60);
    std::_Exit(3); // nobody killed it: the test fails on the exit code
}

// Stops a write of the database engine when its data is complete, before it takes the name.
void StopBeforeTheName(const QString &target, const QString &folder)
{
    FileOps::SetFaultHook([target, folder](const FileOps::Call &call) -> std::optional<MurvexError> {
        if (call.kind == FileOps::Call::Sync && call.to == target)
            WaitToBeKilled(folder);
        return std::nullopt;
    });
}

void RunExport(const QString &folder, int lines, bool stopHalfway)
{
    ExportLines(Export(folder), lines, [&](int line) {
        if (stopHalfway && line == lines / 2)
            WaitToBeKilled(folder);
    });
}

void ChildWrites(const QString &kind, const QString &folder)
{
    Settings().setRunPathDB(Logbook(folder));
    if (kind == "export") {
        RunExport(folder, 200000, true);
    } else if (kind == "backup") {
        StopBeforeTheName(Backup(folder), folder);
        clsBackupCopy::CopyDatabase(Logbook(folder), Backup(folder));
    } else if (kind == "compact") {
        // The compact works on the logbook in place; its own file beside a target is that
        // of its safety copy.
        StopBeforeTheName(SafetyCopy(folder), folder);
        clsCompressRepair().Start(false, SafetyCopy(folder));
    }
}

QStringList BesideFiles(const QString &folder)
{
    return QDir(folder).entryList({".murvex-*"}, QDir::Files | QDir::Hidden | QDir::System);
}
}

class tst_KilledWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString child = qEnvironmentVariable(kChildVariable);
        if (child.isEmpty())
            return;
        ChildWrites(child.section('|', 0, 0), child.section('|', 1));
        std::fflush(nullptr);
        std::_Exit(2); // the write ended without waiting: the test fails on the exit code
    }

    void cleanup() { FileOps::SetFaultHook(nullptr); }

    void nextWriteTakesTheLeftoverAway_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("export") << "export";
        QTest::newRow("backup") << "backup";
        QTest::newRow("compact") << "compact";
    }
    void nextWriteTakesTheLeftoverAway()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString folder = dir.path();
        QVERIFY(WriteLogbook(Logbook(folder), "Logbuch"));
        // A file of the user's under the name compacting once used stays whatever happens.
        WriteFile(Logbook(folder) + ".tmp", "des Nutzers");

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildVariable, kind + '|' + folder);
        const GivenTemporaryFolder temporary;
        temporary.giveTo(environment);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"-class", "tst_KilledWrites"});
        QVERIFY(child.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(Ready(folder)) && child.state() == QProcess::Running
               && waited.elapsed() < 60000)
            child.waitForFinished(20);
        QVERIFY2(QFile::exists(Ready(folder)), "the second process did not start its write");
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The killed process leaves nothing in the temporary folder it was given.
        QCOMPARE(temporary.left(), QStringList());
        QFile::remove(Ready(folder));
        const QStringList left = BesideFiles(folder);
        QCOMPARE(left.size(), 1);
        QVERIFY(QFileInfo(folder + '/' + left.first()).size() > 0);

        // The next write of the same target, in this process, to its end.
        ScriptedResponder boxes;
        if (kind == "export") {
            RunExport(folder, 100, false);
            QVERIFY(ReadFile(Export(folder)).startsWith("DL0ABC"));
        } else if (kind == "backup") {
            clsBackupCopy::CopyDatabase(Logbook(folder), Backup(folder));
            QCOMPARE(ReadLogbook(Backup(folder)), QString("Logbuch"));
        } else {
            Settings().setRunPathDB(Logbook(folder));
            QCOMPARE(clsCompressRepair().Start(false, SafetyCopy(folder)),
                     clsCompressRepair::Outcome::Done);
        }
        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(BesideFiles(folder), QStringList());
        QCOMPARE(ReadLogbook(Logbook(folder)), QString("Logbuch"));
        QCOMPARE(ReadFile(Logbook(folder) + ".tmp"), QByteArray("des Nutzers"));
    }

    // An earlier compact wrote its compacted file beside the logbook; one that was killed left
    // it there. The compact, which now works in place, takes it away as the next write of the
    // logbook; a file of the user's beside it stays.
    void compactTakesAnEarlierCompactsLeftoverAway()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        QVERIFY(WriteLogbook(Logbook(folder), "Logbuch"));
        const QString leftover = folder + "/.murvex-Murvex.mdb.Ab12Cd.tmp";
        WriteFile(leftover, "abgebrochen");
        WriteFile(leftover + "-journal", "abgebrochen");
        WriteFile(folder + "/.murvex-Murvex.mdb.tmp", "des Nutzers");

        ScriptedResponder boxes;
        Settings().setRunPathDB(Logbook(folder));
        QCOMPARE(clsCompressRepair().Start(false, SafetyCopy(folder)),
                 clsCompressRepair::Outcome::Done);
        QVERIFY(boxes.boxes().isEmpty());
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(!QFileInfo::exists(leftover + "-journal"));
        QCOMPARE(ReadFile(folder + "/.murvex-Murvex.mdb.tmp"), QByteArray("des Nutzers"));
        QCOMPARE(ReadLogbook(Logbook(folder)), QString("Logbuch"));
    }
};
MURVEX_TEST(tst_KilledWrites)
#include "tst_KilledWrites.moc"
