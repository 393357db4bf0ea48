#include "MainWindowKit.h"
#include "TestRunner.h"
#include "WholeWriteWatch.h"

#include "platform/files/SettingsStore.h"

#include <QFile>
#include <QToolBar>

// The tool bar's layout is stored when the user moves the bar; a store that cannot write it
// says so.
class tst_ToolBarLayoutSave : public QObject {
    Q_OBJECT
private slots:
    // On a full disk the layout is not stored in the file and the error box names the file
    // (the layout counts for the run all the same); once the disk has room again, the next
    // move stores it.
    void fullDiskIsToldAndNothingStored()
    {
        MainWindowKit kit;
        kit.open();
        auto *toolBar = kit.get<QToolBar>("Toolbar");
        kit.answers.queue(Vb::OK);
        {
            WholeWriteWatch fullDisk(WholeWriteWatch::Full);
            kit.window->addToolBar(Qt::BottomToolBarArea, toolBar);
            emit toolBar->topLevelChanged(false);
            QTRY_COMPARE(kit.answers.boxes().size(), 1);
            QCOMPARE(fullDisk.files, QStringList{SettingsFilePath()});
        }
        QCOMPARE(kit.answers.boxes()[0].text,
                 QString::fromUtf8("61, Datenträger voll: \"%1\"").arg(SettingsFilePath()));
        QCOMPARE(kit.answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(kit.answers.boxes()[0].title, QString("Murvex"));
        const auto inFile = [] {
            QFile file(SettingsFilePath());
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("[Toolbars]");
        };
        QVERIFY(!inFile());
        QVERIFY(GetSetting("Toolbars", "Toolbar", "none") != "none");

        kit.window->addToolBar(Qt::LeftToolBarArea, toolBar);
        emit toolBar->topLevelChanged(false);
        QTRY_VERIFY(inFile());
        QCOMPARE(kit.answers.boxes().size(), 1);
    }
};
MURVEX_TEST(tst_ToolBarLayoutSave)
#include "tst_ToolBarLayoutSave.moc"
