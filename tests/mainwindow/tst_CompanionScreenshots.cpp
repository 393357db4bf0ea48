#include "MainWindowKit.h"
#include "TestRunner.h"

#include "mainwindow/frmCallbook.h"
#include "mainwindow/frmCopyright.h"
#include "mainwindow/frmEarthTime.h"
#include "mainwindow/frmFastLog.h"
#include "mainwindow/frmMerkzettel.h"
#include "mainwindow/frmSchedule.h"
#include "mainwindow/frmSearchQso.h"
#include "mainwindow/frmSysinfo.h"
#include "mainwindow/frmTipOfTheDay.h"
#include "platform/desktop/MemoryStatus.h"

#include <QDir>
#include <QStyle>

// Every caption of the windows beside the main window fits its control. With MURVEX_SCREENSHOT_DIR set, each
// window is also saved there as a picture.
class tst_CompanionScreenshots : public QObject {
    Q_OBJECT

    static void Check(QWidget *window)
    {
        window->show();
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text().isEmpty() || !label->isVisible() || label->wordWrap())
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width() + 1,
                     qPrintable(label->text() + " is cut off: " +
                                QString::number(label->sizeHint().width()) + " > " +
                                QString::number(label->width())));
        }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            // Tool-bar buttons show their pictures only.
            if (!button->isVisible() || button->text().isEmpty() ||
                qobject_cast<QToolButton *>(button))
                continue;
            // A push button needs room for its text, a check box for its box and text.
            int needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&'));
            if (!qobject_cast<QPushButton *>(button))
                needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                          button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            QVERIFY2(needed <= button->width() + 1, qPrintable(button->text() + " is cut off"));
        }
        const QString folder = qEnvironmentVariable("MURVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QTest::qWait(300);
            window->grab().save(QDir(folder).filePath(window->objectName() + ".png"));
        }
    }

private slots:
    void windowsShowTheirTexts()
    {
        Settings().LoadOptionen();
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(13, 45), Qt::UTC));
        SetMemoryStatusProvider([] {
            MemoryStatus status;
            status.memoryLoad = 42;
            status.totalPhys = quint64(16) << 30;
            status.availPhys = quint64(9) << 30;
            status.totalPageFile = quint64(2) << 30;
            status.availPageFile = quint64(2) << 30;
            status.totalVirtual = quint64(1) << 47;
            status.availVirtual = (quint64(1) << 47) - (quint64(700) << 20);
            return status;
        });
        {
            QPointer<QWidget> splash = frmCopyright::Load(nullptr);
            Check(splash);
            delete splash.data();
        }
        frmTipOfTheDay tip;
        Check(&tip);
        frmSysinfo sysinfo;
        Check(&sysinfo);
        frmSchedule schedule;
        Check(&schedule);
        frmEarthTime earthTime;
        Check(&earthTime);

        FixtureDb starter(FixtureDb::WithSeed);
        starter.usePathDB();
        starter.insert("tblMerkzettel", {{"Info", "QSL-Karten zur Post bringen"}});
        UtcDate = "14.12.2026";
        UtcTime = "13:45:00";
        frmFastLog fastLog;
        Check(&fastLog);
        frmSearchQso search;
        search.findChild<QLineEdit *>("txtSearchCall")->setText("*");
        search.btnSearch_Click();
        Check(&search);
        frmCallbook callbook;
        Check(&callbook);
        auto *pad = new frmMerkzettel;
        Check(pad);
        pad->CloseByProgram();
        SetMemoryStatusProvider(nullptr);
        SetClockOverride(std::nullopt);
    }
};
MURVEX_TEST(tst_CompanionScreenshots)
#include "tst_CompanionScreenshots.moc"
