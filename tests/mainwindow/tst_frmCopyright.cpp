#include "CompanionWindows.h"
#include "MainWindowKit.h"
#include "TestRunner.h"

#include "mainwindow/frmCopyright.h"
#include "platform/widgets/FormBuilder.h"
#include "startup/ContextIDs.h"

#include <QScreen>

// The splash window at start and the about box of the menu.
class tst_frmCopyright : public QObject {
    Q_OBJECT

    static QTimer *CloseTimer(QWidget *window) { return window->findChild<QTimer *>("tmrClose"); }
    static QPushButton *OkButton(QWidget *window) { return window->findChild<QPushButton *>("btnOk"); }

private slots:
    void cleanup() { delete frmCopyright::Instance(); }

    void splashWindowWithoutTheMainWindow()
    {
        QVERIFY(!frmMain::Instance());
        QPointer<QWidget> splash = frmCopyright::Load(nullptr);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash->windowFlags() & Qt::WindowType_Mask, Qt::SplashScreen);
        QCOMPARE(splash->size(), QSize(Twips(5760), Twips(3585)));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(splash->pos(), QPoint(screen.width() / 2 - splash->width() / 2,
                                       screen.height() / 2 - splash->height() / 2));
        QVERIFY(!OkButton(splash)->isVisible());
        QTimer *timer = CloseTimer(splash);
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 5000);
        QCOMPARE(splash->findChild<QLabel *>("lblVersion")->text(),
                 QString("Version 2.07 vom 29.02.2000 Build-Id 2070"));
        QCOMPARE(splash->findChild<QLabel *>("Label1_0")->text(), QString("Murvex für Windows"));
        QVERIFY(!splash->findChild<QLabel *>("imgBackground")->pixmap().isNull());
        QCOMPARE(splash->findChild<QLabel *>("imgBackground")->pixmap().size(), QSize(624, 450));
        // Esc and Enter belong to a button the splash window does not have.
        QTest::keyClick(splash, Qt::Key_Escape);
        QTest::keyClick(splash, Qt::Key_Return);
        QVERIFY(splash);
        // The timer closes and unloads it.
        timer->start(1);
        QTRY_VERIFY(!splash);
        QVERIFY(!frmCopyright::Instance());
    }

    void aboutBoxOverTheVisibleMainWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Ok button") << 0;
    }
    void aboutBoxOverTheVisibleMainWindow()
    {
        QFETCH(int, key);
        CompanionWindows windows;
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.item("mnu_Kontakt")->isEnabled());
        kit.item("mnu_Kontakt")->trigger();
        QPointer<QWidget> about = frmCopyright::Instance();
        QVERIFY(about && about->isVisible());
        QVERIFY(!about->isModal());
        QVERIFY(OkButton(about)->isVisible());
        QVERIFY(!CloseTimer(about)->isActive());
        // Centred before it is shown, so its frame may shift it by a few pixels.
        QVERIFY((about->frameGeometry().center() - kit.window->frameGeometry().center())
                    .manhattanLength() <= 6);
        QCOMPARE(HelpContextID(about), 0);
        // A second command changes nothing.
        kit.item("mnu_Kontakt")->trigger();
        QCOMPARE(frmCopyright::Instance(), about.data());
        if (key)
            QTest::keyClick(about, Qt::Key(key));
        else
            QTest::mouseClick(OkButton(about), Qt::LeftButton);
        QTRY_VERIFY(!about);
    }

    void splashStaysWhatItIsWhenTheMenuAsks()
    {
        CompanionWindows windows;
        QPointer<QWidget> splash = WindowFactory::Create("frmCopyright", nullptr);
        MainWindowKit kit;
        kit.open();
        kit.item("mnu_Kontakt")->trigger();
        QCOMPARE(frmCopyright::Instance(), splash.data());
        QCOMPARE(WindowFactory::Create("frmCopyright", kit.window), splash.data());
        QVERIFY(!OkButton(splash)->isVisible());
        QVERIFY(CloseTimer(splash)->isActive());
    }
};
MURVEX_TEST(tst_frmCopyright)
#include "tst_frmCopyright.moc"
