#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "platform/files/AppPath.h"
#include "platform/widgets/Help.h"
#include "startup/ContextIDs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

class tst_ContextIDs : public QObject {
    Q_OBJECT

    QList<HelpCall> m_calls;

    void record()
    {
        m_calls.clear();
        SetHelpHandler([this](const HelpCall &call) { m_calls << call; });
    }

private slots:
    void init() { record(); }
    void cleanup() { SetHelpHandler(nullptr); }

    void helpFileBesideTheProgram_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("helpFile");
        QTest::newRow("root") << "/" << "/Murvex-Hilfe/index.html";
        QTest::newRow("folder") << "/opt/murvex" << "/opt/murvex/Murvex-Hilfe/index.html";
    }
    void helpFileBesideTheProgram()
    {
        QFETCH(QString, folder);
        QFETCH(QString, helpFile);
        const QString saved = AppPath();
        SetAppPathOverride(folder);
        InitHelp(nullptr);
        SetAppPathOverride(saved);
        QCOMPARE(HelpFilePath(), helpFile);
    }

    void callsGoToTheLastOwner()
    {
        QWidget update, main;
        InitHelp(&update);
        InitHelp(&main);
        ShowHelpContext(180);
        ShowHelpContents();
        ShowHelpIndex();
        QuitHelp();
        QCOMPARE(m_calls.size(), 4);
        for (const HelpCall &call : m_calls) {
            QCOMPARE(call.owner, &main);
            QCOMPARE(call.helpFile, AppPath() + "Murvex-Hilfe/index.html");
        }
        QCOMPARE(m_calls[0].command, int(HelpCommand::Context));
        QCOMPARE(m_calls[0].topic, 180);
        QCOMPARE(m_calls[1].command, int(HelpCommand::Contents));
        QCOMPARE(m_calls[2].command, int(HelpCommand::Finder));
        QCOMPARE(m_calls[3].command, int(HelpCommand::Quit));
    }

    void topics_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("topic");
        QTest::newRow("main") << "frmMain" << 10;
        QTest::newRow("options") << "frmOption" << 50;
        QTest::newRow("frequency list") << "frmFrequenzliste" << 170;
        QTest::newRow("statistics") << "frmStatistikQsoAllgemein" << 170;
        QTest::newRow("update") << "frmDbUpdate" << 180;
        QTest::newRow("organisations") << "frmOrganisationen" << 310;
        QTest::newRow("quick entry has none") << "frmQuickQso" << 0;
        QTest::newRow("export dialog has none") << "frmExport" << 0;
    }
    void topics()
    {
        QFETCH(QString, window);
        QFETCH(int, topic);
        QCOMPARE(HelpTopicFor(window), topic);
    }

    void optionTabs()
    {
        QCOMPARE(OptionTabHelpTopic("&Vorgaben"), 50);
        QCOMPARE(OptionTabHelpTopic("Op&tionen"), 60);
        QCOMPARE(OptionTabHelpTopic("&Pfade"), 70);
        QCOMPARE(OptionTabHelpTopic("&Externe Programme"), 80);
        QCOMPARE(OptionTabHelpTopic("&Datensicherung"), 100);
    }

    void f1OpensTheTopicOfControlOrWindow()
    {
        QWidget window;
        window.setObjectName("frmSearchQso");
        auto *plain = new QLineEdit(&window);
        auto *special = new QLineEdit(&window);
        SetHelpContextID(special, 145);
        AttachHelp(&window);
        InitHelp(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_F1);
        special->setFocus();
        QTest::keyClick(special, Qt::Key_F1);
        QCOMPARE(m_calls.size(), 2);
        QCOMPARE(m_calls[0].topic, 140);
        QCOMPARE(m_calls[1].topic, 145);
        // The page opens at the window's own section.
        QCOMPARE(m_calls[0].anchor, QStringLiteral("frmSearchQso"));

        QWidget none;
        none.setObjectName("frmQuickQso");
        AttachHelp(&none);
        none.show();
        QVERIFY(QTest::qWaitForWindowActive(&none));
        QTest::keyClick(&none, Qt::Key_F1);
        QCOMPARE(m_calls.size(), 2);
    }

    void helpWindowShowsThePages()
    {
        SetHelpHandler(nullptr);
        const QString folder = AppPath() + "Murvex-Hilfe/";
        QDir().mkpath(folder);
        QFile index(folder + "index.html");
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("<html><body>Inhalt</body></html>");
        index.close();
        QFile topic(folder + "topic-180.html");
        QVERIFY(topic.open(QIODevice::WriteOnly));
        topic.write("<html><body>Update</body></html>");
        topic.close();

        QWidget main;
        InitHelp(&main);
        ShowHelpContext(180);
        auto *browser = main.findChild<QTextBrowser *>("HelpBrowser");
        QVERIFY(browser);
        QVERIFY(browser->isVisible());
        QVERIFY(browser->source().toLocalFile().endsWith("topic-180.html"));
        ShowHelpContext(999); // a topic the set lacks shows the contents
        QVERIFY(browser->source().toLocalFile().endsWith("index.html"));
        QuitHelp();
        QTRY_VERIFY(!main.findChild<QTextBrowser *>("HelpBrowser"));
        QDir(folder).removeRecursively();
    }

    void missingHelpFileIsTold()
    {
        SetHelpHandler(nullptr);
        QWidget main;
        InitHelp(&main);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        ShowHelpIndex();
        QCOMPARE(responder.boxes().size(), 1);
        QVERIFY(responder.boxes()[0].text.contains("Hilfe-Datei"));
        QVERIFY(responder.boxes()[0].text.contains("nicht gefunden"));
        QVERIFY(!main.findChild<QTextBrowser *>("HelpBrowser"));
    }
};
MURVEX_TEST(tst_ContextIDs)
#include "tst_ContextIDs.moc"
