#include "../mainwindow/MainWindowKit.h"
#include "DokKit.h"
#include "TestRunner.h"

#include "dok/DokWindows.h"

// The DOK commands of the main window open the DOK windows once they are registered.
class tst_DokMenu : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (const char *name : {"frmDokVerwaltung", "frmDokUpdate", "frmDokStand"})
            WindowFactory::Unregister(name);
    }

    void commandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("Verwaltung") << "mnu_DokVerwaltung" << "frmDokVerwaltung";
        QTest::newRow("Import") << "Mnu_DokImport" << "frmDokUpdate";
        QTest::newRow("Stand") << "mnu_DokStand" << "frmDokStand";
        QTest::newRow("Stand, tool bar") << "btnDokStand" << "frmDokStand";
    }
    void commandsOpenTheirWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        Dok::RegisterWindows();
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.item(command)->isEnabled());
        QString shown;
        WhenModalShown(window, [&shown](QDialog *dialog) {
            shown = dialog->objectName();
            dialog->reject();
        });
        kit.item(command)->trigger();
        QCOMPARE(shown, window);
    }
};

MURVEX_TEST(tst_DokMenu)
#include "tst_DokMenu.moc"
