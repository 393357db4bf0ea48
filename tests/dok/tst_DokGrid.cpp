#include "DokGridKit.h"
#include "TestRunner.h"

#include "dok/DokGridOverview.h"

// The grid pages of the DOK award status window: the crosstab by frequency and by mode.
class tst_DokGrid : public QObject {
    Q_OBJECT

private slots:
    void grids_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("by frequency")
            << "F" << "B" << ""
            << QStringList{"DOK|Frequenz in MHz|3,5|7|14|10m",
                           "B-01|Nürnberg{f}|{r}|3{g}|1{g}|{r}",
                           "B-02|Würzburg{f}|{r}|1{g}|{r}|1{g}",
                           "B-03|{f}|{r}|{r}|{r}|{r}"};
        QTest::newRow("by mode")
            << "B" << "B" << ""
            << QStringList{"DOK|Betriebsart|CW|FM|SSB", "B-01|Nürnberg{f}|1{g}|{r}|4{g}",
                           "B-02|Würzburg{f}|{r}|1{g}|1{g}", "B-03|{f}|{r}|{r}|{r}"};
        QTest::newRow("a year")
            << "F" << "B" << "2023"
            << QStringList{"DOK|Frequenz in MHz|3,5|7|14|10m",
                           "B-01|Nürnberg{f}|{r}|{r}|1{g}|{r}",
                           "B-02|Würzburg{f}|{r}|{r}|{r}|1{g}"};
        QTest::newRow("a year without QSOs")
            << "B" << "B" << "1999"
            << QStringList{"DOK|Betriebsart|CW|FM|SSB", "|Keine Daten{f}|||"};
        QTest::newRow("a district without DOKs")
            << "F" << "G" << ""
            << QStringList{"DOK|Frequenz in MHz|3,5|7|14|10m", "|Keine Daten{f}||||"};
        QTest::newRow("injection")
            << "F" << "B" << "2024' OR '1'='1"
            << QStringList{"DOK|Frequenz in MHz|3,5|7|14|10m", "|Keine Daten{f}||||"};
        QTest::newRow("not a year")
            << "B" << "B" << "abc"
            << QStringList{"DOK|Betriebsart|CW|FM|SSB", "|Keine Daten{f}|||"};
    }
    void grids()
    {
        QFETCH(QString, tab);
        QFETCH(QString, district);
        QFETCH(QString, year);
        QFETCH(QStringList, cells);
        GridWorld w;
        const long qsos = w.db.count("tblLogbuch");
        DokStandWindow win;
        win.cbJahr->setEditText(year);
        win.pickDistrict(district);
        win.TabStrip->setCurrentIndex(tab == "F" ? 1 : 2);
        QCOMPARE(win.form.OverviewKind(), tab);
        auto *grid = win.form.findChild<FlexGrid *>("FlexGrid");
        QCOMPARE(GridCells(*grid), cells);
        QCOMPARE(grid->FixedRows(), 1);
        QCOMPARE(grid->FixedCols(), 1);
        QCOMPARE(grid->ColWidth(0), 500);
        QCOMPARE(grid->ColWidth(1), 1350);
        QCOMPARE(grid->ColWidth(2), tab == "F" ? 360 : 540);
        for (int r = 0; r < grid->Rows(); ++r)
            QCOMPARE(grid->RowHeight(r), 220);
        QCOMPARE(grid->ColAlignment(1), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(grid->ColAlignment(2), Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(grid->Row(), 0);
        QCOMPARE(grid->Col(), 0);
        QVERIFY(w.answers.boxes().isEmpty());
        QCOMPARE(w.db.count("tblLogbuch"), qsos);
    }

    // Without a district the grid keeps what it showed, and the focus goes to the district.
    void noDistrict()
    {
        GridWorld w;
        DokStandWindow win;
        win.show();
        w.answers.queue(Vb::OK);
        win.TabStrip->setCurrentIndex(1);
        QCOMPARE(w.takeTexts(), QStringList{QString("Sie müssen erst einen Distrikt auswählen !!!")});
        QCOMPARE(w.answers.boxes().size(), 0);
        auto *grid = win.form.findChild<FlexGrid *>("FlexGrid");
        QCOMPARE(grid->Rows(), 0);
        QCOMPARE(grid->Cols(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(win.cbDistrikt));
        win.pickDistrict("B");
        const QStringList shown = GridCells(*grid);
        win.cbDistrikt->setCurrentIndex(-1);
        w.answers.queue(Vb::OK);
        DokStandWindow::PickText(win.cbJahr, win.cbJahr->itemText(0));
        QCOMPARE(GridCells(*grid), shown);
    }

    // Each change of tab rebuilds the page that comes to the front; choosing the tab shown
    // does nothing. A district or year pick re-runs the page shown.
    void tabs()
    {
        GridWorld w;
        DokStandWindow win;
        win.show();
        win.pickDistrict("B");
        auto *grid = win.form.findChild<FlexGrid *>("FlexGrid");
        auto *single = win.form.findChild<QWidget *>("picFrame_0");
        auto *gridPage = win.form.findChild<QWidget *>("picFrame_1");
        win.TabStrip->setCurrentIndex(1);
        QVERIFY(gridPage->isVisible() && !single->isVisible());
        QCOMPARE(grid->TextMatrix(0, 1), QString("Frequenz in MHz"));
        win.TabStrip->setCurrentIndex(2);
        QCOMPARE(grid->TextMatrix(0, 1), QString("Betriebsart"));
        QCOMPARE(win.form.CurrentTab(), 3);
        // Not rebuilt when the tab shown is clicked again.
        grid->setTextMatrix(1, 0, "X");
        QTest::mouseClick(win.TabStrip, Qt::LeftButton, {}, win.TabStrip->tabRect(2).center());
        QCOMPARE(grid->TextMatrix(1, 0), QString("X"));
        // A year pick re-runs the grid.
        DokStandWindow::PickText(win.cbJahr, "2023");
        QCOMPARE(grid->TextMatrix(1, 0), QString("B-01"));
        QCOMPARE(grid->Rows(), 3);
        win.TabStrip->setCurrentIndex(0);
        QVERIFY(single->isVisible() && !gridPage->isVisible());
        QCOMPARE(win.counts(), QString("3/1/1"));
        win.form.findChild<QToolButton *>("btnNoFilterJahr")->click();
        QCOMPARE(win.counts(), QString("3/2/7"));
        win.TabStrip->setCurrentIndex(2);
        QCOMPARE(grid->Rows(), 4);
        QVERIFY(w.answers.boxes().isEmpty());
    }

    // The window opens with an empty grid.
    void emptyAtLoad()
    {
        GridWorld w;
        DokStandWindow win;
        auto *grid = win.form.findChild<FlexGrid *>("FlexGrid");
        QCOMPARE(grid->Rows(), 0);
        QCOMPARE(grid->FixedRows(), 0);
        QCOMPARE(win.form.OverviewKind(), QString());
        QCOMPARE(win.form.findChild<QPushButton *>("btnExportG")->toolTip(),
                 QString("DOK-Auswertung exportieren in Datei."));
    }

    // The headings of the frequency columns.
    void headings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("heading");
        QTest::newRow("7 MHz") << "F" << "7 MHz" << "7";
        QTest::newRow("3,5 MHz") << "F" << "3,5 MHz" << "3,5";
        QTest::newRow("no blank") << "F" << "10m" << "10m";
        QTest::newRow("mode") << "B" << "PSK 31" << "PSK 31";
    }
    void headings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, entry);
        QFETCH(QString, heading);
        QCOMPARE(DokGridOverview::Heading(kind, entry), heading);
    }
};

MURVEX_TEST(tst_DokGrid)
#include "tst_DokGrid.moc"
