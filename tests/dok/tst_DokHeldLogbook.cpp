#include "DokStandKit.h"
#include "HeldLogbookKit.h"
#include "HoldAfterTheLook.h"
#include "OtherProgramsLock.h"
#include "TestRunner.h"

#include "dok/frmDok.h"
#include "dok/frmDokVerwaltung.h"
#include "logbook/clsBackupCopy.h"
#include "platform/db/DbEngine.h"
#include "platform/widgets/ListView.h"

#include <QRegularExpression>

#include <memory>

using namespace HeldLogbookKit;

// The DOK windows opened while another program holds the logbook: one box at the opening and
// one for each command, which says that the lists could not be loaded (not that a district
// must be chosen from the empty list), and nothing made or stored; once the hold has ended
// the command reads the lists and, with a district chosen, does its work.
class tst_DokHeldLogbook : public QObject {
    Q_OBJECT

    static QString Lists() { return clsBackupCopy::ListsNotLoadedText(); }

private slots:
    void init() { DBEngine::SetBusyTimeout(200); }

    // With "nach dem Blick" the hold begins right after the window found the logbook free:
    // the reading tells it in its own one box, and the lists stay unread all the same.
    void dokStandOpenedUnderAHold_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("afterTheLook");
        QTest::newRow("Einzelübersicht, Seitenansicht") << 0 << "btnPreview" << false;
        QTest::newRow("Einzelübersicht, Drucken") << 0 << "btnPrint" << false;
        QTest::newRow("Einzelübersicht, Exportieren") << 0 << "btnExport" << false;
        QTest::newRow("nach Frequenz, Seitenansicht") << 1 << "btnPreviewG" << false;
        QTest::newRow("nach Betriebsart, Exportieren") << 2 << "btnExportG" << false;
        QTest::newRow("nach dem Blick, Einzelübersicht, Exportieren") << 0 << "btnExport" << true;
        QTest::newRow("nach dem Blick, nach Frequenz, Seitenansicht")
            << 1 << "btnPreviewG" << true;
    }
    void dokStandOpenedUnderAHold()
    {
        QFETCH(int, tab);
        QFETCH(QString, command);
        QFETCH(bool, afterTheLook);
        DokStandWorld w;
        Outputs outputs;
        HoldAfterTheLook later(w.db.path());
        std::unique_ptr<OtherProgramsLock> now;
        if (!afterTheLook) {
            now = std::make_unique<OtherProgramsLock>(w.db.path());
            QVERIFY(now->held());
        }
        const auto release = [&] {
            later.release();
            now.reset();
        };
        w.answers.queue(Vb::OK);
        DokStandWindow win;
        QCOMPARE(later.held(), afterTheLook);
        const QStringList opening = w.takeTexts();
        QCOMPARE(opening.size(), 1);
        QVERIFY2(opening.first().contains("von einem anderen Programm verwendet"),
                 qPrintable(opening.first()));
        if (!afterTheLook)
            QCOMPARE(opening.first(), Lists());
        QCOMPARE(win.cbDistrikt->count(), 0);
        // No count of worked DOKs that could not be counted.
        QCOMPARE(win.form.windowTitle(), QString("Dok-Stand"));
        auto click = [&] { win.form.findChild<QPushButton *>(command)->click(); };
        // A filter typed meanwhile is kept when the lists are read.
        win.cbFrequenz->setEditText("14 MHz");

        if (tab > 0) {
            EndAction();
            w.answers.queue(Vb::OK);
            win.TabStrip->setCurrentIndex(tab);
            QCOMPARE(w.takeTexts(), QStringList(Lists()));
        }
        for (int round = 0; round < 2; ++round) {
            EndAction();
            w.answers.queue(Vb::OK);
            outputs.run(click);
            QCOMPARE(w.takeTexts(), QStringList(Lists()));
            QCOMPARE(outputs.made(), QString());
        }

        // After the hold the command reads the lists; it asks for the district it can now
        // offer, and works once one is chosen.
        release();
        EndAction();
        w.answers.queue(Vb::OK);
        outputs.run(click);
        QCOMPARE(w.takeTexts(), QStringList("Sie müssen erst einen Distrikt auswählen !!!"));
        QCOMPARE(outputs.made(), QString());
        QCOMPARE(win.cbDistrikt->count(), 3);
        QCOMPARE(win.cbFrequenz->count(), 2);
        QCOMPARE(win.cbFrequenz->currentText(), QString("14 MHz"));
        QCOMPARE(win.form.windowTitle(), QString("Dok-Stand - Gearbeitete Dok's Gesamt : 4"));
        win.pickDistrict("B");
        outputs.run(click);
        QCOMPARE(w.takeTexts(), QStringList());
        const QString made = outputs.made();
        QVERIFY2(made.contains(QRegularExpression("Distrikt\\s+: B - Franken")), qPrintable(made));
    }

    // "Neuen Dok anlegen", "Dok ändern" and "Dok löschen" opened during a hold: Ok stores
    // nothing while it lasts and says why; after it, Ok reads the district list and the DOK
    // and stores what the user typed meanwhile.
    void dokDialogOpenedUnderAHold_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("stored");
        const QString a01("A-01|Karlsruhe|1|0"), b01("B-01|Nürnberg|2|0"),
            b02("B-02|Würzburg|2|0"), z01("Z-01|Sonderstation|22|0");
        QTest::newRow("NewDok") << "NewDok" << "B-50" << "Fürth"
                                << QStringList{a01, b01, b02, "B-50|Fürth|2|0", z01};
        QTest::newRow("EditDok") << "EditDok" << "" << "Fürth"
                                 << QStringList{a01, "B-01|Fürth|2|0", b02, z01};
        QTest::newRow("DeleteDok") << "DeleteDok" << "" << "" << QStringList{a01, b02, z01};
    }
    void dokDialogOpenedUnderAHold()
    {
        QFETCH(QString, mode);
        QFETCH(QString, code);
        QFETCH(QString, place);
        QFETCH(QStringList, stored);
        DokWorld w;
        const QStringList before = w.doks();
        DialogMode = mode;
        SelectedDok = "B-01";
        SelectedDistriktId = 2;
        OtherProgramsLock lock(w.db.path());
        QVERIFY(lock.held());
        w.answers.queue(Vb::OK);
        frmDok form;
        auto *txtDok = form.findChild<QLineEdit *>("txtDok");
        auto *txtText = form.findChild<QLineEdit *>("txtText");
        auto *cbDistrikt = form.findChild<QComboBox *>("cbDistrikt");
        QCOMPARE(w.takeTexts(), QStringList(Lists()));
        QCOMPARE(cbDistrikt->count(), 0);
        QCOMPARE(txtDok->text(), mode == "NewDok" ? QString() : QString("B-01"));
        if (!code.isEmpty())
            txtDok->setText(code);
        if (!place.isEmpty())
            txtText->setText(place);

        for (int round = 0; round < 2; ++round) {
            EndAction();
            w.answers.queue(Vb::OK);
            form.findChild<QPushButton *>("btnOk")->click();
            QCOMPARE(w.takeTexts(), QStringList(Lists()));
            QVERIFY(!DialogResult);
            QCOMPARE(form.result(), int(QDialog::Rejected));
        }

        lock.release();
        QCOMPARE(w.doks(), before);
        EndAction();
        form.findChild<QPushButton *>("btnOk")->click();
        QCOMPARE(w.takeTexts(), QStringList());
        QVERIFY(DialogResult);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(w.doks(), stored);
    }

    // "Dok-Verwaltung" opened during a hold, seen by the look or begun right after it: one
    // box, and the lists stay empty. A click into a list is then the window's one command:
    // while the hold lasts it says so again; after it, it reads the districts, and the
    // window works on.
    void dokVerwaltungOpenedUnderAHold_data()
    {
        QTest::addColumn<bool>("afterTheLook");
        QTest::newRow("beim Blick") << false;
        QTest::newRow("nach dem Blick") << true;
    }
    void dokVerwaltungOpenedUnderAHold()
    {
        QFETCH(bool, afterTheLook);
        DokWorld w;
        HoldAfterTheLook later(w.db.path());
        std::unique_ptr<OtherProgramsLock> now;
        if (!afterTheLook) {
            now = std::make_unique<OtherProgramsLock>(w.db.path());
            QVERIFY(now->held());
        }
        w.answers.queue(Vb::OK);
        frmDokVerwaltung form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(later.held(), afterTheLook);
        auto *districts = form.findChild<ListView *>("lvwDistrikt");
        auto *doks = form.findChild<ListView *>("lvwDok");
        const QStringList opening = w.takeTexts();
        QCOMPARE(opening.size(), 1);
        QVERIFY2(opening.first().contains("von einem anderen Programm verwendet"),
                 qPrintable(opening.first()));
        QCOMPARE(districts->rowCount(), 0);

        EndAction();
        w.answers.queue(Vb::OK);
        QTest::mouseClick(districts->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(w.takeTexts(), QStringList(Lists()));
        QCOMPARE(districts->rowCount(), 0);

        later.release();
        now.reset();
        EndAction();
        QTest::mouseClick(doks->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(w.takeTexts(), QStringList());
        QCOMPARE(districts->rowCount(), 4);
        int franken = -1;
        for (int row = 0; row < districts->rowCount(); ++row)
            if (districts->rowKey(row) == "DK2")
                franken = row;
        QVERIFY(franken >= 0);
        const QRect rect = districts->visualRect(districts->rows()->index(franken, 0));
        QTest::mouseClick(districts->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(doks->rowCount(), 2);
        QVERIFY(form.findChild<QPushButton *>("btnNewDok")->isEnabled());
        QCOMPARE(w.takeTexts(), QStringList());
    }
};

MURVEX_TEST(tst_DokHeldLogbook)
#include "tst_DokHeldLogbook.moc"
