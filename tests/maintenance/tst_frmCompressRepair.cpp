#include "EngineErrors.h"
#include "FileSizeLimit.h"
#include "FullDisk.h"
#include "MaintenanceHelpers.h"
#include "OldSchemaFixture.h"
#include "OtherProgramsLock.h"
#include "ScriptedResponder.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/clsCompressRepair.h"
#include "logbook/frmCompressRepair.h"
#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/widgets/FormBuilder.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sqlite3.h>

using namespace MaintenanceHelpers;

namespace {
// The number of the `nth` leaf page of a table (0 when there is none).
qint64 LeafPage(const QString &path, const char *table, int nth)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    qint64 page = 0;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' "
                               "ORDER BY pageno LIMIT 1 OFFSET ?2", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, nth);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            page = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return page;
}

// SQLite's findings on the file, one line each (those of one tree come as one row), counted
// past the 100 at which its check stops unless told otherwise.
QStringList AllFindings(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    QStringList findings;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1000000)", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (const QString &line : QString::fromUtf8(reinterpret_cast<const char *>(
                                                             sqlite3_column_text(stmt, 0)))
                                           .split(u'\n', Qt::SkipEmptyParts))
                if (line != "ok" && !line.startsWith("*** in database "))
                    findings << line;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return findings;
}
}

class tst_frmCompressRepair : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    QString m_copy;
    QStringList m_views;   // the saved queries of the fixture, ours among them

    QString dir() const { return m_dir.path() + "/"; }
    QString temp() const { return m_db + ".tmp"; }

    // Rows of about 1 KB each in a table of their own.
    void fill(int rows)
    {
        QVERIFY(OldSchemaFixture::Exec(m_db, QString("CREATE TABLE tblFuell (x); WITH RECURSIVE n(i) AS "
                                                     "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                                     "INSERT INTO tblFuell SELECT randomblob(1000) FROM n")
                                                 .arg(rows))
                    .isEmpty());
    }

    QVariantList calls() const
    {
        return OldSchemaFixture::Column(m_db, "tblLogbuch", "CallVerkehrtMit", "IndexLogbuch");
    }

    // Runs "&Start !!!" at the end of a run: the program ends afterwards.
    void start(frmCompressRepair &dialog)
    {
        EndAfterMaintenance = true;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, dialog.btnSichern_Click());
    }

private slots:
    void init()
    {
        SetEndProgramIntercepted(true);
        FileOps::SetFaultHook(nullptr);
        clsCompressRepair::SetMomentSeam(nullptr);
        DBEngine::SetFreeSpaceProbe(nullptr);
        m_db = dir() + "Murvex.mdb";
        m_copy = dir() + "Sicherung vor Komprimieren.mdb";
        QFile::remove(m_copy);
        QFile::remove(temp());
        QString error;
        if (!OldSchemaFixture::Create(m_db, 207, &error))
            QSKIP(qPrintable("fixture: " + error));
        for (const char *call : {"DL1ABC", "DL2XYZ", "F5AAA"})
            OldSchemaFixture::AddRow(m_db, "tblLogbuch", {{"CallRuft", "DE0XQZ"}, {"CallVerkehrtMit", call}});
        QVERIFY(OldSchemaFixture::Exec(m_db, "CREATE VIEW qryTemp1 AS SELECT CallRuft FROM tblLogbuch; "
                                             "CREATE VIEW qryTemp2 AS SELECT Dok FROM tblDoks")
                    .isEmpty());
        m_views = OldSchemaFixture::Views(m_db);
        QVERIFY(m_views.contains("qryTemp1") && m_views.contains("qryTemp2"));
        Settings().setRunPathDB(m_db);
        Settings().setCompressRepairPath(m_copy);
        Settings().setDropQueryDefs(true);
    }

    void loadShowsSettings()
    {
        Settings().setDropQueryDefs(false);
        frmCompressRepair dialog;
        QCOMPARE(dialog.windowTitle(), QString("Murvex-Datenbank reparieren und komprimieren"));
        QCOMPARE(dialog.size(), QSize(Twips(6345), Twips(2295)));
        QCOMPARE(dialog.findChild<QLineEdit *>("txtBackupPath")->text(), m_copy);
        QVERIFY(!dialog.findChild<QCheckBox *>("chkDropQueryDefs")->isChecked());
        QCOMPARE(dialog.findChild<QPushButton *>("btnSichern")->text(), QString("&Start !!!"));
        QCOMPARE(dialog.findChild<QPushButton *>("btnNichtSichern")->text(), QString("&Abbrechen"));
        QCOMPARE(dialog.findChild<QCheckBox *>("chkDropQueryDefs")->text(),
                 QString("Vor Komprimierung temporäre Abfragen löschen"));
    }

    // The whole work: queries gone (when asked), safety copy made, the file compacted in place,
    // no file of the program's left beside it; a user's file named like the logbook with
    // ".tmp" stays as it was.
    void startRepairsAndCompacts_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("drop queries") << true;
        QTest::newRow("keep queries") << false;
    }
    void startRepairsAndCompacts()
    {
        QFETCH(bool, drop);
        WriteFile(temp(), "a file of the user's");
        const QVariantList before = calls();
        frmCompressRepair dialog;
        dialog.findChild<QCheckBox *>("chkDropQueryDefs")->setChecked(drop);
        const QString typed = dir() + "Kopie.mdb";
        dialog.findChild<QLineEdit *>("txtBackupPath")->setText(typed);
        start(dialog);
        QCOMPARE(Settings().CompressRepairPath(), typed);
        const QStringList views = drop ? QStringList() : m_views;
        QCOMPARE(OldSchemaFixture::Views(m_db), views);
        QCOMPARE(OldSchemaFixture::Views(typed), views);
        QCOMPARE(calls(), before);
        QCOMPARE(OldSchemaFixture::IntegrityCheck(m_db), QStringList{"ok"});
        QCOMPARE(OldSchemaFixture::Column(typed, "tblLogbuch", "CallVerkehrtMit", "IndexLogbuch"), before);
        QCOMPARE(ReadFile(temp()), QByteArray("a file of the user's"));
        QVERIFY(QDir(dir()).entryList({"*.part", ".murvex-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void fromTheMenuTheMainWindowComesBack_data()
    {
        QTest::addColumn<bool>("work");
        QTest::addColumn<bool>("escape");
        QTest::newRow("Start") << true << false;
        QTest::newRow("Abbrechen") << false << false;
        QTest::newRow("Escape") << false << true;
    }
    void fromTheMenuTheMainWindowComesBack()
    {
        QFETCH(bool, work);
        QFETCH(bool, escape);
        MainWindowDouble main;
        EndAfterMaintenance = false;
        frmCompressRepair dialog;
        dialog.show();
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (work)
            dialog.btnSichern_Click();
        else
            dialog.btnNichtSichern_Click();
        QCOMPARE(main.created, 1);
        QVERIFY(main.shown());
        QVERIFY(EndAfterMaintenance);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(QFile::exists(m_copy), work);
    }

    void abbrechenAtTheEndOfARunEndsTheProgram()
    {
        MainWindowDouble main;
        EndAfterMaintenance = true;
        frmCompressRepair dialog;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, dialog.btnNichtSichern_Click());
        QCOMPARE(main.created, 0);
        QVERIFY(!QFile::exists(m_copy));
    }

    void closeBoxOnlyCloses()
    {
        MainWindowDouble main;
        EndAfterMaintenance = false;
        frmCompressRepair dialog;
        dialog.show();
        dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(main.created, 0);
        QVERIFY(!EndAfterMaintenance);
        QCOMPARE(OldSchemaFixture::Views(m_db), m_views);
    }

    // No disk for the safety copy: cancel goes straight to the end; the queries are gone already,
    // but the file is neither repaired nor compacted.
    void safetyCopyFailsAndIsCancelled()
    {
        FaultInjector fault(IsCopy, 71);
        ScriptedResponder boxes;
        boxes.queue(Vb::Cancel);
        frmCompressRepair dialog;
        start(dialog);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text,
                 QString("Der Zugriff auf den Ziel-Datenträger wurde verweigert !!!\r\n"
                         "Eventuell ist kein Datenträger verfügbar.\r\n"
                         "eingespeister Fehler"));
        QCOMPARE(boxes.boxes().first().buttons(), int(Vb::RetryCancel));
        QCOMPARE(fault.calls.size(), 1);
        QVERIFY(!QFile::exists(m_copy));
        QVERIFY(!QFile::exists(temp()));
        QVERIFY(OldSchemaFixture::Views(m_db).isEmpty());
        QCOMPARE(calls().size(), 3);
    }

    // Another program holds the logbook when it is to be compacted, beyond the busy timeout:
    // the one box of a held logbook, and the file stays as it was before the compaction.
    // Retry starts again at the safety copy; Cancel leaves it so.
    void heldLogbookWhileCompacting_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retry") << true;
        QTest::newRow("cancel") << false;
    }
    void heldLogbookWhileCompacting()
    {
        QFETCH(bool, retry);
        DBEngine::SetBusyTimeout(200);
        const QVariantList before = calls();
        QByteArray uncompacted;
        std::optional<OtherProgramsLock> other;
        int rounds = 0;
        clsCompressRepair::SetMomentSeam([&](clsCompressRepair::Moment moment) {
            if (moment == clsCompressRepair::Moment::Checking) {
                other.reset();
            } else if (++rounds == 1) {
                uncompacted = ReadFile(m_db);
                other.emplace(m_db, OtherProgramsLock::Immediate);
                QVERIFY(other->held());
            }
        });
        int safetyCopies = 0;
        FileOps::SetFaultHook([&](const FileOps::Call &call) -> std::optional<MurvexError> {
            safetyCopies += call.kind == FileOps::Call::Copy && call.to == m_copy;
            return std::nullopt;
        });
        ScriptedResponder boxes;
        boxes.queue(retry ? Vb::Retry : Vb::Cancel);
        frmCompressRepair dialog;
        start(dialog);
        clsCompressRepair::SetMomentSeam(nullptr);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, clsBackupCopy::InUseText());
        QCOMPARE(boxes.boxes().first().buttons(), int(Vb::RetryCancel));
        QCOMPARE(safetyCopies, retry ? 2 : 1);
        QCOMPARE(rounds, retry ? 2 : 1);
        if (!retry) {
            other.reset();
            QCOMPARE(ReadFile(m_db), uncompacted);
        }
        QCOMPARE(calls(), before);
        QCOMPARE(OldSchemaFixture::IntegrityCheck(m_db), QStringList{"ok"});
        QVERIFY(QDir(dir()).entryList({".murvex-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void safetyCopyOntoTheDatabaseIsRefused()
    {
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        frmCompressRepair dialog;
        dialog.findChild<QCheckBox *>("chkDropQueryDefs")->setChecked(false);
        dialog.findChild<QLineEdit *>("txtBackupPath")->setText(dir() + "./Murvex.mdb");
        start(dialog);
        QCOMPARE(boxes.boxes().first().text,
                 QString("Die Sicherungsdatei darf nicht die Murvex-Datenbank selbst sein !!!"));
        QVERIFY(!QFile::exists(temp()));
        QCOMPARE(OldSchemaFixture::Views(m_db), m_views);
    }

    // A file the engine cannot read: the query deletion or, without that step, the safety
    // copy (made through the engine) reports it by number. The file is never touched.
    void unreadableDatabase_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("with query deletion") << true;
        QTest::newRow("without") << false;
    }
    void unreadableDatabase()
    {
        QFETCH(bool, drop);
        const QByteArray garbage(8192, 'x');
        WriteFile(m_db, garbage);
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        frmCompressRepair dialog;
        dialog.findChild<QCheckBox *>("chkDropQueryDefs")->setChecked(drop);
        start(dialog);
        QCOMPARE(boxes.boxes().size(), 1);
        const MsgBoxCall box = boxes.boxes().first();
        QVERIFY2(box.text.startsWith(ErrorBoxStart(DbError::UnrecognizedFormat)), qPrintable(box.text));
        QCOMPARE(box.icon(), int(Vb::Critical));
        QVERIFY(!QFile::exists(m_copy));
        QCOMPARE(ReadFile(m_db), garbage);
        QVERIFY(!QFile::exists(temp()));
        QVERIFY(QDir(dir()).entryList({"*.part", ".murvex-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // A cause outside the file stops the check: told as that cause in one box, and the logbook
    // stays byte for byte as it was. The other program holds its lock through the whole check.
    void checkStoppedByACauseOutsideTheFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("write hold") << "write hold";
        QTest::newRow("read hold") << "read hold";
        QTest::newRow("full disk") << "full disk";
        QTest::newRow("size limit") << "size limit";
    }
    void checkStoppedByACauseOutsideTheFile()
    {
        QFETCH(QString, cause);
        DBEngine::SetBusyTimeout(200);
        std::optional<OtherProgramsLock> other;
        std::optional<FullFolder> full;
        std::optional<FileSizeLimit> limit;
        QByteArray before;
        clsCompressRepair::SetMomentSeam([&](clsCompressRepair::Moment moment) {
            if (moment != clsCompressRepair::Moment::Checking)
                return;
            before = ReadFile(m_db);
            if (cause == "write hold")
                other.emplace(m_db, OtherProgramsLock::Immediate);
            else if (cause == "read hold")
                other.emplace(m_db, OtherProgramsLock::Read);
            else if (cause == "full disk")
                full.emplace(m_dir.path());
            else
                limit.emplace(4096);
            QVERIFY(!other || other->held());
        });
        const bool held = cause.endsWith("hold");
        ScriptedResponder boxes;
        boxes.queue(held ? Vb::Cancel : Vb::OK);
        const auto outcome = clsCompressRepair().Start(false, m_copy);
        limit.reset();
        full.reset();
        other.reset();
        QCOMPARE(outcome, clsCompressRepair::Outcome::Stopped);
        QCOMPARE(boxes.boxes().size(), 1);
        const MsgBoxCall box = boxes.boxes().first();
        if (held) {
            QCOMPARE(box.text, clsBackupCopy::InUseText());
            QCOMPARE(box.buttons(), int(Vb::RetryCancel));
        } else if (cause == "full disk") {
            QCOMPARE(box.text, "61, Datenträger voll: \"" + m_db + '"');
        } else {
            QCOMPARE(box.text, "75, Fehler beim Zugriff auf Pfad/Datei: \"" + m_db
                                   + "\" (Die Datei ist zu groß)");
        }
        QVERIFY(!before.isEmpty());
        QCOMPARE(ReadFile(m_db), before);
        QVERIFY(!QFile::exists(m_db + "-journal"));
        QCOMPARE(OldSchemaFixture::IntegrityCheck(m_db), QStringList{"ok"});
    }

    // A damaged logbook gets one box at most. Faults of an index that the rebuild mends let the
    // compact go on; damage in the data stops it with one box that tells how many findings
    // there are ("mindestens" where the check stopped at its limit) and the first of them,
    // the logbook unchanged and the safety copy kept.
    void damagedLogbook_data()
    {
        QTest::addColumn<bool>("inData");      // garbage in data pages
        QTest::addColumn<int>("indexRows");    // rows an index misses, 0: no such index
        QTest::newRow("an index missing rows") << false << 100;
        QTest::newRow("garbage in data pages") << true << 0;
        QTest::newRow("garbage and an index missing rows") << true << 200;
        QTest::newRow("more faults than the check counts")
            << true << DBEngine::RepairResult::kFindingsLimit + 100;
    }
    void damagedLogbook()
    {
        QFETCH(bool, inData);
        QFETCH(int, indexRows);
        fill(300);
        if (inData) {
            QList<qint64> leaves;
            for (int nth : {5, 7, 9, 11})
                leaves << LeafPage(m_db, "tblFuell", nth);
            QFile file(m_db);
            QVERIFY(file.open(QIODevice::ReadWrite));
            for (qint64 leaf : leaves) {
                QVERIFY(leaf > 1);
                QVERIFY(file.seek((leaf - 1) * 4096 + 16));
                file.write(QByteArray(2000, 'x'));
            }
            file.close();
        }
        if (indexRows > 0) {
            // An index made for no row that the schema then says is over every row.
            QVERIFY(OldSchemaFixture::Exec(m_db, QString(
                "CREATE TABLE tblKaputt (a INTEGER); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                "SELECT i + 1 FROM n WHERE i < %1) INSERT INTO tblKaputt SELECT i FROM n; "
                "CREATE INDEX idxKaputt ON tblKaputt(a) WHERE a < 0; PRAGMA writable_schema = ON; "
                "UPDATE sqlite_schema SET sql = 'CREATE INDEX idxKaputt ON tblKaputt(a)' "
                "WHERE name = 'idxKaputt'; PRAGMA writable_schema = OFF;").arg(indexRows)).isEmpty());
        }
        const QStringList findings = AllFindings(m_db);
        QVERIFY(findings.size() > clsCompressRepair::kFindingsShown);
        // More than SQLite's check tells without a limit of its own, where an index misses rows.
        QCOMPARE(findings.size() > 100, indexRows >= 100);
        const QVariantList before = calls();
        const QByteArray bytes = ReadFile(m_db);
        ScriptedResponder boxes;
        if (inData)
            boxes.queue(Vb::OK);
        const auto outcome = clsCompressRepair().Start(false, m_copy);
        QVERIFY(QFile::exists(m_copy));
        if (!inData) {
            QCOMPARE(outcome, clsCompressRepair::Outcome::Done);
            QVERIFY(boxes.boxes().isEmpty());
            QCOMPARE(OldSchemaFixture::IntegrityCheck(m_db), QStringList{"ok"});
            QCOMPARE(calls(), before);
            QCOMPARE(OldSchemaFixture::Column(m_db, "tblKaputt", "a", "a").size(), indexRows);
            return;
        }
        const bool beyond = findings.size() > DBEngine::RepairResult::kFindingsLimit;
        QCOMPARE(beyond, indexRows > DBEngine::RepairResult::kFindingsLimit);
        const QString count = beyond ? QString("mindestens %1").arg(DBEngine::RepairResult::kFindingsLimit)
                                     : QString::number(findings.size());
        QCOMPARE(outcome, clsCompressRepair::Outcome::RepairFailed);
        QCOMPARE(boxes.boxes().size(), 1);
        const QString text = boxes.boxes().first().text;
        QCOMPARE(text, clsCompressRepair::RepairFailureText(
                           DbError::Corrupt,
                           QString("Die Prüfung fand %1 Fehler in der Datenbank, die ersten 5:\r").arg(count)
                               + findings.mid(0, 5).join('\r')
                               + "\rDie Datenbank wurde weder verändert noch komprimiert."));
        QCOMPARE(ReadFile(m_db), bytes);
    }

    // A compact needs room in the temporary folder and in the logbook's folder, its safety copy
    // in the copy's folder. Where one plainly lacks it, that is told before anything is
    // written, the saved queries kept; where it runs out during the compact, the message names
    // the place too. The logbook and the safety copy stay whole.
    void compactWithoutRoom_data()
    {
        QTest::addColumn<QString>("place");    // the folder short of room: temporary, logbook, copy
        QTest::addColumn<bool>("beforehand");  // too small before, else full during the compact
        QTest::newRow("temporary folder, beforehand") << "temporary" << true;
        QTest::newRow("logbook's folder, beforehand") << "logbook" << true;
        QTest::newRow("safety copy's folder, beforehand") << "copy" << true;
        QTest::newRow("temporary folder, during") << "temporary" << false;
        QTest::newRow("logbook's folder, during") << "logbook" << false;
    }
    void compactWithoutRoom()
    {
        QFETCH(QString, place);
        QFETCH(bool, beforehand);
        const bool temporary = place == "temporary";
        // A stick of its own for the safety copy where that is the place short of room.
        QTemporaryDir stick;
        const QString copy = place == "copy" ? stick.filePath("Sicherung.mdb") : m_copy;
        // More than SQLite keeps in memory: the compact writes its temporary copy to disk.
        fill(3000);
        const QString folder = temporary ? DBEngine::TemporaryFolder()
                               : place == "copy" ? stick.path()
                                                 : m_dir.path();
        WriteFile(copy, "die frühere Sicherheitskopie");
        QByteArray before = ReadFile(m_db);
        const QVariantList rows = calls();
        if (beforehand)
            DBEngine::SetFreeSpaceProbe([&](const QString &asked) {
                return QDir(asked) == QDir(folder) ? qint64(64 * 1024) : qint64(1) << 40;
            });
        std::optional<FullFolder> full;
        clsCompressRepair::SetMomentSeam([&](clsCompressRepair::Moment moment) {
            if (!beforehand && moment == clsCompressRepair::Moment::Compacting) {
                // The saved queries are gone by now, as the user asked.
                before = ReadFile(m_db);
                full.emplace(temporary ? QString() : m_dir.path());
            }
        });
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        const auto outcome = clsCompressRepair().Start(true, copy);
        const int refused = full ? full->refused() : 0;
        full.reset();
        DBEngine::SetFreeSpaceProbe(nullptr);
        QCOMPARE(outcome, clsCompressRepair::Outcome::Stopped);
        QCOMPARE(boxes.boxes().size(), 1);
        const QString text = boxes.boxes().first().text;
        const QString named = temporary || beforehand ? folder : m_db;
        QVERIFY2(text.startsWith("61, ") && text.contains('"' + named + '"'), qPrintable(text));
        QCOMPARE(text.contains("TMPDIR"), temporary);
        QCOMPARE(ReadFile(m_db), before);
        if (beforehand) {
            QVERIFY2(text.contains(place == "copy" ? "Die Sicherungsdatei braucht dort"
                                                   : "Das Komprimieren braucht"),
                     qPrintable(text));
            QCOMPARE(ReadFile(copy), QByteArray("die frühere Sicherheitskopie"));
            QCOMPARE(OldSchemaFixture::Views(m_db), m_views);
        } else {
            QVERIFY(refused > 0);
            QCOMPARE(OldSchemaFixture::IntegrityCheck(copy), QStringList{"ok"});
            QCOMPARE(OldSchemaFixture::Column(copy, "tblLogbuch", "CallVerkehrtMit", "IndexLogbuch"), rows);
        }
        QVERIFY(!QFile::exists(m_db + "-journal"));
        for (const QString &where : {dir(), stick.path()})
            QVERIFY(QDir(where).entryList({"*.part", ".murvex-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // The safety copy stays while the compact runs: on a disk it shares with the logbook both
    // need their room together, less the earlier copy that the new one replaces. Each need
    // fits the disk by itself here; the copy that cannot fit beside the compact is refused
    // naming its folder.
    void safetyCopyAndCompactOnOneDisk_data()
    {
        QTest::addColumn<int>("earlierKB");   // the earlier copy at the copy's path
        QTest::addColumn<bool>("refused");
        QTest::newRow("a new copy") << 0 << true;
        QTest::newRow("an earlier copy replaced") << 2000 << false;
    }
    void safetyCopyAndCompactOnOneDisk()
    {
        QFETCH(int, earlierKB);
        QFETCH(bool, refused);
        if (earlierKB > 0)
            WriteFile(m_copy, QByteArray(earlierKB * 1024, 'x'));
        DBEngine::CompactRoom room;
        room.least = 1000 * 1024;
        room.most = 2000 * 1024;
        room.copy = 3000 * 1024;
        DBEngine::SetFreeSpaceProbe([](const QString &) { return qint64(3500 * 1024); });
        QString description;
        try {
            DBEngine::CheckRoomForCompact(m_db, room, m_copy);
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 61);
            description = error.description();
        }
        DBEngine::SetFreeSpaceProbe(nullptr);
        QCOMPARE(!description.isEmpty(), refused);
        if (refused)
            QVERIFY2(description.startsWith("Nicht genügend Speicher auf dem Datenträger: \"" + m_dir.path()
                                            + "\". Die Sicherungsdatei und das Komprimieren brauchen im "
                                              "Ordner der Sicherungsdatei")
                         && description.contains("im Ordner der Datenbank \"" + m_dir.path()
                                                 + "\"")
                         && description.contains(" auf demselben Datenträger zusammen mindestens ")
                         && description.endsWith("frei sind 3,4 MB. Die Logbuch-Daten wurden nicht "
                                                 "verändert."),
                     qPrintable(description));
    }
};
MURVEX_TEST(tst_frmCompressRepair)
#include "tst_frmCompressRepair.moc"
