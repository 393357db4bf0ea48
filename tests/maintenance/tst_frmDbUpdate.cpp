#include "MaintenanceHelpers.h"
#include "OtherProgramsLock.h"
#include "OldSchemaFixture.h"
#include "ScriptedResponder.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/frmDbUpdate.h"
#include "platform/db/DbEngine.h"
#include "platform/files/HoldWait.h"
#include "platform/desktop/Shell.h"
#include "platform/files/AppPath.h"
#include "platform/widgets/Help.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace MaintenanceHelpers;

class tst_frmDbUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    QList<int> m_helpCommands;

    QString dir() const { return m_dir.path() + "/"; }
    template <typename T> static T *child(QWidget &w, const char *name)
    {
        T *control = w.findChild<T *>(name);
        if (!control)
            qFatal("control %s missing", name);
        return control;
    }
    static QPushButton *closeButton(QWidget &w)
    {
        return w.findChild<QPushButton *>(QString::fromUtf8("btnSchließen"));
    }

private slots:
    void init()
    {
        m_db = dir() + "Murvex.mdb";
        QString error;
        if (!OldSchemaFixture::Create(m_db, 205, &error))
            QSKIP(qPrintable("fixture: " + error));
        Settings().setRunPathDB(m_db);
        Settings().setBackupPath(dir() + "Sicherung.mdb");
        QFile::remove(dir() + "Sicherung.mdb");
        DialogResult = false;
        m_helpCommands.clear();
        SetHelpHandler([this](const HelpCall &call) { m_helpCommands << call.command; });
        FileOps::SetFaultHook(nullptr);
    }
    void cleanup()
    {
        SetHelpHandler(nullptr);
        for (const QString &log : QDir(AppPath()).entryList({"DB-Update-Protokoll*"}))
            QFile::remove(AppPath() + log);
    }

    void loadWithCurrentVersion()
    {
        Settings().setLastVersion("2.07");
        frmDbUpdate dialog;
        QCOMPARE(dialog.windowTitle(), QString("Murvex-Datenbank-Update"));
        QCOMPARE(child<QLabel>(dialog, "lblLetzteVersion")->text(), QString("2.07"));
        QCOMPARE(child<QLabel>(dialog, "lblAktuelleVersion")->text(), QString("2.07"));
        QCOMPARE(closeButton(dialog)->text(), QString::fromUtf8("&Schließen"));
        QVERIFY(!child<QPushButton>(dialog, "btnUpdate")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "btnLogfile")->isEnabled());
        QVERIFY(DialogResult);
    }

    void loadWithOlderVersion()
    {
        Settings().setLastVersion("2.05");
        frmDbUpdate dialog;
        QCOMPARE(child<QLabel>(dialog, "lblLetzteVersion")->text(), QString("2.05"));
        QCOMPARE(closeButton(dialog)->text(), QString("&Abbrechen"));
        QVERIFY(child<QPushButton>(dialog, "btnUpdate")->isEnabled());
        QVERIFY(!DialogResult);
        QCOMPARE(child<QLineEdit>(dialog, "txtBackupPath")->text(), dir() + "Sicherung.mdb");
        QVERIFY(!child<QLineEdit>(dialog, "txtBackupPath")->isEnabled());
        QVERIFY(!child<QLabel>(dialog, "lblBackup")->isEnabled());
        QVERIFY(!child<QCheckBox>(dialog, "chkBackup")->isChecked());
        child<QCheckBox>(dialog, "chkBackup")->click();
        QVERIFY(child<QLineEdit>(dialog, "txtBackupPath")->isEnabled());
        QVERIFY(child<QLabel>(dialog, "lblBackup")->isEnabled());
        child<QCheckBox>(dialog, "chkBackup")->click();
        QVERIFY(!child<QLineEdit>(dialog, "txtBackupPath")->isEnabled());
    }

    void successfulRunRecordsTheVersion()
    {
        Settings().setLastVersion("2.05");
        QList<ShellCall> shell;
        SetShellHandler([&](const ShellCall &call) { shell << call; return true; });
        frmDbUpdate dialog;
        child<QPushButton>(dialog, "btnUpdate")->click();
        QCOMPARE(Settings().LastVersion(), QString("2.07"));
        QVERIFY(DialogResult);
        QCOMPARE(closeButton(dialog)->text(), QString::fromUtf8("&Schließen"));
        QVERIFY(!child<QPushButton>(dialog, "btnUpdate")->isEnabled());
        QVERIFY(child<QPushButton>(dialog, "btnLogfile")->isEnabled());
        QCOMPARE(child<QStatusBar>(dialog, "SB")->currentMessage(), QString("Ende DB-Update - ohne Fehler"));
        QVERIFY(!QFile::exists(dir() + "Sicherung.mdb"));

        child<QPushButton>(dialog, "btnLogfile")->click();
        QCOMPARE(shell.size(), 1);
        QCOMPARE(shell.first().program, dialog.UpdateLogFileName());
        QVERIFY(QFile::exists(dialog.UpdateLogFileName()));

        // Closing after success keeps the help, since the program goes on.
        closeButton(dialog)->click();
        QVERIFY(!m_helpCommands.contains(HelpCommand::Quit));
    }

    void failedRunLeavesTheDialogReadyForAnotherRun()
    {
        Settings().setLastVersion("2.05");
        QFile::remove(m_db);
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        frmDbUpdate dialog;
        child<QPushButton>(dialog, "btnUpdate")->click();
        QCOMPARE(Settings().LastVersion(), QString("2.05"));
        QVERIFY(!DialogResult);
        QCOMPARE(closeButton(dialog)->text(), QString("&Abbrechen"));
        QVERIFY(child<QPushButton>(dialog, "btnUpdate")->isEnabled());
        QVERIFY(child<QPushButton>(dialog, "btnLogfile")->isEnabled());
        QCOMPARE(child<QStatusBar>(dialog, "SB")->currentMessage(), QString("Ende DB-Update - nach Fehler !!!!!"));

        // Cancelling now ends the program: help is closed first. The close box does not.
        closeButton(dialog)->click();
        QCOMPARE(m_helpCommands.count(HelpCommand::Quit), 1);
        frmDbUpdate second;
        second.show();
        second.close();
        QCOMPARE(m_helpCommands.count(HelpCommand::Quit), 1);
    }

    void backupBeforeTheUpdate()
    {
        Settings().setLastVersion("2.05");
        const QStringList before = OldSchemaFixture::Columns(m_db, "tblLogbuch");
        QVERIFY(!before.contains("SwlModus"));
        frmDbUpdate dialog;
        child<QCheckBox>(dialog, "chkBackup")->click();
        const QString target = dir() + "vorher.mdb";
        child<QLineEdit>(dialog, "txtBackupPath")->setText(target);
        child<QPushButton>(dialog, "btnUpdate")->click();
        // The copy holds the file as it was before the update.
        QCOMPARE(OldSchemaFixture::Columns(target, "tblLogbuch"), before);
        QCOMPARE(OldSchemaFixture::IntegrityCheck(target), QStringList{"ok"});
        QVERIFY(OldSchemaFixture::Columns(m_db, "tblLogbuch").contains("SwlModus"));
        QCOMPARE(Settings().BackupPath(), target);
        QVERIFY(DialogResult);
    }

    // A failed copy is reported with its retry box; the update runs all the same.
    void failedBackupDoesNotStopTheUpdate()
    {
        Settings().setLastVersion("2.05");
        FaultInjector fault(IsCopy, 71);
        ScriptedResponder boxes;
        boxes.queue(Vb::Cancel);
        frmDbUpdate dialog;
        child<QCheckBox>(dialog, "chkBackup")->click();
        child<QPushButton>(dialog, "btnUpdate")->click();
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.boxes().first().text.startsWith("Der Zugriff auf den Ziel-Datenträger"));
        QVERIFY(!QFile::exists(dir() + "Sicherung.mdb"));
        QVERIFY(DialogResult);
        QCOMPARE(Settings().LastVersion(), QString("2.07"));
    }

    // One click on "Datenbank-Update starten" while another program holds the logbook says so
    // once: the backup's box, answered "Abbrechen". The update after it fails on the same hold
    // without another wait or box, and the logbook and the recorded version stay.
    void heldLogbookIsToldOnce()
    {
        Settings().setLastVersion("2.05");
        DBEngine::SetBusyTimeout(200);
        const QStringList before = OldSchemaFixture::Columns(m_db, "tblLogbuch");
        OtherProgramsLock lock(m_db);
        QVERIFY(lock.held());
        int pauses = 0;
        HoldWait::SetPauseCall([&](std::chrono::milliseconds pause) {
            ++pauses;
            QTest::qSleep(int(pause.count()));
        });
        QList<MsgBoxCall> boxes;
        int pausesAtTheBox = -1;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call;
            pausesAtTheBox = pauses;
            return int(Vb::Cancel);
        });
        frmDbUpdate dialog;
        child<QCheckBox>(dialog, "chkBackup")->click();
        child<QPushButton>(dialog, "btnUpdate")->click();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, clsBackupCopy::InUseText());
        QVERIFY(pausesAtTheBox > 0);
        QCOMPARE(pauses, pausesAtTheBox);
        QCOMPARE(child<QStatusBar>(dialog, "SB")->currentMessage(),
                 QString("Ende DB-Update - nach Fehler !!!!!"));
        QVERIFY(!DialogResult);
        QCOMPARE(Settings().LastVersion(), QString("2.05"));
        lock.release();
        QCOMPARE(OldSchemaFixture::Columns(m_db, "tblLogbuch"), before);
        QVERIFY(!QFile::exists(dir() + "Sicherung.mdb"));
    }

    void backupOntoTheDatabaseIsRefused()
    {
        Settings().setLastVersion("2.05");
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        frmDbUpdate dialog;
        child<QCheckBox>(dialog, "chkBackup")->click();
        child<QLineEdit>(dialog, "txtBackupPath")->setText(m_db);
        child<QPushButton>(dialog, "btnUpdate")->click();
        QCOMPARE(boxes.boxes().first().text,
                 QString("Die Sicherungsdatei darf nicht die Murvex-Datenbank selbst sein !!!"));
        QVERIFY(DialogResult);
        QCOMPARE(OldSchemaFixture::IntegrityCheck(m_db), QStringList{"ok"});
    }
};
MURVEX_TEST(tst_frmDbUpdate)
#include "tst_frmDbUpdate.moc"
