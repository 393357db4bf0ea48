#include "MainWindowKit.h"
#include "TestRunner.h"

#include "platform/ProgressBar.h"

#include <QProgressBar>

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
        }
        QVERIFY(!bar->isVisible());
    }
};
MURVEX_TEST(tst_ProgressBar)
#include "tst_ProgressBar.moc"
