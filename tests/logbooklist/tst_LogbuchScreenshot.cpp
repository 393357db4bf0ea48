#include "LogbookListKit.h"
#include "TestRunner.h"

#include <QLabel>
#include <QTabBar>

// Every page of the logbook list with the program's window font: each caption fits its
// control. With MURVEX_SCREENSHOT set to a file name, each page is also saved as a picture
// ("name-1.png" ... "name-4.png").
class tst_LogbuchScreenshot : public QObject {
    Q_OBJECT
private slots:
    void everyPageFitsItsCaptions()
    {
        LogbookListKit kit;
        kit.open();
        kit.answers.queue(Vb::Yes);
        kit.click("btnQuery");
        auto *tabs = kit.get<QTabBar>("TabStrip");
        const QByteArray target = qgetenv("MURVEX_SCREENSHOT");
        for (int page = 0; page < 4; ++page) {
            tabs->setCurrentIndex(page);
            for (QLabel *label : kit.window->findChildren<QLabel *>()) {
                if (label->text().isEmpty() || !label->isVisible() || label->wordWrap())
                    continue;
                QVERIFY2(label->sizeHint().width() <= label->width() + 1,
                         qPrintable(label->text() + " is cut off"));
            }
            for (QAbstractButton *button : kit.window->findChildren<QAbstractButton *>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                QVERIFY2(button->sizeHint().width() <= button->width() + 1,
                         qPrintable(button->text() + " is cut off"));
            }
            QVERIFY(tabs->tabRect(3).right() < tabs->width());
            if (!target.isEmpty()) {
                QTest::qWait(300);
                kit.window->grab().save(QString::fromLocal8Bit(target) + QStringLiteral("-%1.png").arg(page + 1));
            }
        }
    }
};
MURVEX_TEST(tst_LogbuchScreenshot)
#include "tst_LogbuchScreenshot.moc"
