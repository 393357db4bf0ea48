#include "CompanionWindows.h"
#include "FileKit.h"
#include "HoldAfterTheLook.h"
#include "HotJournal.h"
#include "MainWindowKit.h"
#include "OtherProcessHold.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/modMaintenance.h"
#include "platform/db/DbEngine.h"
#include "platform/widgets/WindowFactory.h"

#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>

#include <optional>

// Another program, in a process of its own (or on a connection of its own, where its hold
// begins right after the main window's look), holds the logbook while the user acts: every
// failed action gets exactly one box, never none (a wait that ran out earlier in the action
// without a box) and never two (the main window rebuilt inside the same click, a label count
// after a command that told the hold).
class tst_OneBoxPerAction : public QObject {
    Q_OBJECT

    static QStringList Texts(const QList<MsgBoxCall> &boxes)
    {
        QStringList texts;
        for (const MsgBoxCall &box : boxes)
            texts << box.text;
        return texts;
    }

    // How the main window met the hold when it opened: not at all, in its look at the logbook,
    // or right after that look, while it read its lists.
    enum Opening { Free, HeldAtTheLook, HeldAfterTheLook };

    // The main window closed for the dialog of a menu command (Yes to the question) and
    // rebuilt by "Nicht sichern", with the texts of the boxes shown after the question.
    static void RebuildWithoutCopy(MainWindowKit &kit, const QString &command,
                                   const QString &dialog, QStringList *texts)
    {
        QList<MsgBoxCall> boxes;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call;
            return int(boxes.size() == 1 ? Vb::Yes : Vb::OK);
        });
        kit.item(command)->trigger();
        QTRY_VERIFY(!kit.window);
        QWidget *window = nullptr;
        QTRY_VERIFY((window = TopLevel(dialog)));
        QTest::mouseClick(window->findChild<QPushButton *>("btnNichtSichern"), Qt::LeftButton);
        QTRY_VERIFY(frmMain::Instance());
        kit.window = frmMain::Instance();
        QCOMPARE(boxes.value(0).buttons(), int(Vb::YesNo));
        *texts = Texts(boxes.mid(1));
    }

private slots:
    // The busy timeout of a run is five seconds; the tests wait less for the logbook.
    void init() { DBEngine::SetBusyTimeout(200); }

    // The copy and the compact from the menu: one box in the click, the in-use box with
    // "Wiederholen". A read hold on a large logbook lets the compact's check run into a wait
    // that SQLite drops and its commit fail at once: that failure is told too, and
    // "Wiederholen" after the hold compacts. A main window that could not load its lists
    // before adds no second box when it comes back inside the click. Rebuilt by a later
    // click that tells nothing else, while the hold lasts, it says once that the lists could
    // not be loaded: lists that a hold beginning after the look kept it from reading are no
    // lists of the logbook, to be shown again as if read. After the hold, it reads them.
    void maintenanceGivesOneBox_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("qsos");
        QTest::addColumn<int>("opening");
        QTest::addColumn<bool>("retryAfterHold");
        QTest::newRow("komprimieren, Lesesperre, 20.000 Qsos")
            << "mnu_DatenbankKomprimieren" << "frmCompressRepair"
            << int(OtherProcessHold::Read) << 20000 << int(Free) << true;
        QTest::newRow("komprimieren, Lesesperre, 300 Qsos")
            << "mnu_DatenbankKomprimieren" << "frmCompressRepair"
            << int(OtherProcessHold::Read) << 300 << int(Free) << true;
        QTest::newRow("komprimieren, exklusiv, ohne Auswahllisten")
            << "mnu_DatenbankKomprimieren" << "frmCompressRepair"
            << int(OtherProcessHold::Exclusive) << 300 << int(HeldAtTheLook) << false;
        QTest::newRow("komprimieren, exklusiv ab nach dem Blick, ohne Auswahllisten")
            << "mnu_DatenbankKomprimieren" << "frmCompressRepair"
            << int(OtherProcessHold::Exclusive) << 300 << int(HeldAfterTheLook) << false;
        QTest::newRow("Datensicherung, exklusiv, ohne Auswahllisten")
            << "mnu_Datensicherung" << "frmBackup" << int(OtherProcessHold::Exclusive) << 300
            << int(HeldAtTheLook) << false;
        QTest::newRow("Datensicherung, exklusiv ab nach dem Blick, ohne Auswahllisten")
            << "mnu_Datensicherung" << "frmBackup" << int(OtherProcessHold::Exclusive) << 300
            << int(HeldAfterTheLook) << false;
        QTest::newRow("Datensicherung, exklusiv")
            << "mnu_Datensicherung" << "frmBackup" << int(OtherProcessHold::Exclusive) << 300
            << int(Free) << false;
    }
    void maintenanceGivesOneBox()
    {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        QFETCH(int, kind);
        QFETCH(int, qsos);
        QFETCH(int, opening);
        QFETCH(bool, retryAfterHold);
        Maintenance::RegisterWindows();
        CompanionWindows windows;
        MainWindowKit kit;
        HotJournal::AddCommittedRows(kit.db.path(), qsos);
        // Free pages for the compact to give back.
        kit.db.exec("DELETE FROM tblLogbuch WHERE IndexLogbuch % 3 = 0");
        QVERIFY(kit.db.scalar("PRAGMA freelist_count").toLongLong() > 0);
        QTemporaryDir copies;
        const QString copy = copies.path() + "/Kopie.mdb";
        Settings().setBackupPath(copy);
        Settings().setCompressRepairPath(copy);
        Settings().setDropQueryDefs(false);

        OtherProcessHold other(kit.db.path());
        // The hold that begins after the main window's look: another connection, which only
        // this row's look lets begin.
        std::optional<HoldAfterTheLook> afterTheLook;
        auto release = [&] {
            other.release();
            if (afterTheLook)
                afterTheLook->release();
        };
        if (opening == HeldAtTheLook) {
            QVERIFY(other.hold(OtherProcessHold::Kind(kind)));
            kit.answers.queue(Vb::OK);
            kit.open();
            QCOMPARE(kit.takeTexts(), QStringList(clsBackupCopy::ListsNotLoadedText()));
        } else if (opening == HeldAfterTheLook) {
            afterTheLook.emplace(kit.db.path());
            // The loaders' box, one for all of them, tells the hold as the engine met it.
            kit.answers.queue(Vb::OK);
            kit.open();
            QVERIFY(afterTheLook->held());
            const QStringList texts = kit.takeTexts();
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].startsWith("3218, ") && texts[0].contains("anderen Programm"),
                     qPrintable(texts[0]));
            QCOMPARE(kit.box("cbRufzeichen")->count(), 0);
        } else {
            kit.open();
            QVERIFY(other.hold(OtherProcessHold::Kind(kind)));
        }
        const QByteArray before = FileKit::Bytes(kit.db.path());
        kit.answers.queue(Vb::Yes);
        kit.item(command)->trigger();
        QTRY_VERIFY(!kit.window);
        QWidget *window = nullptr;
        QTRY_VERIFY((window = TopLevel(dialog)));
        kit.takeTexts();

        QList<MsgBoxCall> boxes;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call;
            if (!retryAfterHold || boxes.size() > 1)
                return int(Vb::Cancel);
            release();
            return int(Vb::Retry);
        });
        QTest::mouseClick(window->findChild<QPushButton *>("btnSichern"), Qt::LeftButton);
        QTRY_VERIFY(frmMain::Instance());
        kit.window = frmMain::Instance();

        QCOMPARE(Texts(boxes), QStringList(clsBackupCopy::InUseText()));
        QCOMPARE(boxes[0].buttons(), int(Vb::RetryCancel));

        // The next click, while a hold lasts, tells the hold once where the lists were never
        // read, and nothing where they were.
        const bool read = opening == Free || retryAfterHold;
        QStringList texts;
        RebuildWithoutCopy(kit, command, dialog, &texts);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(texts, read ? QStringList() : QStringList(clsBackupCopy::ListsNotLoadedText()));
        QCOMPARE(kit.box("cbRufzeichen")->count(), read ? 2 : 0);

        release();
        if (retryAfterHold && dialog == "frmCompressRepair") {
            QCOMPARE(kit.db.scalar("PRAGMA freelist_count").toLongLong(), 0LL);
            QCOMPARE(kit.db.scalar("PRAGMA integrity_check").toString(), QString("ok"));
        } else {
            QCOMPARE(FileKit::Bytes(kit.db.path()), before);
        }
        // After the hold the window rebuilt reads the logbook's lists, without a word.
        RebuildWithoutCopy(kit, command, dialog, &texts);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(texts, QStringList());
        QCOMPARE(kit.box("cbRufzeichen")->count(), 2);
        QCOMPARE(kit.box("cbRufzeichen")->itemText(0), QString("DE0XQZ"));
        for (const char *name : {"frmMain", "frmUtc", "frmDbUpdate", "frmBackup",
                                 "frmCompressRepair"})
            WindowFactory::Unregister(name);
    }

    // "Beispiel-Daten löschen" under another program's hold: the deletion tells the hold with
    // how far it got, and the label count after it adds no box of its own. The QSOs stay.
    // Under an exclusive hold not even the sample QSOs could be counted.
    void sampleDataDeletionGivesOneBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("howFar");
        QTest::newRow("exklusiv") << int(OtherProcessHold::Exclusive)
                                  << QString::fromUtf8("Es wurde kein Qso gelöscht.");
        QTest::newRow("Schreibsperre") << int(OtherProcessHold::Immediate)
                                       << QString::fromUtf8("0 von 6 Qsos gelöscht.");
    }
    void sampleDataDeletionGivesOneBox()
    {
        QFETCH(int, kind);
        QFETCH(QString, howFar);
        CompanionWindows windows;
        MainWindowKit kit;
        Settings().setQslCounter(true);
        for (int i = 0; i < 6; ++i)
            kit.db.insertQso({{"EigenesCall", qint32(kit.call1)}, {"QslAb", "N"}});
        kit.open();
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), QString("Es sind 6 Qsl-Aufkleber zu drucken."));
        OtherProcessHold other(kit.db.path());
        QVERIFY(other.hold(OtherProcessHold::Kind(kind)));
        kit.answers.queue(Vb::OK);
        kit.answers.queue(Vb::OK);
        kit.item("mnu_Beispieldaten")->trigger();
        // The question, then the deletion's own box: not the label count's, which has no
        // count of deleted QSOs.
        const QList<MsgBoxCall> boxes = kit.answers.boxes();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].title, QString::fromUtf8("Beispiel-Daten löschen"));
        QVERIFY2(boxes[1].text.startsWith("3218, ") && boxes[1].text.contains("anderen Programm")
                     && boxes[1].text.endsWith("\r\n" + howFar),
                 qPrintable(boxes[1].text));
        kit.answers.clear();
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), QString("Es sind 6 Qsl-Aufkleber zu drucken."));
        other.release();
        QCOMPARE(kit.db.count("tblLogbuch"), 6L);
    }

    // The notes pad opened while another program holds the logbook says that the notes could
    // not be read, instead of showing none.
    void notesPadOnAHeldLogbookSaysSo()
    {
        CompanionWindows windows;
        MainWindowKit kit;
        kit.db.insert("tblMerkzettel", {{"Info", "QSL an DL1ABC"}});
        kit.open();
        OtherProcessHold other(kit.db.path());
        QVERIFY(other.hold(OtherProcessHold::Exclusive));
        kit.answers.queue(Vb::OK);
        QPointer<QWidget> pad = WindowFactory::Create("frmMerkzettel", kit.window);
        QVERIFY(pad);
        const QStringList texts = kit.takeTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("3218, ")
                     && texts[0].endsWith(QString::fromUtf8(
                         "\r\nDie Notizen des Merkzettels konnten nicht gelesen werden.")),
                 qPrintable(texts[0]));
        delete pad.data();
        // Once the other program is done, the notes are there.
        other.release();
        pad = WindowFactory::Create("frmMerkzettel", kit.window);
        QVERIFY(kit.takeTexts().isEmpty());
        QCOMPARE(pad->findChild<QListWidget *>("lstMerkzettel")->count(), 1);
        delete pad.data();
    }
};

MURVEX_TEST(tst_OneBoxPerAction)
#include "tst_OneBoxPerAction.moc"
