/*
 * Drives the backup dialog through its two buttons, Escape and the close box, checking what it
 * copies, which message boxes it raises and whether the program ends or the main window comes
 * back. Before each test, init writes a fresh logbook, points the settings at it and at
 * Sicherung.mdb in the temporary folder, and sets EndAfterMaintenance, so a test of the menu path
 * clears that flag first. ScriptedResponder supplies queued answers to the dialog's boxes and
 * records each box. MainWindowDouble counts the main windows made. An end of the program is
 * expected as a thrown ProgramEnded.
 */
#include "MaintenanceHelpers.h"
#include "ScriptedResponder.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "logbook/frmBackup.h"
#include "logbook/modMaintenance.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FormBuilder.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDir>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace MaintenanceHelpers;

class tst_frmBackup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Logbook and proposed backup paths inside the temporary folder; init sets both again before
    // every test.
    QString m_db;
    QString m_target;

    QString dir() const { return m_dir.path() + "/"; }

private slots:
    void init()
    {
        // Ending the program is intercepted and any fault hook is cleared, so no injected failure
        // carries over from an earlier test.
        SetEndProgramIntercepted(true);
        FileOps::SetFaultHook(nullptr);
        m_db = dir() + "Murvex.mdb";
        m_target = dir() + "Sicherung.mdb";
        // Each test starts with no backup; tests that need an old one write it themselves.
        QFile::remove(m_target);
        QVERIFY(WriteLogbook(m_db, "current logbook"));
        Settings().setRunPathDB(m_db);
        Settings().setBackupPath(m_target);
        // The default case is the end of a run; tests of the menu path set this to false.
        EndAfterMaintenance = true;
    }

    void loadShowsCaptionsAndProposedPath()
    {
        frmBackup dialog;
        QCOMPARE(dialog.windowTitle(), QString("Murvex-Datenbank sichern"));
        QCOMPARE(dialog.findChild<QPushButton *>("btnSichern")->text(), QString("&Sichern"));
        QCOMPARE(dialog.findChild<QPushButton *>("btnNichtSichern")->text(), QString("&Nicht sichern"));
        QVERIFY(dialog.findChild<QPushButton *>("btnSichern")->isDefault());
        QCOMPARE(dialog.findChild<QLineEdit *>("txtBackupPath")->text(), m_target);
        QCOMPARE(dialog.size(), QSize(Twips(6345), Twips(2295)));
    }

    // Whatever closes the dialog at the end of a run ends the program; from the menu command
    // the main window comes back and the next closing is again the end of the run.
    void closingDecidesWhatFollows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Sichern") << "btnSichern";
        QTest::newRow("Nicht sichern") << "btnNichtSichern";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }
    void closingDecidesWhatFollows()
    {
        QFETCH(QString, how);
        // Maps the row to a way of closing; reject() stands for Escape.
        auto close = [&](frmBackup &dialog) {
            if (how == "btnSichern")
                dialog.btnSichern_Click();
            else if (how == "btnNichtSichern")
                dialog.btnNichtSichern_Click();
            else if (how == "escape")
                dialog.reject();
            else
                dialog.close();
        };
        {
            // Opened from the menu, any closing makes and shows one main window and sets
            // EndAfterMaintenance again, so the next closing ends the run.
            MainWindowDouble main;
            EndAfterMaintenance = false;
            frmBackup dialog;
            dialog.show();
            close(dialog);
            QCOMPARE(main.created, 1);
            QVERIFY(main.shown());
            QVERIFY(EndAfterMaintenance);
            QVERIFY(!dialog.isVisible());
        }
        // Only the two buttons are tried at the end of a run: they end the program before any main
        // window is made.
        if (how == "btnSichern" || how == "btnNichtSichern") {
            MainWindowDouble main;
            EndAfterMaintenance = true;
            frmBackup dialog;
            QVERIFY_THROWS_EXCEPTION(ProgramEnded, close(dialog));
            QCOMPARE(main.created, 0);
        }
        // Only Sichern writes the logbook to the target, which init removed. For the row "escape",
        // both sides are false.
        QCOMPARE(ReadLogbook(m_target) == "current logbook", how == "btnSichern");
    }

    void copyReplacesExistingTargetAndKeepsTypedPathInMemoryOnly()
    {
        QVERIFY(WriteLogbook(m_target, "old backup"));
        const QString typed = dir() + "Neu.mdb";
        // The typed path already holds an old backup, so reading the current logbook there shows
        // the copy replaced it.
        QVERIFY(WriteLogbook(typed, "old backup"));
        EndAfterMaintenance = false;
        MainWindowDouble main;
        frmBackup dialog;
        dialog.findChild<QLineEdit *>("txtBackupPath")->setText(typed);
        dialog.btnSichern_Click();
        QCOMPARE(ReadLogbook(typed), QString("current logbook"));
        QCOMPARE(ReadLogbook(m_db), QString("current logbook"));
        // The settings now return the typed path rather than the one init set.
        QCOMPARE(Settings().BackupPath(), typed);
        // No partial or hidden helper file is left beside the copy.
        QVERIFY(QDir(dir()).entryList({"*.part", ".murvex-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // Access and drive failures offer a retry; a cancelled copy leaves the old backup intact.
    void failuresOfferRetry_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retry");
        // The system's own answer follows the box's guess.
        const QString access = "Der Zugriff auf die Murvex-Datenbank wurde verweigert !!!\r\n"
                               "Eventuell ist die Datenbank von einem anderen Programm geöffnet.\r\n"
                               "eingespeister Fehler";
        const QString drive = "Der Zugriff auf den Ziel-Datenträger wurde verweigert !!!\r\n"
                              "Eventuell ist kein Datenträger verfügbar.\r\n"
                              "eingespeister Fehler";
        QTest::newRow("70 retry") << 70 << access << true;
        QTest::newRow("70 cancel") << 70 << access << false;
        QTest::newRow("71 retry") << 71 << drive << true;
        QTest::newRow("71 cancel") << 71 << drive << false;
    }
    void failuresOfferRetry()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(bool, retry);
        QVERIFY(WriteLogbook(m_target, "old backup"));
        // The two failed copies raise the two boxes expected below. The first is answered Retry
        // and the second with the row's choice.
        FaultInjector fault(IsCopy, number, 2);
        ScriptedResponder boxes;
        boxes.queue(Vb::Retry);
        boxes.queue(retry ? Vb::Retry : Vb::Cancel);
        EndAfterMaintenance = false;
        MainWindowDouble main;
        frmBackup dialog;
        dialog.btnSichern_Click();
        QCOMPARE(boxes.boxes().size(), 2);
        for (const MsgBoxCall &box : boxes.boxes()) {
            QCOMPARE(box.text, text);
            QCOMPARE(box.title, QString("Murvex"));
            QCOMPARE(box.icon(), int(Vb::Critical));
            QCOMPARE(box.buttons(), int(Vb::RetryCancel));
        }
        // With retry, the answers Retry and Retry lead to a third copy that succeeds. With cancel,
        // Retry then Cancel leaves the old backup.
        QCOMPARE(ReadLogbook(m_target), retry ? QString("current logbook") : QString("old backup"));
        // The dialog closes whether or not the copy was made, so the main window comes back once.
        QCOMPARE(main.created, 1); // the dialog closed after the copy, made or not
    }

    // A link another user planted in a shared folder is refused, and the box says so, not
    // only its guess at another program.
    void refusedLinkIsNamedInTheBox()
    {
        // Only root can hand a symbolic link to another user's id.
        if (::geteuid() != 0)
            QSKIP("only root gives a link to another user");
        const QTemporaryDir shared;
        const QTemporaryDir home;
        const QString victim = home.filePath("privat.mdb");
        QVERIFY(WriteLogbook(victim, "old backup"));
        const QString target = shared.filePath("Sicherung.mdb");
        QVERIFY(QFile::link(victim, target));
        // The link gets another owner, and the shared folder becomes world-writable with the
        // sticky bit, as a shared folder is.
        QVERIFY(::lchown(QFile::encodeName(target).constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        ScriptedResponder boxes;
        boxes.queue(Vb::Cancel);
        EndAfterMaintenance = false;
        MainWindowDouble main;
        frmBackup dialog;
        dialog.findChild<QLineEdit *>("txtBackupPath")->setText(target);
        dialog.btnSichern_Click();
        QCOMPARE(boxes.boxes().size(), 1);
        const QString text = boxes.boxes().first().text;
        QVERIFY2(text.startsWith("Der Zugriff auf die Murvex-Datenbank wurde verweigert !!!\r\n"),
                 qPrintable(text));
        // After the box's usual guess comes a line naming the target and the link's foreign owner.
        QVERIFY2(text.contains("\r\nZugriff verweigert: \"" + target + "\" (Die Verknüpfung gehört "
                               "einem anderen Benutzer"),
                 qPrintable(text));
        // The file behind the link keeps its old contents.
        QCOMPARE(ReadLogbook(victim), QString("old backup"));
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0700) == 0);
    }

    void otherFailuresAreReportedByNumber_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        // Failures other than 70 and 71 get a single OK box that begins with their number: 76 for
        // a missing folder, 52 for an empty path.
        QTest::newRow("folder missing") << "missing/Sicherung.mdb" << "76, ";
        QTest::newRow("empty path") << "" << "52, Dateiname oder -nummer falsch";
    }
    void otherFailuresAreReportedByNumber()
    {
        QFETCH(QString, target);
        QFETCH(QString, text);
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        EndAfterMaintenance = false;
        MainWindowDouble main;
        frmBackup dialog;
        // An empty row stays empty instead of becoming the folder's path.
        dialog.findChild<QLineEdit *>("txtBackupPath")->setText(target.isEmpty() ? target : dir() + target);
        dialog.btnSichern_Click();
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.boxes().first().text.startsWith(text), qPrintable(boxes.boxes().first().text));
        QCOMPARE(boxes.boxes().first().icon(), int(Vb::Critical));
        QCOMPARE(boxes.boxes().first().buttons(), int(Vb::OKOnly));
        // Even after the failure, the main window comes back.
        QCOMPARE(main.created, 1);
        QVERIFY(QDir(dir()).entryList({"*.part"}, QDir::Files).isEmpty());
    }

    // The main window opens the dialog by name and keeps no pointer: it must delete itself.
    void openedByNameFromTheMainWindow()
    {
        // The three maintenance windows are registered with the factory here and unregistered at
        // the end, so other tests find it as before.
        Maintenance::RegisterWindows();
        for (const char *name : {"frmBackup", "frmCompressRepair", "frmDbUpdate"}) {
            QPointer<QWidget> window = WindowFactory::Create(name);
            QVERIFY(window);
            QCOMPARE(window->objectName(), QString(name));
            // Every window must delete itself on close, since whoever creates it by name keeps no
            // pointer.
            QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
            delete window;
        }
        EndAfterMaintenance = false;
        MainWindowDouble main;
        QPointer<QWidget> dialog = WindowFactory::Create("frmBackup");
        dialog->show();
        dialog->findChild<QPushButton *>("btnNichtSichern")->click();
        // A close with WA_DeleteOnClose deletes through the event loop, so the test waits for the
        // QPointer to become null.
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(main.created, 1);
        for (const char *name : {"frmBackup", "frmCompressRepair", "frmDbUpdate"})
            WindowFactory::Unregister(name);
    }

    // The database file itself, by any spelling, is never the target of its own backup.
    void databaseItselfIsRefused()
    {
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        EndAfterMaintenance = false;
        MainWindowDouble main;
        frmBackup dialog;
        QDir().mkpath(dir() + "sub");
        // A path through sub/.. names the database by another spelling. The folder is created
        // first so that the path leads to a real file.
        dialog.findChild<QLineEdit *>("txtBackupPath")->setText(dir() + "sub/../Murvex.mdb");
        dialog.btnSichern_Click();
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text,
                 QString("Die Sicherungsdatei darf nicht die Murvex-Datenbank selbst sein !!!"));
        QCOMPARE(boxes.boxes().first().title, QString("Murvex"));
        // The style combines the critical icon with the single OK button.
        QCOMPARE(boxes.boxes().first().style, int(Vb::Critical | Vb::OKOnly));
        // The refused copy leaves the logbook as it was.
        QCOMPARE(ReadLogbook(m_db), QString("current logbook"));
    }
};
MURVEX_TEST(tst_frmBackup)
#include "tst_frmBackup.moc"
