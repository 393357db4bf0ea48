#include "CompanionWindows.h"
#include "MainWindowKit.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "platform/files/SettingsStore.h"

#include <QCloseEvent>
#include <QWindow>

namespace {
// A window that a check item of the main window opens and closes, with the tool-bar button
// that runs the same command and the setting that keeps the state for the next start.
struct Switch {
    QString window;
    QString item;
    QString button;
    QString key;
    QString showTip;
    QString closeTip;
};

const Switch kUtc{"frmUtc", "mnu_ShowUtc", "btnUtc", "ShowUtc", "UTC anzeigen", "UTC schließen"};
const Switch kNotes{"frmMerkzettel", "mnu_Merkzettel", "btnMerkzettel", "Merkzettel",
                    "Merkzettel anzeigen", "Merkzettel schließen"};

// The ways a user can close a window: the close button a window manager draws (openbox draws
// one on the UTC window too, though it has none of its own), which reaches the window as the
// platform's close event; Alt+F4, which a window manager turns into the same close and which
// otherwise reaches the window as a key; and Esc.
enum class Way { CloseButton, Close, AltF4, Escape };

void CloseBy(QWidget *window, Way way)
{
    switch (way) {
    case Way::CloseButton: {
        QCloseEvent close;
        QApplication::sendEvent(window->windowHandle(), &close);
        break;
    }
    case Way::Close:
        window->close();
        break;
    case Way::AltF4:
        QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
        break;
    case Way::Escape:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(Way)

// Whichever way a window of a check item is closed, the check mark, the button's tip and the
// setting say what is on the screen, and the next command does the opposite at once.
class tst_SwitchedWindows : public QObject {
    Q_OBJECT

    static Switch SwitchNamed(const QString &name) { return name == "UTC" ? kUtc : kNotes; }

    // The window is open exactly when its item is checked, the button offers to close it and
    // the setting says "Yes".
    static void VerifyInStep(MainWindowKit &kit, const Switch &s, bool open)
    {
        QCOMPARE(TopLevel(s.window) != nullptr, open);
        QCOMPARE(kit.item(s.item)->isChecked(), open);
        QCOMPARE(kit.item(s.button)->toolTip(), open ? s.closeTip : s.showTip);
        QCOMPARE(GetSetting("Parameter", s.key), QString(open ? "Yes" : "No"));
    }

private slots:
    void init()
    {
        SettingsFixture::Clear();
        SaveSetting("Parameter", "TipOfTheDay", "No");
    }

    void everyWayOfClosingKeepsTheSwitchInStep_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("closes");
        for (const char *window : {"UTC", "notes"}) {
            auto row = [window](const char *how, Way way, bool closes) {
                QTest::addRow("%s, %s", window, how) << QString(window) << way << closes;
            };
            row("window manager's close button", Way::CloseButton, true);
            row("close()", Way::Close, true);
            // Without a window manager the keys reach the window itself, which has no use for
            // them (neither window has a cancel button).
            row("Alt+F4 key", Way::AltF4, false);
            row("Esc key", Way::Escape, false);
        }
    }
    void everyWayOfClosingKeepsTheSwitchInStep()
    {
        QFETCH(QString, window);
        QFETCH(Way, way);
        QFETCH(bool, closes);
        const Switch s = SwitchNamed(window);
        CompanionWindows windows;
        MainWindowKit kit;
        kit.open();
        kit.item(s.button)->trigger();
        QTRY_VERIFY(TopLevel(s.window));
        VerifyInStep(kit, s, true);

        QPointer<QWidget> shown = TopLevel(s.window);
        CloseBy(shown, way);
        if (closes)
            QTRY_VERIFY(!shown);
        VerifyInStep(kit, s, !closes);

        // One command does the opposite, and the state still says so.
        kit.item(s.item)->trigger();
        QTRY_COMPARE(TopLevel(s.window) != nullptr, closes);
        VerifyInStep(kit, s, closes);
        // The next start shows the window as it was left.
        kit.answers.queue(Vb::Yes);
        kit.window->close();
        QTRY_VERIFY(!kit.window);
        QCOMPARE(GetSetting("Parameter", s.key), QString(closes ? "Yes" : "No"));
    }
};
MURVEX_TEST(tst_SwitchedWindows)
#include "tst_SwitchedWindows.moc"
