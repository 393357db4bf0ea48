#include "HotJournal.h"
#include "MaintenanceHelpers.h"
#include "OldSchemaFixture.h"
#include "ScriptedResponder.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "logbook/frmBackup.h"
#include "logbook/frmCompressRepair.h"
#include "logbook/frmDbUpdate.h"
#include "platform/files/AppPath.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace MaintenanceHelpers;

// A run that died in the middle of a write leaves the logbook with pages of the unfinished
// change and the journal that holds the committed ones. Every copy the maintenance dialogs
// make of such a file (backup, safety copy, the update's backup) is a sound database with
// the committed rows, and so is the logbook afterwards (also when it was compacted).
class tst_CopiesBesideInterruptedWrite : public QObject {
    Q_OBJECT

    static constexpr long kRows = 2000;
    QTemporaryDir m_dir;
    QString m_db;

    QString dir() const { return m_dir.path() + "/"; }

    // The logbook of the given version with kRows committed QSOs and an interrupted write.
    void prepare(int version)
    {
        QString error;
        QVERIFY2(OldSchemaFixture::Create(m_db, version, &error), qPrintable(error));
        HotJournal::AddCommittedRows(m_db, int(kRows));
        QVERIFY(HotJournal::LeaveBesideFile(m_db));
        // A copy of the bytes alone shows what a plain file copy would keep.
        const QString bytes = dir() + "Bytes.mdb";
        QFile::remove(bytes);
        QVERIFY(QFile::copy(m_db, bytes));
        QVERIFY(HotJournal::CommittedRows(bytes) != kRows
                || HotJournal::IntegrityCheck(bytes) != QStringList{"ok"});
    }

    void verifySound(const QString &path)
    {
        QCOMPARE(HotJournal::IntegrityCheck(path), QStringList{"ok"});
        QCOMPARE(HotJournal::CommittedRows(path), kRows);
    }

private slots:
    void init()
    {
        SetEndProgramIntercepted(true);
        FileOps::SetFaultHook(nullptr);
        m_db = dir() + "Murvex.mdb";
        QFile::remove(m_db + "-journal");
        Settings().setRunPathDB(m_db);
        EndAfterMaintenance = false;
    }
    void cleanup()
    {
        for (const QString &log : QDir(AppPath()).entryList({"DB-Update-Protokoll*"}))
            QFile::remove(AppPath() + log);
    }

    void backup()
    {
        prepare(207);
        const QString target = dir() + "Sicherung.mdb";
        Settings().setBackupPath(target);
        MainWindowDouble main;
        frmBackup dialog;
        dialog.btnSichern_Click();
        verifySound(target);
        verifySound(m_db);
    }

    void compact()
    {
        prepare(207);
        const QString copy = dir() + "Sicherung vor Komprimieren.mdb";
        Settings().setCompressRepairPath(copy);
        MainWindowDouble main;
        frmCompressRepair dialog;
        dialog.findChild<QCheckBox *>("chkDropQueryDefs")->setChecked(false);
        dialog.btnSichern_Click();
        verifySound(copy);
        verifySound(m_db);
        QVERIFY(!QFile::exists(m_db + ".tmp"));
    }

    void updateWithBackup()
    {
        prepare(203);
        Settings().setLastVersion("2.03");
        const QString target = dir() + "vorher.mdb";
        frmDbUpdate dialog;
        dialog.findChild<QCheckBox *>("chkBackup")->click();
        dialog.findChild<QLineEdit *>("txtBackupPath")->setText(target);
        dialog.findChild<QPushButton *>("btnUpdate")->click();
        QVERIFY(DialogResult);
        verifySound(target);
        QVERIFY(!OldSchemaFixture::Columns(target, "tblLogbuch").contains("SwlModus"));
        verifySound(m_db);
        QVERIFY(OldSchemaFixture::Columns(m_db, "tblLogbuch").contains("SwlModus"));
    }
};
MURVEX_TEST(tst_CopiesBesideInterruptedWrite)
#include "tst_CopiesBesideInterruptedWrite.moc"
