#include "TestRunner.h"

#include "platform/files/AppPath.h"
#include "platform/widgets/Help.h"
#include "startup/ContextIDs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

namespace {
// Runs `step` once the modal window that the next event loop opens is shown, and closes that
// window afterwards if the step left it open (a failed check returns early).
void WhenModalShown(std::function<void(QWidget *)> step)
{
    QTimer::singleShot(0, [step = std::move(step)] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        if (QTest::qWaitForWindowExposed(modal))
            step(modal);
        if (modal)
            modal->close();
    });
}

// A window of the help table: its name gives it its topic and F1.
QDialog *HelpedDialog(const char *name, QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->resize(300, 200);
    new QLineEdit(dialog);
    AttachHelp(dialog);
    return dialog;
}

// F1 in the window: to its focused control, or to the window itself.
void PressF1(QWidget *window)
{
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused && focused->window() == window ? focused : window, Qt::Key_F1);
}

// Whether a click reaches the help window through the window system, as a user's click does:
// a click into the lower end of its scroll bar's groove pages the text down. A window that a
// modal window blocks drops the click.
bool ClickReaches(QTextBrowser *help)
{
    // Small enough for every page to scroll.
    help->resize(320, 160);
    QScrollBar *bar = help->verticalScrollBar();
    if (!QTest::qWaitFor([bar] { return bar->isVisible() && bar->maximum() > 0; }))
        return false;
    bar->setValue(0);
    const QPoint groove = bar->mapTo(help, QPoint(bar->width() / 2, bar->height() - 30));
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, groove);
    const bool moved = bar->value() > 0;
    bar->setValue(0);
    return moved;
}

int HelpWindowCount()
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("HelpBrowser"))
            ++count;
    return count;
}
} // namespace

// The real help window in front of modal windows: F1 in a modal window shows the help where
// the user can read, scroll and click it while the modal window stays open; when the modal
// window closes the help moves on to the next window and stays usable; F1 again shows the same
// help window, never a second one.
class tst_HelpWindow : public QObject {
    Q_OBJECT

    QWidget *m_main = nullptr;

private slots:
    void init()
    {
        SetHelpHandler(nullptr);
        // The help set as it is shipped, in the program folder.
        const QString folder = AppPath() + QStringLiteral("Murvex-Hilfe/");
        QDir().mkpath(folder);
        const QDir shipped(QStringLiteral(MURVEX_SOURCE_DIR "/data/help"));
        for (const QString &page : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(page), folder + page);
        m_main = new QWidget;
        m_main->setObjectName(QStringLiteral("frmMain"));
        m_main->setGeometry(100, 80, 600, 400);
        AttachHelp(m_main);
        InitHelp(m_main);
        m_main->show();
        QApplication::setActiveWindow(m_main);
        QVERIFY(QTest::qWaitForWindowActive(m_main));
    }
    void cleanup()
    {
        QuitHelp();
        QTRY_VERIFY(!HelpWindow());
        delete m_main;
        QDir(AppPath() + QStringLiteral("Murvex-Hilfe/")).removeRecursively();
    }

    void f1InModalWindowShowsUsableHelp()
    {
        QPointer<QTextBrowser> help;
        QDialog *search = HelpedDialog("frmSearchQso", m_main);
        WhenModalShown([&](QWidget *modal) {
            PressF1(modal);
            help = HelpWindow();
            QVERIFY(help);
            QVERIFY(help->isVisible());
            QVERIFY(help->source().toLocalFile().endsWith(QStringLiteral("topic-140.html")));
            // The modal window is still open, and the help is not blocked by it.
            QCOMPARE(QApplication::activeModalWidget(), modal);
            QVERIFY(ClickReaches(help));
            QCOMPARE(help->parentWidget(), modal);
            // A second F1 shows the same window again.
            help->hide();
            QApplication::setActiveWindow(modal);
            QVERIFY(QTest::qWaitForWindowActive(modal));
            PressF1(modal);
            QCOMPARE(HelpWindow(), help.data());
            QVERIFY(help->isVisible());
            QCOMPARE(HelpWindowCount(), 1);
        });
        search->exec();
        delete search;
        // The modal window is gone: the help stays, now in front of the main window.
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->parentWidget(), m_main);
        QVERIFY(ClickReaches(help));
        QApplication::setActiveWindow(m_main);
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        PressF1(m_main);
        QCOMPARE(HelpWindow(), help.data());
        QVERIFY(help->source().toLocalFile().endsWith(QStringLiteral("topic-10.html")));
        QCOMPARE(HelpWindowCount(), 1);
    }

    // A modal window over a modal window: the help follows to the top one and back down.
    void helpFollowsNestedModalWindows()
    {
        QPointer<QTextBrowser> help;
        QDialog *options = HelpedDialog("frmOption", m_main);
        WhenModalShown([&](QWidget *outer) {
            PressF1(outer);
            help = HelpWindow();
            QVERIFY(help);
            QDialog *account = HelpedDialog("frmAccount", outer);
            WhenModalShown([&](QWidget *inner) {
                QVERIFY(inner != outer);
                PressF1(inner);
                QCOMPARE(HelpWindow(), help.data());
                QVERIFY(ClickReaches(help));
                QCOMPARE(help->parentWidget(), inner);
            });
            account->exec();
            delete account;
            QVERIFY(help);
            QVERIFY(help->isVisible());
            QCOMPARE(help->parentWidget(), outer);
            QVERIFY(ClickReaches(help));
        });
        options->exec();
        delete options;
        QVERIFY(help);
        QCOMPARE(help->parentWidget(), m_main);
        QVERIFY(help->isVisible());
    }

    // A modal window deleted while it is shown does not take the help along.
    void helpSurvivesAModalWindowDeletedWhileShown()
    {
        QPointer<QTextBrowser> help;
        QPointer<QDialog> dok = HelpedDialog("frmDokVerwaltung", m_main);
        WhenModalShown([&](QWidget *modal) {
            PressF1(modal);
            help = HelpWindow();
            QVERIFY(help);
            delete modal;
        });
        dok->exec();
        QVERIFY(!dok);
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->parentWidget(), m_main);
    }

    // A page that several windows share opens at the section of the window asking.
    void sharedPageOpensAtTheWindowsSection()
    {
        QDialog *tip = HelpedDialog("frmTipOfTheDay", m_main);
        tip->show();
        QApplication::setActiveWindow(tip);
        QVERIFY(QTest::qWaitForWindowActive(tip));
        PressF1(tip);
        QTextBrowser *help = HelpWindow();
        QVERIFY(help);
        QCOMPARE(help->source().fileName(), QStringLiteral("topic-100.html"));
        QCOMPARE(help->source().fragment(), QStringLiteral("frmTipOfTheDay"));
        delete tip;
    }
};
MURVEX_TEST(tst_HelpWindow)
#include "tst_HelpWindow.moc"
