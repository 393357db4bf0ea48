#include "EngineErrors.h"
#include "MaintenanceHelpers.h"
#include "OldSchemaFixture.h"
#include "OtherProgramsLock.h"
#include "ScriptedResponder.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/clsCompressRepair.h"
#include "logbook/frmCompressRepair.h"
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

using namespace MaintenanceHelpers;

class tst_frmCompressRepair : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    QString m_copy;
    QStringList m_views;   // the saved queries of the fixture, ours among them

    QString dir() const { return m_dir.path() + "/"; }
    QString temp() const { return m_db + ".tmp"; }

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
                         "Eventuell ist kein Datenträger verfügbar."));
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

    // Every finding of the check gets its own box; the file is neither compacted nor replaced.
    void repairFindingsOneBoxEach()
    {
        // An index whose definition no longer matches its entries.
        QVERIFY(OldSchemaFixture::Exec(m_db,
            "CREATE TABLE tblKaputt (a INTEGER, b INTEGER); CREATE INDEX idxKaputt ON tblKaputt(a); "
            "INSERT INTO tblKaputt VALUES (1, 10), (2, 20), (3, 30); PRAGMA writable_schema = ON; "
            "UPDATE sqlite_schema SET sql = 'CREATE INDEX idxKaputt ON tblKaputt(b)' "
            "WHERE name = 'idxKaputt'; PRAGMA writable_schema = OFF;").isEmpty());
        QStringList findings = OldSchemaFixture::IntegrityCheck(m_db);
        findings.removeAll("ok");
        QVERIFY(findings.size() >= 2);
        ScriptedResponder boxes;
        for (int i = 0; i < findings.size(); ++i)
            boxes.queue(Vb::OK);
        frmCompressRepair dialog;
        dialog.findChild<QCheckBox *>("chkDropQueryDefs")->setChecked(false);
        start(dialog);
        QCOMPARE(boxes.boxes().size(), findings.size());
        for (int i = 0; i < findings.size(); ++i)
            QCOMPARE(boxes.boxes()[i].text, clsCompressRepair::RepairFailureText(DbError::Corrupt, findings[i]));
        QVERIFY(QFile::exists(m_copy));
        QVERIFY(!QFile::exists(temp()));
    }
};
MURVEX_TEST(tst_frmCompressRepair)
#include "tst_frmCompressRepair.moc"
