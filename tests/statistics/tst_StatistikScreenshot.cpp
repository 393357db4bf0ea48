#include "CaptionsFit.h"
#include "FixtureDb.h"
#include "TestRunner.h"

#include "platform/pages/PrinterPageSurface.h"
#include "platform/widgets/ChartControl.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "statistics/frmStatistikQso.h"
#include "statistics/frmStatistikQsoAllgemein.h"
#include "statistics/frmStatistikZeiten.h"
#include "statistics/StatistikWindows.h"

#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

// The statistics windows on the starter logbook with a year of QSOs: the windows are
// registered, and their captions fit. With MURVEX_SCREENSHOT set to a file name prefix, each
// window (and each chart type) is also saved as a picture.
class tst_StatistikScreenshot : public QObject {
    Q_OBJECT
private slots:
    void registrationMakesTheWindowsKnown()
    {
        Statistik::RegisterWindows();
        QVERIFY(WindowFactory::Has("frmStatistikQso"));
        FixtureDb db(FixtureDb::WithSeed);
        db.usePathDB();
        QWidget *window = WindowFactory::Create("frmStatistikQso", nullptr);
        QVERIFY(qobject_cast<frmStatistikQso *>(window));
        delete window;
        window = WindowFactory::Create("frmStatistikQsoAllgemein", nullptr);
        QVERIFY(qobject_cast<frmStatistikQsoAllgemein *>(window));
        delete window;
        window = WindowFactory::Create("frmStatistikZeiten", nullptr);
        QVERIFY(qobject_cast<frmStatistikZeiten *>(window));
        delete window;
        WindowFactory::Unregister("frmStatistikQso");
        WindowFactory::Unregister("frmStatistikQsoAllgemein");
        WindowFactory::Unregister("frmStatistikZeiten");
    }

    void chartWindowShowsEveryChartType()
    {
        FixtureDb db(FixtureDb::WithSeed);
        db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                "INSERT INTO tblLogbuch (CallRuft, Frequenz, Betriebsart, Datum, Zeit, QslAb, QslAn) "
                "SELECT 'DL1ABC', '7 MHz', 'SSB', date('2024-01-01', '+' || (i * i % 366) || ' days'), "
                "'12:00:00', 'N', 'K' FROM n");
        db.usePathDB();
        Settings().LoadOptionen();   // the field colour as a user's program has it
        db.usePathDB();
        frmStatistikQso window;
        auto *auswertung = window.findChild<QComboBox *>("cbAuswertung");
        auswertung->setCurrentIndex(auswertung->findText("Qso pro Monat"));
        emit auswertung->activated(auswertung->currentIndex());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VerifyCaptionsFit(&window);

        const QString target = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (target.isEmpty())
            return;
        auto *typ = window.findChild<QComboBox *>("cbDiagrammTyp");
        for (int i = 0; i < typ->count(); ++i) {
            typ->setCurrentIndex(i);
            emit typ->activated(i);
            QTest::qWait(300);
            window.grab().save(QString("%1-qso-%2.png").arg(target).arg(i));
        }
    }

    void logbookStatisticsFit()
    {
        FixtureDb db(FixtureDb::WithSeed);
        db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1234566) "
                "INSERT INTO tblLogbuch (CallRuft, Frequenz, Betriebsart, Datum, Zeit, QslAb, QslAn) "
                "SELECT 'DL1ABC', '7 MHz', 'SSB', '2024-01-01', '12:00:00', "
                "substr('NBDKS', i % 5 + 1, 1), substr('BDNKPSU', i % 7 + 1, 1) FROM n");
        Settings().LoadOptionen();
        db.usePathDB();
        frmStatistikQsoAllgemein window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VerifyCaptionsFit(&window);
        const QString target = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (!target.isEmpty()) {
            QTest::qWait(300);
            window.grab().save(target + "-logbuch.png");
        }
    }

    // Five- and six-digit counts and sums must show in the grid's cells without scrolling.
    void hourGridFits()
    {
        FixtureDb db(FixtureDb::WithSeed);
        db.exec("DELETE FROM tblLogbuch");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
                "INSERT INTO tblLogbuch (CallRuft, Frequenz, Betriebsart, Datum, Zeit, QslAb, QslAn) "
                "SELECT 'DL1ABC', '7 MHz', 'SSB', date('2024-01-01', '+' || (i % 7) || ' days'), "
                "printf('%02d:%02d:00', i * 7 % 24, i % 60), 'N', 'K' FROM n");
        Settings().LoadOptionen();
        db.usePathDB();
        frmStatistikZeiten window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VerifyCaptionsFit(&window);
        auto *grid = window.findChild<FlexGrid *>("FlexGrid");
        QCOMPARE(grid->TextMatrix(25, 8), QString("100000"));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        // The total's column has widened for its heading and its six digits; the weekdays'
        // have not.
        for (int c = 1; c < grid->Cols(); ++c)
            QVERIFY2(grid->ColTextWidth(c) <= ToTwips(grid->columnWidth(c - 1)),
                     qPrintable(grid->TextMatrix(25, c)));
        QVERIFY(grid->ColWidth(8) > 600);
        QCOMPARE(grid->ColWidth(1), 600);
        QVERIFY(grid->geometry().right() < window.findChild<QWidget *>("Label1")->x());
        const QString target = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (!target.isEmpty()) {
            grid->selectionModel()->select(
                QItemSelection(grid->model()->index(2, 1), grid->model()->index(4, 3)),
                QItemSelectionModel::ClearAndSelect);
            QTest::qWait(300);
            window.grab().save(target + "-zeiten.png");
            // The report of the grid as a printout into a PDF file.
            window.findChild<QComboBox *>("cbBetriebsart")->setEditText("SSB");
            SetPageSurfaceFactory([target](PageTarget, QSizeF) -> std::unique_ptr<PageSurface> {
                auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(target + "-zeiten.pdf");
                return std::make_unique<PrinterPageSurface>(std::move(printer));
            });
            window.findChild<QPushButton *>("btnPrint")->click();
            SetPageSurfaceFactory(nullptr);
            QVERIFY(QFile::exists(target + "-zeiten.pdf"));
        }
    }
};
MURVEX_TEST(tst_StatistikScreenshot)
#include "tst_StatistikScreenshot.moc"
