#include "ScriptedResponder.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "platform/files/AppPath.h"
#include "platform/widgets/Help.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/WindowFrame.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

namespace {
// Runs `look` on the box the next event loop shows, then closes it with Escape.
void WhenShown(std::function<void(QWidget *)> look)
{
    QTimer::singleShot(0, [look = std::move(look)] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        look(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
}
}

// The real message and input boxes as a user meets them: German buttons, the whole title in
// sight, standing centred over the program's window; and the help window whole on screen.
class tst_Boxes : public QObject {
    Q_OBJECT

    QWidget *m_owner = nullptr;

private slots:
    void init()
    {
        SetMsgBoxHandler(nullptr);
        SetInputBoxHandler(nullptr);
        m_owner = new QWidget;
        m_owner->setObjectName("frmMain");
        m_owner->setGeometry(100, 80, 600, 400);
        m_owner->show();
        QApplication::setActiveWindow(m_owner);
        QVERIFY(QTest::qWaitForWindowActive(m_owner));
    }
    void cleanup()
    {
        delete m_owner;
        TestEnvironment::ResetSeams();
    }

    void qtDialogsSpeakGerman()
    {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
        QStringList buttons;
        WhenShown([&buttons](QWidget *box) {
            for (QPushButton *button : box->findChildren<QPushButton *>())
                buttons << button->text();
        });
        QCOMPARE(InputBox("Neues Jahr :", "Zeitraum", "2027"), QString());
        QVERIFY2(buttons.contains("Abbrechen") || buttons.contains("&Abbrechen"),
                 qPrintable(buttons.join(", ")));
    }

    void messageBoxShowsItsWholeTitleOverTheOwner_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("check") << QString::fromUtf8("Eingabeprüfung");
        QTest::newRow("long") << QString::fromUtf8("clsFensterposition - LoadWindowPos");
    }
    void messageBoxShowsItsWholeTitleOverTheOwner()
    {
        QFETCH(QString, title);
        QRect shown;
        WhenShown([&shown](QWidget *box) { shown = QRect(FramePosition(box), FrameSize(box)); });
        MsgBox(QString::fromUtf8("Ungültiger Wert !!!"), Vb::Exclamation, title);
        QVERIFY(shown.width() >= TitleWidth(title));
        const QPoint ownerCentre = QRect(FramePosition(m_owner), FrameSize(m_owner)).center();
        QVERIFY2((shown.center() - ownerCentre).manhattanLength() <= 4,
                 qPrintable(QString("%1,%2").arg(shown.center().x()).arg(shown.center().y())));
    }

    // No window of the program is active: the box still stands over the program's window.
    void boxStandsOverTheProgramWithoutActiveWindow()
    {
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(BoxOwner(), m_owner);
        QRect shown;
        WhenShown([&shown](QWidget *box) { shown = QRect(FramePosition(box), FrameSize(box)); });
        MsgBox("Test", Vb::Information, "Murvex");
        const QPoint ownerCentre = QRect(FramePosition(m_owner), FrameSize(m_owner)).center();
        QVERIFY((shown.center() - ownerCentre).manhattanLength() <= 4);
    }

    // A help window of an owner at the screen's edge still stands whole on the screen.
    void helpWindowStandsOnTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        m_owner->move(screen.right() - 100, screen.bottom() - 80);
        const QString folder = AppPath() + "Murvex-Hilfe/";
        QDir().mkpath(folder);
        QFile index(folder + "index.html");
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("<html><body>Inhalt</body></html>");
        index.close();
        RunHelp(m_owner, folder + "index.html", HelpCommand::Contents, 0);
        auto *browser = m_owner->findChild<QTextBrowser *>("HelpBrowser");
        QVERIFY(browser);
        QVERIFY(QTest::qWaitForWindowExposed(browser));
        QTRY_VERIFY(screen.contains(QRect(FramePosition(browser), FrameSize(browser))));
        RunHelp(m_owner, folder + "index.html", HelpCommand::Quit, 0);
        QDir(folder).removeRecursively();
    }
};
MURVEX_TEST(tst_Boxes)
#include "tst_Boxes.moc"
