#include "FileKit.h"
#include "HotJournal.h"
#include "MaintenanceHelpers.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/clsLogbuch.h"
#include "platform/core/Errors.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace MaintenanceHelpers;

// A process whose files may not grow past a limit (`ulimit -f`): a write past it fails with a
// message that names the target, as on a full disk, and changes nothing. The process is a
// real one, started as the program starts, with the limit and the system's default answer to
// a write past it (ending the process) set before it runs.
namespace {
// The second process: the test executable started again with this variable set
// ("<kind>|<folder>") makes one write of that kind into the folder and tells the message it
// got on its output, after kAnswer.
const char *const kChildVariable = "MURVEX_SIZE_LIMIT_CHILD";
const char *const kAnswer = "answer: ";
constexpr rlim_t kLimit = 64 * 1024;

QString TargetOf(const QString &kind, const QString &folder)
{
    if (kind == "settings")
        return folder + "/Murvex.ini";
    if (kind == "export")
        return folder + "/Liste.txt";
    if (kind == "qso")
        return folder + "/Murvex.mdb";
    return folder + "/Sicherung.mdb";
}

// The message the write of the kind ends with, as the user gets it.
QString WriteOfKind(const QString &kind, const QString &folder)
{
    QString shown;
    SetMsgBoxHandler([&](const MsgBoxCall &call) {
        shown = call.text;
        return int(Vb::OK);
    });
    const QString target = TargetOf(kind, folder);
    if (kind == "settings") {
        const SettingsFixture::StoreAt store(target);
        try {
            SaveSettingChecked("Parameter", "Gross", QString(200 * 1024, 'x'));
        } catch (const MurvexError &error) {
            shown = QString::number(error.number()) + ", " + error.description();
        }
    } else if (kind == "export") {
        ExportLines(target, 10000);
    } else if (kind == "qso") {
        clsLogbuch qso;
        qso.setPathDB(target);
        qso.setCallRuft("DE0XQZ");
        qso.setCallVerkehrtMit("DL1ABC");
        qso.setFrequenz("7 MHz");
        qso.setBetriebsart("SSB");
        qso.setRapport("59");
        qso.setDatum("29.02.2000");
        qso.setZeit("12:00:00");
        qso.setKzQslAb("N");
        qso.setKzQslAn("K");
        qso.SaveQso();
    } else {
        Hourglass hourglass;
        clsBackupCopy::CopyWithRetry(folder + "/Murvex.mdb", target, hourglass);
    }
    return shown.isEmpty() ? QStringLiteral("<keine Meldung>") : shown;
}
}

class tst_SizeLimitedWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString child = qEnvironmentVariable(kChildVariable);
        if (child.isEmpty())
            return;
        const QString message = WriteOfKind(child.section('|', 0, 0), child.section('|', 1));
        std::printf("%s%s\n", kAnswer, message.toUtf8().constData());
        std::fflush(nullptr);
        std::_Exit(0);
    }

    void writePastTheLimitIsToldAndChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("after"); // what the message says after the target's name
        QTest::newRow("settings save") << "settings" << " (Die Datei ist zu groß)";
        QTest::newRow("export") << "export"
                                << QString::fromUtf8(" (Die Datei ist zu groß) Die unvollständige Datei "
                                                     "wurde gelöscht. Die bisherige Datei ist unverändert.");
        QTest::newRow("backup") << "backup" << " (Die Datei ist zu groß)";
        QTest::newRow("QSO save") << "qso" << " (Die Datei ist zu groß)";
    }
    void writePastTheLimitIsToldAndChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, after);
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString target = TargetOf(kind, folder);
        const QString logbook = folder + "/Murvex.mdb";
        const bool intoLogbook = target == logbook;
        const QByteArray before = kind == "settings" ? "[Parameter]\nAlt=1\n" : "bisher";
        if (!intoLogbook)
            FileKit::Put(target, before);
        QVERIFY(WriteLogbook(logbook, "Logbuch"));
        // A logbook whose copy cannot fit under the limit.
        QVERIFY(OldSchemaFixture::Exec(logbook, "CREATE TABLE tblFuell (x); WITH RECURSIVE n(i) AS "
                                                "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                                "INSERT INTO tblFuell SELECT randomblob(200) FROM n")
                    .isEmpty());
        // QSOs behind the filling, so that the next one goes past the limit.
        constexpr int kQsos = 50;
        HotJournal::AddCommittedRows(logbook, kQsos);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildVariable, kind + '|' + folder);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setChildProcessModifier([] {
            rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
        });
        child.start(QCoreApplication::applicationFilePath(), {"-class", "tst_SizeLimitedWrites"});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("the process ended by signal %1").arg(child.exitCode())));
        QCOMPARE(child.exitCode(), 0);
        QString answer;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith(kAnswer))
                answer = QString::fromUtf8(line.mid(int(qstrlen(kAnswer))));
        QCOMPARE(answer, "75, Fehler beim Zugriff auf Pfad/Datei: \"" + target + '"' + after);
        if (!intoLogbook)
            QCOMPARE(FileKit::Bytes(target), before);
        QCOMPARE(ReadLogbook(logbook), QString("Logbuch"));
        QCOMPARE(OldSchemaFixture::Column(logbook, "tblLogbuch", "IndexLogbuch", "IndexLogbuch").size(),
                 kQsos);
        QCOMPARE(QDir(folder).entryList({".murvex-*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
                 QStringList());
    }
};
MURVEX_TEST(tst_SizeLimitedWrites)
#include "tst_SizeLimitedWrites.moc"
