#include "CompanionWindows.h"
#include "MainWindowKit.h"
#include "TestRunner.h"

#include "mainwindow/frmEarthTime.h"
#include "mainwindow/frmSchedule.h"
#include "mainwindow/frmSysinfo.h"
#include "platform/desktop/MemoryStatus.h"
#include "platform/desktop/Shell.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/WorldTimeMap.h"
#include "startup/ContextIDs.h"

#include <QFile>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>

// The system information window, the schedule placeholder and the world-time window.
class tst_frmSysinfo : public QObject {
    Q_OBJECT

    QByteArray m_path;
    QList<ShellCall> m_calls;
    bool m_startSucceeds = true;

    // A folder of PATH holding the named programs (empty files marked executable).
    static void MakeTools(const QTemporaryDir &dir, const QStringList &names)
    {
        for (const QString &name : names) {
            QFile tool(dir.filePath(name));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write("#!/bin/sh\n");
            tool.close();
            QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }

private slots:
    void init()
    {
        m_path = qgetenv("PATH");
        m_calls.clear();
        m_startSucceeds = true;
        SetShellHandler([this](const ShellCall &call) {
            m_calls << call;
            return m_startSucceeds;
        });
    }
    void cleanup()
    {
        qputenv("PATH", m_path);
        SetShellHandler(nullptr);
        SetMemoryStatusProvider(nullptr);
    }

    void byteFormat_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << " Byte";
        QTest::newRow("999") << quint64(999) << "999 Byte";
        QTest::newRow("1000") << quint64(1000) << "1.000 Byte";
        QTest::newRow("1234567") << quint64(1234567) << "1.234.567 Byte";
        QTest::newRow("2^32+1") << (quint64(1) << 32) + 1 << "4.294.967.297 Byte";
        QTest::newRow("2^47") << (quint64(1) << 47) << "140.737.488.355.328 Byte";
    }
    void byteFormat()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(frmSysinfo::ByteFormat(bytes), text);
    }

    void figuresLandInTheirLabels()
    {
        SetMemoryStatusProvider([] {
            MemoryStatus status;
            status.memoryLoad = 37;
            status.totalPhys = quint64(16) << 30;
            status.availPhys = 0;
            status.totalPageFile = 999;
            status.availPageFile = 1000;
            status.totalVirtual = quint64(1) << 47;
            status.availVirtual = (quint64(1) << 47) - 123456789;
            return status;
        });
        frmSysinfo window;
        auto text = [&](const char *name) { return window.findChild<QLabel *>(name)->text(); };
        QCOMPARE(text("lbl_MemoryGesamt"), QString("17.179.869.184 Byte"));
        QCOMPARE(text("lbl_MemoryAvailable"), QString(" Byte"));
        QCOMPARE(text("lbl_MemoryUsing"), QString("37%"));
        QCOMPARE(text("lbl_SwapSize"), QString("999 Byte"));
        QCOMPARE(text("lbl_SwapAvailable"), QString("1.000 Byte"));
        QCOMPARE(text("lbl_SizeVirtual"), QString("140.737.488.355.328 Byte"));
        QCOMPARE(text("lbl_SizeAvailable"), QString("140.737.364.898.539 Byte"));
        // The widest figure fits its column; the column and the window grew for it.
        auto *widest = window.findChild<QLabel *>("lbl_SizeVirtual");
        QVERIFY(widest->sizeHint().width() <= widest->width());
        QCOMPARE(widest->geometry(), QRect(Twips(3120), Twips(1560), Twips(2415), Twips(255)));
        QCOMPARE(window.size(), QSize(Twips(5685), Twips(2625)));
        QCOMPARE(window.findChild<QPushButton *>("btnSysInfo")->geometry(),
                 QRect(Twips(480), Twips(2160), Twips(1245), Twips(375)));
        QCOMPARE(window.findChild<QPushButton *>("btnOK")->geometry(),
                 QRect(Twips(3000), Twips(2160), Twips(1215), Twips(375)));
        QCOMPARE(window.windowTitle(), QString("Systeminformationen"));
        QCOMPARE(HelpContextID(&window), 60);
        QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    void startSysInfo_data()
    {
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<bool>("startSucceeds");
        QTest::addColumn<QString>("started");
        QTest::addColumn<int>("tries");
        QTest::newRow("one tool") << QStringList{"kinfocenter"} << true << "kinfocenter" << 1;
        QTest::newRow("first in the list wins")
            << QStringList{"xfce4-taskmanager", "hardinfo"} << true << "hardinfo" << 1;
        QTest::newRow("refused start, no second try")
            << QStringList{"hardinfo2", "kinfocenter"} << false << "" << 1;
        QTest::newRow("no tool") << QStringList{} << true << "" << 0;
    }
    void startSysInfo()
    {
        QFETCH(QStringList, tools);
        QFETCH(bool, startSucceeds);
        QFETCH(QString, started);
        QFETCH(int, tries);
        QTemporaryDir dir;
        MakeTools(dir, tools);
        qputenv("PATH", dir.path().toLocal8Bit());
        m_startSucceeds = startSucceeds;
        ScriptedResponder answers;
        if (started.isEmpty())
            answers.queue(Vb::OK);
        frmSysinfo window;
        QTest::mouseClick(window.findChild<QPushButton *>("btnSysInfo"), Qt::LeftButton);
        QCOMPARE(m_calls.size(), tries);
        if (tries) {
            QCOMPARE(m_calls[0].kind, ShellCall::Start);
            QVERIFY(m_calls[0].arguments.isEmpty());
        }
        if (!started.isEmpty()) {
            QCOMPARE(m_calls[0].program, dir.filePath(started));
            QVERIFY(answers.boxes().isEmpty());
        } else {
            QCOMPARE(answers.boxes().size(), 1);
            QCOMPARE(answers.boxes()[0].text, QString("System Information Is Unavailable At This Time"));
            QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
            QCOMPARE(answers.boxes()[0].style, int(Vb::OKOnly));
        }
    }

    void emptyPathShowsTheMessage()
    {
        qputenv("PATH", "");
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        frmSysinfo window;
        window.StartSysInfo();
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(answers.boxes().size(), 1);
    }

    void scheduleMouseMoveEmptiesTheStatusBar()
    {
        frmSchedule window;
        QCOMPARE(window.windowTitle(), QString("Terminplaner"));
        QCOMPARE(HelpContextID(&window), 220);
        QCOMPARE(window.size(), QSize(Twips(5565), Twips(4305)));
        auto *bar = window.findChild<QStatusBar *>("StatusBar");
        QCOMPARE(bar->geometry(), QRect(0, Twips(4005), Twips(5565), Twips(300)));
        bar->showMessage("Termin");
        QCOMPARE(bar->currentMessage(), QString("Termin"));
        window.show();
        QVERIFY(window.hasMouseTracking());
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), window.mapToGlobal(QPointF(50, 50)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        QVERIFY(bar->currentMessage().isEmpty());
    }

    void earthTimeMapFillsTheWindow()
    {
        frmEarthTime window;
        QCOMPARE(window.windowTitle(), QString("Weltzeit-Zonen"));
        QCOMPARE(HelpContextID(&window), 250);
        QCOMPARE(window.size(), QSize(Twips(7665), Twips(5175)));
        auto *map = window.findChild<WorldTimeMap *>("EarthTime");
        QVERIFY(map);
        QCOMPARE(map->geometry(), QRect(0, 0, Twips(7695), Twips(5175)));
        QVERIFY(map->geometry().contains(window.rect()));
    }

    // The menu and tool bar reach the windows once they are registered.
    void commandsOpenTheWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("mnu_Sysinfo") << "mnu_Sysinfo" << "frmSysinfo";
        QTest::newRow("mnu_EarthTime") << "mnu_EarthTime" << "frmEarthTime";
        QTest::newRow("btnEarthTime") << "btnEarthTime" << "frmEarthTime";
        QTest::newRow("btnSchedule") << "btnSchedule" << "frmSchedule";
        QTest::newRow("mnu_TipOfTheDay") << "mnu_TipOfTheDay" << "frmTipOfTheDay";
        QTest::newRow("mnu_Callbook") << "mnu_Callbook" << "frmCallbook";
        QTest::newRow("btnCallbook") << "btnCallbook" << "frmCallbook";
        QTest::newRow("mnu_QsoSchnellerfassung") << "mnu_QsoSchnellerfassung" << "frmFastLog";
    }
    void commandsOpenTheWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        CompanionWindows windows;
        SaveSetting("Parameter", "TipOfTheDay", "No");
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.item(command)->isEnabled());
        // The schedule's menu item stays disabled all the same.
        QVERIFY(!kit.item("mnu_Terminplaner")->isEnabled());
        QString modal;
        CloseNextModal(&modal);
        kit.item(command)->trigger();
        QCOMPARE(modal, window);
    }
};
MURVEX_TEST(tst_frmSysinfo)
#include "tst_frmSysinfo.moc"
