#include "MainWindowKit.h"
#include "TestRunner.h"

#include <QStatusBar>

// The main window with a QSO of the starter logbook: every caption fits its control. With
// MURVEX_SCREENSHOT set to a file name, the window is also saved there as a picture.
class tst_Screenshot : public QObject {
    Q_OBJECT
private slots:
    // With the windows' font of the program (the test runner sets it as the program does).
    void loadedQsoFitsTheWindow()
    {
        MainWindowKit kit;
        FixtureDb starter(FixtureDb::WithSeed);
        starter.usePathDB();
        const qint64 nr = starter.scalar("SELECT min(IndexLogbuch) FROM tblLogbuch").toLongLong();
        QVERIFY(nr > 0);
        kit.open();
        SelectedQsoNr = qint32(nr);
        kit.window->OpenSelectedQso();
        QVERIFY(!kit.text("txtCallRuft")->text().isEmpty());
        QVERIFY(kit.list("lvwQso")->rowCount() > 0);

        for (QLabel *label : kit.window->findChildren<QLabel *>()) {
            if (label->text().isEmpty() || !label->isVisible())
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width() + 1,
                     qPrintable(label->text() + " is cut off"));
        }
        for (QAbstractButton *button : kit.window->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&')) <
                         button->width(),
                     qPrintable(button->text() + " is cut off"));
        }
        kit.item("mnu_ShowUtc")->trigger();
        auto *utc = kit.window->findChild<QWidget *>("frmUtc");
        QVERIFY(utc);
        for (QLabel *label : utc->findChildren<QLabel *>())
            QVERIFY2(label->sizeHint().width() <= label->width(),
                     qPrintable(label->text() + " is cut off"));

        const QByteArray target = qgetenv("MURVEX_SCREENSHOT");
        if (!target.isEmpty()) {
            QTest::qWait(1500);
            kit.window->grab().save(QString::fromLocal8Bit(target));
            utc->grab().save(QString::fromLocal8Bit(target) + ".utc.png");
        }
    }
};
MURVEX_TEST(tst_Screenshot)
#include "tst_Screenshot.moc"
