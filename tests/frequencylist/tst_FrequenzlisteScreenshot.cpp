#include "CaptionsFit.h"
#include "FixtureDb.h"
#include "TestRunner.h"

#include "frequencylist/FrequenzlisteWindows.h"
#include "frequencylist/frmFrequenzliste.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QTabBar>
#include <QTest>

// The frequency list on the starter logbook: the window is registered, and the captions of
// both pages fit. With MURVEX_SCREENSHOT set to a file name prefix, both pages are also saved
// as pictures.
class tst_FrequenzlisteScreenshot : public QObject {
    Q_OBJECT
private slots:
    void registrationMakesTheWindowKnown()
    {
        Frequenzliste::RegisterWindows();
        QVERIFY(WindowFactory::Has("frmFrequenzliste"));
        FixtureDb db(FixtureDb::WithSeed);
        db.usePathDB();
        QWidget *window = WindowFactory::Create("frmFrequenzliste", nullptr);
        QVERIFY(qobject_cast<frmFrequenzliste *>(window));
        delete window;
        WindowFactory::Unregister("frmFrequenzliste");
    }

    void bothPagesFit()
    {
        FixtureDb db(FixtureDb::WithSeed);
        Settings().LoadOptionen();   // the field colour as a user's program has it
        db.usePathDB();
        frmFrequenzliste window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString target = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        auto *list = window.findChild<ListView *>("LV");
        for (int page = 0; page < 2; ++page) {
            if (page == 1)
                emit list->itemClick(0);
            window.findChild<QTabBar *>("TabStrip")->setCurrentIndex(page);
            VerifyCaptionsFit(&window);
            if (!target.isEmpty()) {
                QTest::qWait(300);
                window.grab().save(QString("%1-frequenzliste-%2.png").arg(target).arg(page));
            }
        }
    }
};
MURVEX_TEST(tst_FrequenzlisteScreenshot)
#include "tst_FrequenzlisteScreenshot.moc"
