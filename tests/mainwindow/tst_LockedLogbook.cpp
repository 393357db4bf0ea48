#include "CompanionWindows.h"
#include "FileKit.h"
#include "MainWindowKit.h"
#include "OtherProgramsLock.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/modMaintenance.h"
#include "platform/db/DbEngine.h"
#include "platform/files/HoldWait.h"

#include <QCursor>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>

// A logbook that another program holds (an exclusive transaction of its own) while the main
// window loads, or while the compact or the backup runs from the menu: one message, the
// logbook as it was, and the main window back with its lists.
class tst_LockedLogbook : public QObject {
    Q_OBJECT

    // The entries of the main window's lookup lists, box by box, the bounds of two text
    // fields and the status panel.
    static QStringList Shown(MainWindowKit &kit)
    {
        QStringList shown;
        for (const char *name : {"cbRufzeichen", "cbDok", "cbLocator", "cbFrequenz",
                                 "cbBetriebsart", "cbStation", "cbAntenne"}) {
            QStringList entries;
            QComboBox *box = kit.box(name);
            for (int i = 0; i < box->count(); ++i)
                entries << box->itemText(i) + "=" + box->itemData(i).toString();
            shown << QString(name) + ": " + entries.join(", ");
        }
        for (const char *name : {"txtCallRuftOp", "txtCallRuftQth"})
            shown << QString(name) + " " + QString::number(kit.text(name)->maxLength());
        return shown << kit.get<QLabel>("pnlInfo")->text();
    }

private slots:
    // The busy timeout of a run is five seconds; the tests wait less for the lock.
    void init() { DBEngine::SetBusyTimeout(200); }

    void maintenanceOnAHeldLogbook_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("dropQueries");
        QTest::addColumn<QList<int>>("answers"); // to the box that says the logbook is held
        const QList<int> cancel{Vb::Cancel};
        const QList<int> retryThenCancel{Vb::Retry, Vb::Cancel};
        QTest::newRow("komprimieren") << "mnu_DatenbankKomprimieren" << "frmCompressRepair"
                                      << false << cancel;
        QTest::newRow("komprimieren, Abfragen löschen")
            << "mnu_DatenbankKomprimieren" << "frmCompressRepair" << true << cancel;
        QTest::newRow("komprimieren, wiederholt")
            << "mnu_DatenbankKomprimieren" << "frmCompressRepair" << false << retryThenCancel;
        QTest::newRow("Datensicherung") << "mnu_Datensicherung" << "frmBackup" << false << cancel;
        QTest::newRow("Datensicherung, wiederholt")
            << "mnu_Datensicherung" << "frmBackup" << false << retryThenCancel;
    }
    void maintenanceOnAHeldLogbook()
    {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        QFETCH(bool, dropQueries);
        QFETCH(QList<int>, answers);
        Maintenance::RegisterWindows();
        CompanionWindows windows;
        MainWindowKit kit;
        kit.db.exec("CREATE VIEW qryTemp AS SELECT CallRuft FROM tblLogbuch");
        kit.db.insertQso({{"QslAb", "N"}});
        QTemporaryDir copies;
        const QString copy = copies.path() + "/Kopie.mdb";
        FileKit::Put(copy, "a file of the user's");
        Settings().setBackupPath(copy);
        Settings().setCompressRepairPath(copy);
        Settings().setDropQueryDefs(dropQueries);
        kit.open();
        const QStringList shown = Shown(kit);
        QVERIFY(shown.first().contains("DE0XQZ"));
        QVERIFY(shown.contains("txtCallRuftOp 50"));
        QCOMPARE(shown.last(), QString("Es sind 1 Qsl-Aufkleber zu drucken."));

        OtherProgramsLock lock(kit.db.path());
        QVERIFY(lock.held());
        const QByteArray before = FileKit::Bytes(kit.db.path());
        kit.answers.queue(Vb::Yes);
        kit.item(command)->trigger();
        QTRY_VERIFY(!kit.window);
        QWidget *window = nullptr;
        QTRY_VERIFY((window = TopLevel(dialog)));
        kit.takeTexts();
        // The pointer at each pause of a wait for the logbook, and the boxes with the pauses
        // made before each.
        QList<int> pointers;
        HoldWait::SetPauseCall([&](std::chrono::milliseconds pause) {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            pointers << (cursor ? int(cursor->shape()) : -1);
            QTest::qSleep(int(pause.count()));
        });
        QList<MsgBoxCall> boxes;
        QList<int> pausesBefore;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call;
            pausesBefore << int(pointers.size());
            return answers.value(boxes.size() - 1, Vb::Cancel);
        });
        QTest::mouseClick(window->findChild<QPushButton *>("btnSichern"), Qt::LeftButton);
        QTRY_VERIFY(frmMain::Instance());
        kit.window = frmMain::Instance();

        // A box for each try, which says that another program holds the logbook and nothing
        // changed. Each try waited for the logbook under the hourglass: "Wiederholen" waits
        // anew. After "Abbrechen" the main window comes back without another wait.
        QCOMPARE(boxes.size(), answers.size());
        for (const MsgBoxCall &box : boxes) {
            QCOMPARE(box.text, clsBackupCopy::InUseText());
            QCOMPARE(box.buttons(), int(Vb::RetryCancel));
            QCOMPARE(box.title, Settings().AppName());
        }
        QVERIFY2(pausesBefore.first() > 1, qPrintable(QString::number(pausesBefore.first())));
        for (int box = 1; box < boxes.size(); ++box)
            QVERIFY2(pausesBefore[box] > pausesBefore[box - 1] + 1,
                     qPrintable(QString::number(pausesBefore[box])));
        QCOMPARE(pointers.size(), pausesBefore.last());
        QCOMPARE(pointers.count(int(Qt::WaitCursor)), pointers.size());
        HoldWait::SetPauseCall(nullptr);
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        // The main window is back with its lists as before, while the hold lasts.
        QCOMPARE(Shown(kit), shown);
        QCOMPARE(FileKit::Bytes(copy), QByteArray("a file of the user's"));

        lock.release();
        QCOMPARE(FileKit::Bytes(kit.db.path()), before);
        for (const char *name : {"frmMain", "frmUtc", "frmDbUpdate", "frmBackup",
                                 "frmCompressRepair"})
            WindowFactory::Unregister(name);
    }

    // A main window that has shown nothing of the logbook before says once that its lists
    // cannot be read.
    void firstLoadOfAHeldLogbook()
    {
        MainWindowKit kit;
        OtherProgramsLock lock(kit.db.path());
        QVERIFY(lock.held());
        kit.answers.queue(Vb::OK);
        kit.open();
        QCOMPARE(kit.takeTexts(),
                 QStringList("Die Murvex-Datenbank wird gerade von einem anderen Programm "
                             "verwendet !!!\r\nDie Auswahllisten konnten nicht geladen werden."));
        QCOMPARE(kit.box("cbRufzeichen")->count(), 0);
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), QString());
    }

    // "Qso speichern" while another program holds the logbook: the save says so in one box,
    // and nothing after it runs as if the save had worked. The QSL counter does not count
    // again, and the status line keeps the number it showed.
    void saveOnAHeldLogbookCountsNothing()
    {
        MainWindowKit kit;
        Settings().setQslCounter(true);
        kit.db.insertQso({{"QslAb", "N"}});
        kit.db.insertQso({{"QslAb", "N"}});
        kit.open();
        const QString shown("Es sind 2 Qsl-Aufkleber zu drucken.");
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), shown);
        kit.click("btnNewQso");
        kit.text("txtCallRuft")->setText("DL1ABC");
        kit.text("txtCallVerkehrtMit")->setText("DK0AA");
        kit.text("txtRapport")->setText("59");
        QVERIFY(!kit.item("mnu_DeleteQso")->isEnabled());

        OtherProgramsLock lock(kit.db.path());
        QVERIFY(lock.held());
        kit.answers.queue(Vb::OK);
        kit.click("btnSaveQso");
        // The engine's words, and in the user's words what they mean.
        QCOMPARE(kit.takeTexts(),
                 QStringList(QString::fromUtf8(
                                 "3218, Aktualisieren nicht möglich; momentan gesperrt.\r\n"
                                 "Die Datenbank \"%1\" wird gerade von einem anderen Programm "
                                 "verwendet. Sobald das andere Programm sie freigibt, können Sie "
                                 "den Vorgang wiederholen.")
                                 .arg(QFileInfo(kit.db.path()).absoluteFilePath())));
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), shown);
        QVERIFY(!kit.item("mnu_DeleteQso")->isEnabled());
        lock.release();
        QCOMPARE(kit.db.count("tblLogbuch"), 2L);
    }

    // A count of the labels that another program's hold stops is told once and is no count
    // of nought: the status line keeps the number it showed.
    void heldCountKeepsTheNumberShown()
    {
        MainWindowKit kit;
        Settings().setQslCounter(true);
        kit.db.insertQso({{"QslAb", "N"}});
        kit.open();
        const QString shown("Es sind 1 Qsl-Aufkleber zu drucken.");
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), shown);

        OtherProgramsLock lock(kit.db.path());
        QVERIFY(lock.held());
        kit.answers.queue(Vb::OK);
        frmMain::Instance()->ShowQslLabelCount();
        QCOMPARE(kit.takeTexts().size(), 1);
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), shown);
    }
};

MURVEX_TEST(tst_LockedLogbook)
#include "tst_LockedLogbook.moc"
