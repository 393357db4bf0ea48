#include "../mainwindow/MainWindowKit.h"
#include "TestRunner.h"

#include "app/RegisterWindows.h"
#include "platform/widgets/Help.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"

#include <QApplication>
#include <QTest>

// F1 in every window of the help table that this version builds opens the window's topic.
// Windows that later versions bring are skipped until they are registered.
class tst_HelpKeys : public QObject {
    Q_OBJECT
private slots:
    void f1InEveryRegisteredWindowOfTheTable()
    {
        RegisterProgramWindows();
        QList<HelpCall> calls;
        SetHelpHandler([&calls](const HelpCall &call) { calls << call; });
        MainWindowKit kit; // a logbook and settings that every window can load from
        // The tip of the day would come up over the window under test.
        Settings().setTipOfTheDay("No");
        int walked = 0;
        for (const QString &name : HelpTopicWindows()) {
            if (!WindowFactory::Has(name))
                continue;
            QPointer<QWidget> window = WindowFactory::Create(name, nullptr);
            QVERIFY2(window, qPrintable(name));
            window->show();
            QApplication::setActiveWindow(window);
            QVERIFY2(QTest::qWaitForWindowActive(window), qPrintable(name));
            calls.clear();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : window.data(),
                            Qt::Key_F1);
            QVERIFY2(calls.size() == 1, qPrintable(name));
            QCOMPARE(calls[0].command, int(HelpCommand::Context));
            QCOMPARE(calls[0].topic, HelpTopicFor(name));
            ++walked;
            // Closing the main window asks first; the others close at once.
            if (name == "frmMain")
                kit.answers.queue(Vb::Yes);
            window->close();
            kit.answers.clear();
            delete window.data();
        }
        SetHelpHandler(nullptr);
        for (const char *name : {"frmAccount", "frmMain", "frmUtc", "frmDbUpdate", "frmBackup",
                                 "frmCompressRepair"})
            WindowFactory::Unregister(name);
        // The main window, the sign-on dialog and the three maintenance dialogs at least.
        QVERIFY(walked >= 5);
    }
};
MURVEX_TEST(tst_HelpKeys)
#include "tst_HelpKeys.moc"
