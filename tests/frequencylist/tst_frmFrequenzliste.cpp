#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "frequencylist/frmFrequenzliste.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {
const QString kSaveQuestion = "Änderungen am aktuellen Eintrag speichern ???";
const QString kNoNumber = "Die Frequenz muss eine Zahl sein !!!";
}

// The frequency-list window on a fixture database, driven as the user would.
class tst_frmFrequenzliste : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;
    qint64 m_dcf = 0;

    struct Window {
        frmFrequenzliste form;
        QTabBar *tabs = form.findChild<QTabBar *>("TabStrip");
        ListView *list = form.findChild<ListView *>("LV");
        QWidget *listPage = form.findChild<QWidget *>("picListe_0");
        QWidget *editPage = form.findChild<QWidget *>("picListe_1");
        QLineEdit *station = form.findChild<QLineEdit *>("txtStation");
        QLineEdit *dienst = form.findChild<QLineEdit *>("txtDienst");
        QLineEdit *frequenz = form.findChild<QLineEdit *>("txtFrequenz");
        QLineEdit *kanal = form.findChild<QLineEdit *>("txtKanal");
        QPlainTextEdit *bemerkung = form.findChild<QPlainTextEdit *>("txtBemerkung");

        QPushButton *button(const char *name) { return form.findChild<QPushButton *>(name); }
        void clickRow(int row) { emit list->itemClick(row); }
        int rowOf(const QString &station) const
        {
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->cell(r, 0) == station)
                    return r;
            return -1;
        }
        void editPageByDoubleClick(int row)
        {
            clickRow(row);
            emit list->dblClick();
        }
        void type(QLineEdit *field, const QString &text) { field->setText(text); }
        bool showActive()
        {
            form.show();
            form.activateWindow();
            return QTest::qWaitForWindowActive(&form);
        }
    };

    long stations() const { return m_db->count("tblFrequenzliste"); }

private slots:
    void init()
    {
        m_db = std::make_unique<FixtureDb>(FixtureDb::WithSeed);
        m_dcf = m_db->scalar("SELECT InfoId FROM tblFrequenzliste WHERE Station = 'DCF77'").toLongLong();
        m_db->usePathDB();
        Settings().setGridInLists(false);
        Settings().setSelectData(false);
    }
    void cleanup() { m_db.reset(); }

    // Every station name stands whole in the first column of the shown list, after the list
    // is loaded and after it is loaded again; the other columns still fit beside it, and the
    // services stand whole too.
    void stationNamesStandWhole()
    {
        m_db->insert("tblFrequenzliste", {{"Station", "Deutscher Wetterdienst Pinneberg"},
                                          {"Dienst", "Wetter"}, {"Frequenz", 147.3}});
        Window w;
        QVERIFY(w.showActive());
        auto check = [&w] {
            ListView *list = w.list;
            QVERIFY(list->rowCount() >= 4);
            int total = 0;
            for (int c = 0; c < list->columnCount(); ++c)
                total += list->columnWidth(c);
            QVERIFY2(total <= list->viewport()->width(),
                     qPrintable(QString("%1 > %2").arg(total).arg(list->viewport()->width())));
            for (int r = 0; r < list->rowCount(); ++r)
                for (int c : {0, 1}) {
                    const QModelIndex index = list->model()->index(r, c);
                    QVERIFY2(list->visualRect(index).width() >= list->sizeHintForIndex(index).width(),
                             qPrintable(list->cell(r, c)));
                }
        };
        check();
        QVERIFY(w.list->columnWidth(0) > Twips(1300));
        QCOMPARE(w.list->cell(w.rowOf("Seewetterbericht"), 0), QString("Seewetterbericht"));
        w.tabs->setCurrentIndex(1);
        w.tabs->setCurrentIndex(0);
        check();
    }

    void opensOnTheListAndClosesWithoutAsking()
    {
        ScriptedResponder responder;
        Window w;
        QCOMPARE(w.form.windowTitle(), QString("Frequenzliste"));
        QCOMPARE(w.tabs->count(), 2);
        QCOMPARE(w.tabs->tabText(0), QString("Station s&uchen"));
        QCOMPARE(w.tabs->tabText(1), QString("Station &bearbeiten"));
        QCOMPARE(w.tabs->currentIndex(), 0);
        QVERIFY(!w.listPage->isHidden());
        QVERIFY(w.editPage->isHidden());
        QCOMPARE(w.list->rowCount(), 3);
        QCOMPARE(w.list->toolTip(), QString("Doppelklicken, um einen Listeneintrag zu bearbeiten."));
        QCOMPARE(w.station->text(), QString());
        QCOMPARE(w.frequenz->text(), QString("0"));
        QCOMPARE(w.frequenz->alignment() & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(w.form.height(), Twips(5800));
        QCOMPARE(w.listPage->geometry(), QRect(12, 32, 545, 321));
        QCOMPARE(w.button("btnExport")->toolTip(), QString("Frequenzliste exportieren in Datei."));
        QVERIFY(w.button("btnNewStation")->toolTip().isEmpty());
        w.form.reject();
        QVERIFY(responder.boxes().isEmpty());
    }

    // A row click loads the station; a double click brings the edit page in front.
    void rowClickLoadsAndDoubleClickEdits()
    {
        Window w;
        const int row = w.rowOf("DCF77");
        w.editPageByDoubleClick(row);
        QCOMPARE(w.tabs->currentIndex(), 1);
        QVERIFY(!w.editPage->isHidden());
        QVERIFY(w.listPage->isHidden());
        QCOMPARE(w.station->text(), QString("DCF77"));
        QCOMPARE(w.dienst->text(), QString("Zeitzeichen"));
        QCOMPARE(w.frequenz->text(), QString("77,5"));
        QCOMPARE(w.bemerkung->toPlainText(), QString("Normalfrequenz und Uhrzeit"));
        // The same number written otherwise is no change: back to the list without a prompt.
        ScriptedResponder responder;
        w.type(w.frequenz, "77,50");
        w.tabs->setCurrentIndex(0);
        QVERIFY(responder.boxes().isEmpty());
        QVERIFY(!w.listPage->isHidden());
    }

    // A double click beside the rows shows the edit page without loading anything.
    void doubleClickBesideTheRowsLoadsNothing()
    {
        Window w;
        emit w.list->dblClick();
        QCOMPARE(w.tabs->currentIndex(), 1);
        QCOMPARE(w.station->text(), QString());
    }

    void closingWithEditsAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::newRow("Escape, No") << "escape" << int(Vb::No);
        QTest::newRow("Escape, Yes") << "escape" << int(Vb::Yes);
        QTest::newRow("close box, Yes") << "close" << int(Vb::Yes);
    }
    void closingWithEditsAsks()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        Window w;
        w.form.show();
        emit w.list->dblClick();
        w.type(w.station, "Neue Station");
        ScriptedResponder responder;
        responder.queue(answer);
        if (how == "escape")
            QTest::keyClick(&w.form, Qt::Key_Escape);
        else
            w.form.close();
        // One prompt, whichever way the window was closed.
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text, kSaveQuestion);
        QCOMPARE(responder.boxes()[0].style, int(Vb::YesNo | Vb::Question));
        QVERIFY(!w.form.isVisible());
        QCOMPARE(stations(), answer == Vb::Yes ? 4L : 3L);
    }

    // A save that fails at the closing prompt keeps the window open with the edits.
    void aFailedSaveAtClosingKeepsTheWindow()
    {
        Window w;
        w.form.show();
        emit w.list->dblClick();
        w.type(w.station, "Neue Station");
        QVERIFY(QFile::remove(m_db->path()));
        ScriptedResponder responder;
        responder.queue(Vb::Yes);
        responder.queue(Vb::OK);
        w.form.close();
        QCOMPARE(responder.boxes().size(), 2);
        QCOMPARE(responder.boxes()[1].title, QString("clsFrequenzliste - SaveStation"));
        QVERIFY(w.form.isVisible());
        QCOMPARE(w.station->text(), QString("Neue Station"));
        QCOMPARE(w.tabs->currentIndex(), 1);
        // Answered No the next time, it closes.
        responder.queue(Vb::No);
        w.form.close();
        QVERIFY(!w.form.isVisible());
    }

    // Saving: an empty station name is refused, blanks are a name; a saved station shows in
    // the list only after going back to the first page.
    void saveNeedsAStationName()
    {
        Window w;
        QVERIFY(w.showActive());
        emit w.list->dblClick();
        w.type(w.kanal, "5");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        w.button("btnSaveStation")->click();
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text, QString("Sie müssen eine Station eingeben !!!"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Information));
        QTRY_COMPARE(QApplication::focusWidget(), w.station);
        QCOMPARE(stations(), 3L);

        w.type(w.station, "   ");
        w.type(w.frequenz, "   ");
        w.button("btnSaveStation")->click();
        QCOMPARE(stations(), 4L);
        QCOMPARE(m_db->scalar("SELECT Frequenz FROM tblFrequenzliste WHERE Station = '   '"),
                 DbValue(0.0));
        QCOMPARE(w.list->rowCount(), 3);
        w.tabs->setCurrentIndex(0);
        QCOMPARE(w.list->rowCount(), 4);
        QCOMPARE(responder.boxes().size(), 1);
    }

    // A frequency that is no number: told, the command stops, the edit page stays in front.
    void aFrequencyThatIsNoNumberStopsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << "btnSaveStation";
        QTest::newRow("new station") << "btnNewStation";
        QTest::newRow("list tab") << "tab";
        QTest::newRow("closing") << "close";
    }
    void aFrequencyThatIsNoNumberStopsTheCommand()
    {
        QFETCH(QString, command);
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        w.editPageByDoubleClick(w.rowOf("DCF77"));
        w.type(w.station, "DCF77 neu");
        w.type(w.frequenz, "6005.5");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        if (command == "tab")
            w.tabs->setCurrentIndex(0);
        else if (command == "close")
            w.form.close();
        else
            w.button(qPrintable(command))->click();
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text, kNoNumber);
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Information));
        QTRY_COMPARE(QApplication::focusWidget(), w.frequenz);
        QVERIFY(w.form.isVisible());
        QCOMPARE(w.tabs->currentIndex(), 1);
        QVERIFY(!w.editPage->isHidden());
        QCOMPARE(w.station->text(), QString("DCF77 neu"));
        QCOMPARE(w.frequenz->text(), QString("6005.5"));
        QCOMPARE(m_db->count("tblFrequenzliste", "Station = 'DCF77'"), 1L);
        w.type(w.frequenz, "77,5");
        responder.queue(Vb::No);
        w.form.close();
    }

    void newStationOffersToSave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(Vb::Yes);
        QTest::newRow("No") << int(Vb::No);
    }
    void newStationOffersToSave()
    {
        QFETCH(int, answer);
        Window w;
        QVERIFY(w.showActive());
        w.editPageByDoubleClick(w.rowOf("DCF77"));
        w.type(w.kanal, "7");
        ScriptedResponder responder;
        responder.queue(answer);
        w.button("btnNewStation")->click();
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(m_db->scalar(QString("SELECT Kanal FROM tblFrequenzliste WHERE InfoId = %1").arg(m_dcf)),
                 DbValue(answer == Vb::Yes ? "7" : ""));
        QCOMPARE(w.station->text(), QString());
        QCOMPARE(w.frequenz->text(), QString("0"));
        QTRY_COMPARE(QApplication::focusWidget(), w.station);
        // The fields are empty and the record is new: nothing to ask on closing.
        w.form.close();
        QCOMPARE(responder.boxes().size(), 1);
    }

    // The list tab offers a changed station for saving; No keeps it changed, so the next
    // command asks again.
    void theListTabOffersToSave()
    {
        Window w;
        w.form.show();
        w.editPageByDoubleClick(w.rowOf("DCF77"));
        w.type(w.dienst, "Zeit");
        ScriptedResponder responder;
        responder.queue(Vb::No);
        w.tabs->setCurrentIndex(0);
        QCOMPARE(responder.boxes().size(), 1);
        QVERIFY(!w.listPage->isHidden());
        responder.queue(Vb::Yes);
        w.tabs->setCurrentIndex(1);
        w.tabs->setCurrentIndex(0);
        QCOMPARE(responder.boxes().size(), 2);
        QCOMPARE(w.list->cell(w.rowOf("DCF77"), 1), QString("Zeit"));
    }

    // Delete answered No keeps the typed edits on the screen; Yes deletes and empties.
    void deleteNoKeepsTheEdits()
    {
        Window w;
        w.form.show();
        w.editPageByDoubleClick(w.rowOf("DCF77"));
        w.type(w.kanal, "getippt");
        ScriptedResponder responder;
        responder.queue(Vb::No);
        w.button("btnDeleteStation")->click();
        QCOMPARE(responder.boxes()[0].text, QString("Station DCF77 wirklich löschen ???"));
        QCOMPARE(w.kanal->text(), QString("getippt"));
        QCOMPARE(stations(), 3L);

        responder.queue(Vb::Yes);
        w.button("btnDeleteStation")->click();
        QCOMPARE(stations(), 2L);
        QCOMPARE(w.station->text(), QString());
        QCOMPARE(w.kanal->text(), QString());
        QCOMPARE(w.list->rowCount(), 3);
        w.tabs->setCurrentIndex(0);
        QCOMPARE(w.list->rowCount(), 2);
        QCOMPARE(responder.boxes().size(), 2);
    }

    // The first click on the "Station" heading reverses the current order.
    void theFirstStationHeadingClickReverses()
    {
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QHeaderView *header = w.list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QCOMPARE(w.list->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(w.list->cell(0, 0), QString("Wetterdienst Seefunk"));
        QCOMPARE(w.list->cell(2, 0), QString("DCF77"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(w.list->sortKey(), 2);
        QCOMPARE(w.list->sortOrder(), Qt::AscendingOrder);
    }

    void registeredWithItsHelpTopic()
    {
        Window w;
        QCOMPARE(w.form.property("HelpContextID").toInt(), 170);
    }
};

MURVEX_TEST(tst_frmFrequenzliste)
#include "tst_frmFrequenzliste.moc"
