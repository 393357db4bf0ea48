#include "MainWindowKit.h"
#include "TestRunner.h"

#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ProgressBar.h"

#include <QProgressBar>
#include <QSignalSpy>

// The main window's progress bar as other windows use it.
class tst_ProgressBar : public QObject {
    Q_OBJECT
private slots:
    void noMainWindowMeansNoBar()
    {
        QVERIFY(!frmMain::Instance());
        QVERIFY(!ProgressBar());
        ProgressBarRun run; // a run without a bar shows nothing and fails nowhere
        run.Start(10);
        run.Step(5);
        run.Hide();
    }

    void aRunShowsTheBarAndHidesItAtItsEnd()
    {
        MainWindowKit kit;
        kit.open();
        QProgressBar *bar = ProgressBar();
        QCOMPARE(bar, kit.get<QProgressBar>("ProgressBar"));
        {
            ProgressBarRun run;
            QVERIFY(!bar->isVisible()); // nothing shown before the rows are known
            run.Start(1234);
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->maximum(), 1234);
            QCOMPARE(bar->value(), 0);
            run.Step(17);
            QCOMPARE(bar->value(), 17);
            // It covers the information panel only: the UTC date beside stays readable.
            QWidget *date = kit.get<QWidget>("pnlUtcDate");
            const QPoint dateLeft = date->mapTo(kit.window, QPoint(0, 0));
            const QPoint barRight = bar->mapTo(kit.window, QPoint(bar->width(), 0));
            QVERIFY2(barRight.x() <= dateLeft.x(),
                     qPrintable(QString("%1 > %2").arg(barRight.x()).arg(dateLeft.x())));
            QVERIFY(bar->width() > Twips(3000));
        }
        QVERIFY(!bar->isVisible());
    }

    // A run of a million rows moves the bar in steps it shows, not once a row, and ends full.
    void aLongRunMovesTheBarInVisibleSteps()
    {
        MainWindowKit kit;
        kit.open();
        QProgressBar *bar = ProgressBar();
        ProgressBarRun run;
        run.Start(1000000);
        QSignalSpy moves(bar, &QProgressBar::valueChanged);
        for (qint64 row = 1; row <= 1000000; ++row) {
            run.Step(row);
            if (row == 500000)
                QVERIFY(qAbs(bar->value() - 500000) <= 1000);
        }
        QVERIFY2(moves.size() <= 1001, qPrintable(QString::number(moves.size())));
        QCOMPARE(bar->value(), 1000000);
    }
};
MURVEX_TEST(tst_ProgressBar)
#include "tst_ProgressBar.moc"
