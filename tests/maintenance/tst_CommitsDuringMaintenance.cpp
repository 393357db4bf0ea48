#include "MaintenanceHelpers.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "logbook/clsCompressRepair.h"
#include "logbook/frmDbUpdate.h"
#include "platform/files/AppPath.h"
#include "platform/files/FileOps.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

using namespace MaintenanceHelpers;

// The logbook is shared: another program that writes it while a compact or an update runs
// loses nothing. Every row it committed is in the logbook afterwards, also those it wrote
// later through the connection it kept open across the work.
namespace {
// The other program: the test executable started again with this variable set
// ("<logbook>|<stop file>"). It keeps one connection to the logbook, commits one QSO per
// transaction, tells the number of each committed QSO on its output after kCommitted, and
// ends when the stop file appears.
const char *const kChildVariable = "MURVEX_OTHER_WRITER_CHILD";
const char *const kCommitted = "committed: ";
const char *const kNote = "vom anderen Programm";

[[noreturn]] void WriteUntilStopped(const QString &logbook, const QString &stop)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(logbook).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        std::_Exit(2);
    // Long enough for every step of the work it waits for.
    sqlite3_busy_timeout(db, 60000);
    const QByteArray insert =
        QStringLiteral("INSERT INTO tblLogbuch (CallRuft, CallSelect, CallVerkehrtMit, Frequenz, "
                       "Betriebsart, Rapport, Datum, Zeit, Bemerkung1, QslAb, QslAn, QslAbNr, "
                       "EigenesCall, EigenerDok, EigenerLocator, EigeneStation, EigeneAntenne) "
                       "VALUES ('DE0XQZ', 'DE0XQZ', 'DL1ABC', '7 MHz', 'SSB', '59', '2000-02-29', "
                       "'12:00:00', '%1', 'N', 'K', 0, 1, 1, 1, 1, 1)")
            .arg(kNote)
            .toUtf8();
    const QByteArray stopName = QFile::encodeName(stop);
    while (::access(stopName.constData(), F_OK) != 0) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            const sqlite3_int64 row = sqlite3_last_insert_rowid(db);
            if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
                std::printf("%s%lld\n", kCommitted, static_cast<long long>(row));
                std::fflush(stdout);
            }
        }
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Room for the others between two transactions, as a person typing leaves it.
        ::usleep(3000);
    }
    sqlite3_close(db);
    std::_Exit(0);
}

// The other program, seen from the test.
class OtherWriter {
public:
    OtherWriter(const QString &logbook, const QString &folder) : m_stop(folder + "/stop")
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildVariable, logbook + '|' + m_stop);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {"-class", "tst_CommitsDuringMaintenance"});
    }
    ~OtherWriter() { stop(); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    // Waits until the other program has committed `more` further QSOs; false when it did not
    // within half a minute.
    bool waitForCommits(int more)
    {
        const qsizetype goal = m_rows.size() + more;
        QElapsedTimer waited;
        waited.start();
        while (m_rows.size() < goal && m_process.state() != QProcess::NotRunning
               && waited.elapsed() < 30000) {
            m_process.waitForReadyRead(50);
            read();
        }
        return m_rows.size() >= goal;
    }

    // A moment of the work: waits there until the other program has committed a few QSOs.
    void letWriteHere()
    {
        ++m_moments;
        QVERIFY2(waitForCommits(3), "the other program was held off");
    }
    int moments() const { return m_moments; }

    // Ends the other program: the numbers of all the QSOs it committed.
    QList<qint64> stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            WriteFile(m_stop, "stop");
            if (!m_process.waitForFinished(30000))
                m_process.kill();
            m_process.waitForFinished(10000);
        }
        read();
        return m_rows;
    }

private:
    void read()
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith(kCommitted))
                m_rows << line.mid(int(qstrlen(kCommitted))).toLongLong();
        }
    }

    QString m_stop;
    QProcess m_process;
    QList<qint64> m_rows;
    int m_moments = 0;
};

// The committed QSOs of the other program that the logbook no longer holds.
QList<qint64> Missing(const QString &logbook, const QList<qint64> &committed)
{
    const QVariantList numbers =
        OldSchemaFixture::Column(logbook, "tblLogbuch", "IndexLogbuch", "IndexLogbuch");
    const QVariantList notes =
        OldSchemaFixture::Column(logbook, "tblLogbuch", "Bemerkung1", "IndexLogbuch");
    QSet<qint64> present;
    for (qsizetype i = 0; i < numbers.size() && i < notes.size(); ++i)
        if (notes[i].toString() == kNote)
            present.insert(numbers[i].toLongLong());
    QList<qint64> missing;
    for (qint64 row : committed)
        if (!present.contains(row))
            missing << row;
    return missing;
}
}

class tst_CommitsDuringMaintenance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString dir() const { return m_dir.path() + "/"; }
    QString logbook() const { return dir() + "Murvex.mdb"; }

    // A logbook of `version` with some QSOs, and room that a compact gives back.
    void prepare(int version)
    {
        QFile::remove(logbook());
        QFile::remove(logbook() + "-journal");
        QString error;
        QVERIFY2(OldSchemaFixture::Create(logbook(), version, &error), qPrintable(error));
        QVERIFY(OldSchemaFixture::Exec(
                    logbook(),
                    "CREATE TABLE tblFuell (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                    "SELECT i + 1 FROM n WHERE i < 500) INSERT INTO tblFuell SELECT "
                    "randomblob(500) FROM n; DELETE FROM tblFuell WHERE rowid % 2 = 0")
                    .isEmpty());
        for (const char *call : {"DL1ABC", "DL2XYZ", "F5AAA"})
            OldSchemaFixture::AddRow(logbook(), "tblLogbuch",
                                     {{"CallRuft", "DE0XQZ"}, {"CallVerkehrtMit", call}});
        Settings().setRunPathDB(logbook());
    }

    // When `pause`, the copy to `target` waits for the other program once its data is
    // complete, before it takes the name.
    static void letWriteInCopy(OtherWriter &writer, const QString &target, bool pause)
    {
        FileOps::SetFaultHook([&writer, target, pause](const FileOps::Call &call)
                                  -> std::optional<MurvexError> {
            if (pause && call.kind == FileOps::Call::Sync && call.to == target)
                writer.letWriteHere();
            return std::nullopt;
        });
    }

    // After the work: the other program goes on writing through the connection it kept open,
    // and every QSO it committed is in the logbook.
    void verifyEveryCommitKept(OtherWriter &writer)
    {
        QVERIFY2(writer.waitForCommits(3), "the other program's connection no longer writes");
        QCOMPARE(Missing(logbook(), writer.stop()), QList<qint64>());
        QCOMPARE(OldSchemaFixture::IntegrityCheck(logbook()), QStringList{"ok"});
    }

private slots:
    void initTestCase()
    {
        const QString child = qEnvironmentVariable(kChildVariable);
        if (!child.isEmpty())
            WriteUntilStopped(child.section('|', 0, 0), child.section('|', 1));
    }

    void cleanup()
    {
        FileOps::SetFaultHook(nullptr);
        clsCompressRepair::SetMomentSeam(nullptr);
        QFile::remove(dir() + "stop");
        for (const QString &log : QDir(AppPath()).entryList({"DB-Update-Protokoll*"}))
            QFile::remove(AppPath() + log);
    }

    // The compact waits at one of its moments until the other program has committed a few
    // QSOs there; afterwards the other program goes on writing through its open connection.
    void compactKeepsEveryCommittedRow_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("during the safety copy") << "copy";
        QTest::newRow("during the check") << "check";
        QTest::newRow("just before the compacted data takes the logbook's place") << "replace";
    }
    void compactKeepsEveryCommittedRow()
    {
        QFETCH(QString, moment);
        prepare(207);
        const QString safetyCopy = dir() + "Sicherung vor Komprimieren.mdb";
        OtherWriter writer(logbook(), dir());
        QVERIFY2(writer.waitForCommits(1), "the other program does not write");

        letWriteInCopy(writer, safetyCopy, moment == "copy");
        clsCompressRepair::SetMomentSeam([&](clsCompressRepair::Moment at) {
            if ((moment == "check" && at == clsCompressRepair::Moment::Checking)
                || (moment == "replace" && at == clsCompressRepair::Moment::Compacting))
                writer.letWriteHere();
        });
        ScriptedResponder boxes;
        QCOMPARE(clsCompressRepair().Start(false, safetyCopy), clsCompressRepair::Outcome::Done);
        QVERIFY(writer.moments() > 0);
        verifyEveryCommitKept(writer);
        QVERIFY(boxes.boxes().isEmpty());
    }

    // The update between versions with its backup: the other program commits while the
    // backup is made, and goes on writing while the version steps run.
    void updateKeepsEveryCommittedRow_data()
    {
        QTest::addColumn<bool>("pauseInBackup");
        QTest::newRow("during the backup") << true;
        QTest::newRow("during the version steps") << false;
    }
    void updateKeepsEveryCommittedRow()
    {
        QFETCH(bool, pauseInBackup);
        prepare(203);
        Settings().setLastVersion("2.03");
        const QString backup = dir() + "vorher.mdb";
        OtherWriter writer(logbook(), dir());
        QVERIFY2(writer.waitForCommits(1), "the other program does not write");

        letWriteInCopy(writer, backup, pauseInBackup);
        ScriptedResponder boxes;
        frmDbUpdate dialog;
        dialog.findChild<QCheckBox *>("chkBackup")->click();
        dialog.findChild<QLineEdit *>("txtBackupPath")->setText(backup);
        dialog.findChild<QPushButton *>("btnUpdate")->click();
        QVERIFY(DialogResult);
        QCOMPARE(writer.moments(), pauseInBackup ? 1 : 0);
        verifyEveryCommitKept(writer);
        QVERIFY(OldSchemaFixture::Columns(logbook(), "tblLogbuch").contains("SwlModus"));
        QVERIFY(boxes.boxes().isEmpty());
    }
};
MURVEX_TEST(tst_CommitsDuringMaintenance)
#include "tst_CommitsDuringMaintenance.moc"
