#include "CaptionsFit.h"
#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "app/RegisterWindows.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QTest>

// Every entry of each selection box reads whole, in the closed box and in its open list, in
// every window the program builds, filled from a logbook as a user's is. No window makes the
// list of a box to pick from before it is opened (Qt gives a box that takes typed text its
// list at once).
class tst_EntriesWhole : public QObject {
    Q_OBJECT
private slots:
    void everyWindowShowsItsEntriesWhole()
    {
        const QStringList before = WindowFactory::Names();
        RegisterProgramWindows();
        FixtureDb db(FixtureDb::WithSeed); // the starter logbook, as a new user has it
        ScriptedResponder answers;
        Settings().LoadOptionen();
        Settings().LoadBackup();
        Settings().setBackupOnEnd(false);
        db.usePathDB();
        // The tip of the day would come up over the window under test.
        Settings().setTipOfTheDay("No");
        const QStringList names = WindowFactory::Names();
        int walked = 0;
        for (const QString &name : names) {
            if (before.contains(name))
                continue;
            QPointer<QWidget> window = WindowFactory::Create(name, nullptr);
            QVERIFY2(window, qPrintable(name));
            window->show();
            QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(name));
            QCoreApplication::processEvents();
            [&] {
                for (QComboBox *box : window->findChildren<QComboBox *>())
                    QVERIFY2(box->isEditable() || !box->findChild<QAbstractItemView *>(),
                             qPrintable(box->objectName() + " has its list already"));
            }();
            if (!QTest::currentTestFailed())
                VerifyEntriesWhole(window);
            ++walked;
            if (QTest::currentTestFailed())
                qWarning("in %s", qPrintable(name));
            // Closing the main window asks first; the others close at once.
            if (name == "frmMain")
                answers.queue(Vb::Yes);
            if (window)
                window->close();
            answers.clear();
            delete window.data();
            if (QTest::currentTestFailed())
                break;
        }
        for (const QString &name : names)
            if (!before.contains(name))
                WindowFactory::Unregister(name);
        // The main window, the options, the statistics, the lists and the awards at least.
        QVERIFY2(walked >= 20, qPrintable(QString::number(walked)));
    }
};
MURVEX_TEST(tst_EntriesWhole)
#include "tst_EntriesWhole.moc"
