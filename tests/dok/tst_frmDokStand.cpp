#include "EngineErrors.h"
#include "DokStandKit.h"
#include "TestRunner.h"

#include "dok/DokSingleOverview.h"
#include "logbook/DokNumber.h"
#include "platform/db/Db.h"
#include "platform/widgets/FormBuilder.h"
#include "startup/ContextIDs.h"

#include <QHeaderView>

// The DOK award status window: loading, the single-district page and its QSO list.
class tst_frmDokStand : public QObject {
    Q_OBJECT

private slots:
    // One table of codes for the DOK number rule and the query function the lists use.
    void dokNumber_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("number");
        QTest::newRow("B-07") << "B-07" << 7;
        QTest::newRow("B-7") << "B-7" << 7;
        QTest::newRow("b-07") << "b-07" << 7;
        QTest::newRow("B- 7") << "B- 7" << 7;
        QTest::newRow("B-7x") << "B-7x" << 7;
        QTest::newRow("B-99") << "B-99" << 99;
        QTest::newRow("B-00") << "B-00" << 0;
        QTest::newRow("B-") << "B-" << 0;
        QTest::newRow("B-A1") << "B-A1" << 0;
        QTest::newRow("B--5") << "B--5" << 0;
        QTest::newRow("B-.5") << "B-.5" << 0;
    }
    void dokNumber()
    {
        QFETCH(QString, code);
        QFETCH(int, number);
        QCOMPARE(DokNumber(code), number);
        // The condition of the lists selects the code exactly for its own number.
        FixtureDb db;
        db.insertQso({{"Dok", code}});
        Database file = OpenDatabase(db.path(), false, true);
        for (int n : {7, 99}) {
            Recordset rs = file.OpenRecordset(
                "SELECT Dok FROM tblLogbuch WHERE " + DokNumberCondition(u'B', n) + ";");
            QCOMPARE(rs.RecordCount() == 1, number == n);
        }
        Recordset other = file.OpenRecordset(
            "SELECT Dok FROM tblLogbuch WHERE " + DokNumberCondition(u'C', 7) + ";");
        QCOMPARE(other.RecordCount(), 0L);
    }

    void load()
    {
        DokStandWorld w;
        DokStandWindow win;
        // B-07, B-01 (foreign QSO, other case), B-09 (special district) and B-A1.
        QCOMPARE(win.form.windowTitle(), QString("Dok-Stand - Gearbeitete Dok's Gesamt : 4"));
        QCOMPARE(win.form.size(), QSize(Twips(8325), Twips(7290)));
        QCOMPARE(HelpContextID(&win.form), 290);
        QCOMPARE(win.cbDistrikt->currentIndex(), -1);
        QCOMPARE(win.cbDistrikt->currentText(), QString());
        QCOMPARE(win.cbDistrikt->count(), 3);   // A, B, G; not the special district
        QCOMPARE(win.cbJahr->currentText(), QString());
        QCOMPARE(win.cbJahr->count(), 3);
        QCOMPARE(win.cbFrequenz->currentText(), QString());
        QCOMPARE(win.cbBetriebsart->itemText(0), QString("CW"));   // sorted
        QCOMPARE(win.button(0)->text(), QString("01"));
        QCOMPARE(win.button(98)->text(), QString("99"));
        QCOMPARE(win.button(99)->text(), QString("00"));
        QCOMPARE(win.button(13)->geometry(),
                 QRect(Twips(120 + 360 * 3), Twips(360), Twips(375), Twips(375)));
        QCOMPARE(win.lblSelectDok->text(), QString());
        QCOMPARE(win.LV->rowCount(), 0);
        QCOMPARE(win.form.CurrentTab(), 1);
        QCOMPARE(win.TabStrip->tabText(0), QString("Einzel&übersicht"));
        QVERIFY(win.form.findChild<QPushButton *>("btnSchließen")->isDefault());
        QCOMPARE(win.cbJahr->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
        QVERIFY(w.answers.boxes().isEmpty());
    }

    // The caption counts catalogue DOKs, ignoring letter case in the join.
    void captionIgnoresCase()
    {
        DokStandWorld w;
        w.qso("OH2X", "z-05", "D");
        w.qso("DL2X", "A-01", "N");
        DokStandWindow win;
        QVERIFY(win.form.windowTitle().endsWith(" : 5"));
    }

    void captionWhenTheFileCannotBeRead()
    {
        DokStandWorld w;
        Settings().setRunPathDB(w.db.folder() + "fehlt.mdb");
        w.answers.queue(Vb::OK);
        w.answers.queue(Vb::OK);
        DokStandWindow win;
        QVERIFY(win.form.windowTitle().endsWith(" : 0"));
        // The district box and the count each report the file.
        QCOMPARE(w.answers.boxes().size(), 2);
        QCOMPARE(w.answers.boxes()[1].title, QCoreApplication::applicationName());
        QVERIFY(w.answers.boxes()[1].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
    }

    // A district pick: the catalogue DOKs get buttons, confirmed QSOs of German stations make
    // them bold (also hidden ones), and the filters narrow the confirmed QSOs only.
    void districtPick_data()
    {
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("frequenz");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("counts");
        QTest::newRow("B") << "B" << "" << "" << "" << "0 6* (8*) (11*)" << "2/3/4";
        QTest::newRow("B, 14 MHz") << "B" << "14 MHz" << "" << "" << "0 6*" << "2/1/1";
        QTest::newRow("B, SSB") << "B" << "" << "SSB" << "" << "0 6* (8*) (11*)" << "2/3/3";
        QTest::newRow("B, 2023") << "B" << "" << "" << "2023" << "0 6*" << "2/1/1";
        QTest::newRow("B, 2024, CW") << "B" << "" << "CW" << "2024" << "0 6" << "2/0/0";
        QTest::newRow("A") << "A" << "" << "" << "" << "0" << "1/0/0";
        QTest::newRow("G, no DOKs") << "G" << "" << "" << "" << "" << "0/0/0";
        QTest::newRow("quote") << "B" << "7' MHz" << "" << "" << "0 6" << "2/0/0";
        QTest::newRow("star") << "B" << "*" << "" << "" << "0 6" << "2/0/0";
        QTest::newRow("percent") << "B" << "" << "%" << "" << "0 6" << "2/0/0";
        QTest::newRow("injection") << "B" << "" << "" << "2024' OR '1'='1" << "0 6" << "2/0/0";
    }
    void districtPick()
    {
        QFETCH(QString, district);
        QFETCH(QString, frequenz);
        QFETCH(QString, mode);
        QFETCH(QString, year);
        QFETCH(QString, buttons);
        QFETCH(QString, counts);
        DokStandWorld w;
        const long qsos = w.db.count("tblLogbuch");
        DokStandWindow win;
        win.cbFrequenz->setEditText(frequenz);
        win.cbBetriebsart->setEditText(mode);
        win.cbJahr->setEditText(year);
        win.pickDistrict(district);
        QCOMPARE(win.buttons(), buttons);
        QCOMPARE(win.counts(), counts);
        QVERIFY(win.button(99)->isHidden());
        if (district == "B") {
            QCOMPARE(win.button(0)->toolTip(), QString("Nürnberg"));
            QCOMPARE(win.button(6)->toolTip(), QString("Erlangen"));
        }
        QVERIFY(w.answers.boxes().isEmpty());
        QCOMPARE(w.db.count("tblLogbuch"), qsos);
        QCOMPARE(w.db.count("tblDoks"), 7L);
    }

    // Every filter pick and lifted filter runs the page anew.
    void filterPicksRerun()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.pickDistrict("B");
        DokStandWindow::PickText(win.cbFrequenz, "14 MHz");
        QCOMPARE(win.counts(), QString("2/1/1"));
        win.form.findChild<QToolButton *>("btnNoFilterFrequenz")->click();
        QCOMPARE(win.cbFrequenz->currentText(), QString());
        QCOMPARE(win.counts(), QString("2/3/4"));
        DokStandWindow::PickText(win.cbBetriebsart, "CW");
        QCOMPARE(win.counts(), QString("2/1/1"));
        win.form.findChild<QToolButton *>("btnNoFilterBetriebsart")->click();
        QCOMPARE(win.counts(), QString("2/3/4"));
        win.cbJahr->setEditText("2023");
        win.form.findChild<QToolButton *>("btnNoFilterJahr")->click();
        QCOMPARE(win.cbJahr->currentText(), QString());
        QCOMPARE(win.counts(), QString("2/3/4"));
    }

    // A typed year takes effect only at the next run.
    void typedYearWaits()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.show();
        win.pickDistrict("B");
        win.cbJahr->setFocus();
        QTest::keyClicks(win.cbJahr->lineEdit(), "2023");
        QCOMPARE(win.counts(), QString("2/3/4"));
        DokStandWindow::PickText(win.cbFrequenz, "14 MHz");
        QCOMPARE(win.counts(), QString("2/1/1"));
    }

    void noDistrictChosen()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.show();
        w.answers.queue(Vb::OK);
        DokStandWindow::PickText(win.cbFrequenz, "7 MHz");
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text, QString("Sie müssen erst einen Distrikt auswählen !!!"));
        QCOMPARE(w.answers.boxes()[0].title, QString("Dok-Stand"));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Information));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(win.cbDistrikt));
    }

    // A DOK click lists every spelling of the DOK, confirmed or not, of German stations.
    void dokClick()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.pickDistrict("B");
        win.button(6)->click();
        QCOMPARE(win.lblSelectDok->text(), QString("B-07"));
        QStringList calls = win.listedCalls();
        calls.sort();
        QCOMPARE(calls, (QStringList{"DL1A", "DL1B", "DL1C"}));
        // The filters apply to the list too.
        win.cbFrequenz->setEditText("14 MHz");
        win.button(6)->click();
        QCOMPARE(win.listedCalls(), QStringList{"DL1A"});
        win.cbFrequenz->setEditText("7' MHz");
        win.button(6)->click();
        QCOMPARE(win.listedCalls(), QStringList{"Keine passenden Qso's gefunden !!!"});
        // A new run empties the list and the DOK shown.
        win.pickDistrict("B");
        QCOMPARE(win.LV->rowCount(), 0);
        QCOMPARE(win.lblSelectDok->text(), QString());
    }

    // "Datum" sorts by the hidden day column, in time order.
    void dateSort()
    {
        DokStandWorld w;
        w.qso("DL3A", "B-07", "N", "7 MHz", "SSB", "02.01.2025");
        w.qso("DL3B", "B-07", "N", "7 MHz", "SSB", "31.12.2022");
        DokStandWindow win;
        win.pickDistrict("B");
        win.button(6)->click();
        int datum = -1;
        for (int i = 0; i < win.LV->columnCount(); ++i)
            if (win.LV->column(i).caption == "Datum")
                datum = i;
        QVERIFY(datum > 0);
        win.LV->header()->sectionClicked(datum);
        QCOMPARE(win.LV->cell(0, 0), QString("DL3B"));
        QCOMPARE(win.LV->cell(win.LV->rowCount() - 1, 0), QString("DL3A"));
        win.LV->header()->sectionClicked(datum);
        QCOMPARE(win.LV->cell(0, 0), QString("DL3A"));
    }

    // Choosing the tab that is shown rebuilds nothing.
    void reselectingTheTab()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.show();
        const QRect tab = win.TabStrip->tabRect(0);
        QTest::mouseClick(win.TabStrip, Qt::LeftButton, {}, tab.center());
        QCOMPARE(win.form.CurrentTab(), 1);
        QVERIFY(w.answers.boxes().isEmpty());
    }
};

MURVEX_TEST(tst_frmDokStand)
#include "tst_frmDokStand.moc"
