#include "MainWindowKit.h"
#include "TestRunner.h"

#include <QScopeGuard>
#include <QStatusBar>

// The main window with a QSO of the starter logbook: every caption fits its control. With
// MURVEX_SCREENSHOT set to a file name, the window is also saved there as a picture.
class tst_Screenshot : public QObject {
    Q_OBJECT
private slots:
    void loadedQsoFitsTheWindow_data()
    {
        QTest::addColumn<QString>("font");
        QTest::newRow("platform font") << QString();
        QTest::newRow("window font of the program") << QString("Liberation Sans");
    }
    void loadedQsoFitsTheWindow()
    {
        QFETCH(QString, font);
        const QFont previous = QApplication::font();
        if (!font.isEmpty())
            QApplication::setFont(QFont(font, 8));
        auto restore = qScopeGuard([&] { QApplication::setFont(previous); });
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
        const QByteArray target = qgetenv("MURVEX_SCREENSHOT");
        if (!target.isEmpty() && !font.isEmpty()) {
            QTest::qWait(1500);
            kit.window->grab().save(QString::fromLocal8Bit(target));
        }
    }
};
MURVEX_TEST(tst_Screenshot)
#include "tst_Screenshot.moc"
