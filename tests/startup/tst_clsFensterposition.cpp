#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"
#include "WholeWriteWatch.h"

#include "platform/files/SettingsStore.h"
#include "platform/widgets/WindowFrame.h"
#include "startup/clsFensterposition.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

namespace {
const QString kSection = "Fenster\\Position";

// A top-level window of the given name and border style, 6000 x 4500 twips.
std::unique_ptr<QWidget> MakeWindow(const QString &name, int borderStyle)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(name);
    window->setProperty("BorderStyle", borderStyle);
    window->resize(400, 300);
    return window;
}

QByteArray SettingsFileBytes()
{
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}

class tst_clsFensterposition : public QObject {
    Q_OBJECT

    clsFensterposition m_positions;

private slots:
    void init()
    {
        SettingsFixture::Clear();
        m_positions.setAppName("Murvex");
        m_positions.setMainForm(nullptr);
    }

    void borderStyleWithoutProperty()
    {
        QWidget sizable;
        QCOMPARE(clsFensterposition::BorderStyle(&sizable), 2);
        QWidget fixed;
        fixed.setFixedSize(100, 100);
        QCOMPARE(clsFensterposition::BorderStyle(&fixed), 1);
        QWidget tool(nullptr, Qt::Tool);
        tool.setFixedSize(100, 100);
        QCOMPARE(clsFensterposition::BorderStyle(&tool), 4);
    }

    void savedKeysByBorderStyle_data()
    {
        QTest::addColumn<int>("borderStyle");
        QTest::addColumn<QStringList>("keys");
        const QStringList position = {"Status", "Left", "Top"};
        const QStringList all = {"Status", "Left", "Top", "Width", "Height"};
        QTest::newRow("fixed single (frmMain)") << 1 << position;
        QTest::newRow("sizable (frmMerkzettel)") << 2 << all;
        QTest::newRow("fixed dialog") << 3 << position;
        QTest::newRow("fixed tool window (frmUtc)") << 4 << position;
        QTest::newRow("sizable tool window") << 5 << all;
    }
    void savedKeysByBorderStyle()
    {
        QFETCH(int, borderStyle);
        QFETCH(QStringList, keys);
        auto window = MakeWindow("frmTest", borderStyle);
        window->move(100, 200);
        SettingsFixture::WriteRecorder recorder;
        WholeWriteWatch watch;
        m_positions.SaveWindowPos(window.get());
        QStringList expected;
        for (const QString &key : keys)
            expected << kSection + "|frmTest" + key;
        QCOMPARE(recorder.keys(), expected);
        // The keys of one window reach the file in one write.
        QCOMPARE(watch.files, QStringList{SettingsFilePath()});
        QCOMPARE(GetSetting(kSection, "frmTestStatus"), QString("0"));
        QCOMPARE(GetSetting(kSection, "frmTestLeft"), QString("1500"));
        QCOMPARE(GetSetting(kSection, "frmTestTop"), QString("3000"));
    }

    // On a full disk the close says so in the error box, naming the file, and writes none of
    // the window's keys: the file keeps the place of its last close whole. The new place
    // counts for the rest of the run.
    void fullDiskStoresNothingAndSaysSo()
    {
        SaveSetting(kSection, "frmMerkzettelLeft", "3000");
        SaveSetting(kSection, "frmMerkzettelWidth", "6000");
        const QByteArray before = SettingsFileBytes();
        auto window = MakeWindow("frmMerkzettel", 2);
        window->setGeometry(120, 80, 500, 250);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        {
            WholeWriteWatch fullDisk(WholeWriteWatch::Full);
            m_positions.SaveWindowPos(window.get());
            QCOMPARE(fullDisk.files.size(), 1);
        }
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsFensterposition - SaveWindowPos"));
        QCOMPARE(responder.boxes()[0].text,
                 QString::fromUtf8("61, Datenträger voll: \"%1\"").arg(SettingsFilePath()));
        QCOMPARE(SettingsFileBytes(), before);
        QCOMPARE(GetSetting(kSection, "frmMerkzettelLeft"), QString("1800"));
        QVERIFY(GetSetting(kSection, "frmMerkzettelTop", "none") != QString("none"));
    }

    void minimisedWindowStoresOnlyItsState()
    {
        SaveSetting(kSection, "frmMainLeft", "3000");
        SaveSetting(kSection, "frmMainTop", "4500");
        auto window = MakeWindow("frmMain", 1);
        window->move(10, 10);
        window->setWindowState(Qt::WindowMinimized);
        SettingsFixture::WriteRecorder recorder;
        m_positions.SaveWindowPos(window.get());
        QCOMPARE(recorder.writes, QStringList({kSection + "|frmMainStatus=1"}));

        // The next start restores the last normal position, then minimises.
        auto next = MakeWindow("frmMain", 1);
        m_positions.LoadWindowPos(next.get());
        QCOMPARE(FramePosition(next.get()), QPoint(200, 300));
        QVERIFY(next->windowState() & Qt::WindowMinimized);
    }

    void loadPositions_data()
    {
        QTest::addColumn<QString>("storedLeft"); // empty: no key
        QTest::addColumn<QString>("storedTop");
        QTest::addColumn<double>("frmLeft");      // < 0: not given
        QTest::addColumn<double>("frmTop");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("first start") << "" << "" << -1.0 << -1.0 << QPoint(7, 7) /* 100 twips */;
        QTest::newRow("default given") << "" << "" << 7500.0 << 1500.0 << QPoint(500, 100);
        QTest::newRow("stored wins") << "1500" << "3000" << 7500.0 << 1500.0 << QPoint(100, 200);
        QTest::newRow("stored left, default top") << "1500" << "" << 7500.0 << 4500.0 << QPoint(100, 300);
    }
    void loadPositions()
    {
        QFETCH(QString, storedLeft);
        QFETCH(QString, storedTop);
        QFETCH(double, frmLeft);
        QFETCH(double, frmTop);
        QFETCH(QPoint, position);
        if (!storedLeft.isEmpty())
            SaveSetting(kSection, "frmUtcLeft", storedLeft);
        if (!storedTop.isEmpty())
            SaveSetting(kSection, "frmUtcTop", storedTop);
        auto window = MakeWindow("frmUtc", 4);
        m_positions.LoadWindowPos(window.get(),
                                  frmLeft < 0 ? std::nullopt : std::optional<double>(frmLeft),
                                  frmTop < 0 ? std::nullopt : std::optional<double>(frmTop));
        QCOMPARE(window->pos(), position);
        QCOMPARE(window->size(), QSize(400, 300));
        QCOMPARE(window->windowState(), Qt::WindowNoState);
    }

    void sizableWindowRoundTrip()
    {
        // Without a window manager: no window has a frame, whatever other tests left open.
        SetFrameMarginsProvider([](const QWidget *) { return QMargins(); });
        auto restore = qScopeGuard([] { SetFrameMarginsProvider(nullptr); });
        auto window = MakeWindow("frmMerkzettel", 2);
        window->setGeometry(120, 80, 500, 250);
        m_positions.SaveWindowPos(window.get());
        QCOMPARE(GetSetting(kSection, "frmMerkzettelWidth"), QString("7500"));
        QCOMPARE(GetSetting(kSection, "frmMerkzettelHeight"), QString("3750"));
        auto next = MakeWindow("frmMerkzettel", 2);
        m_positions.LoadWindowPos(next.get());
        QCOMPARE(next->geometry(), QRect(120, 80, 500, 250));
    }

    // A window shown with a frame (title bar and border) comes back at the place it was
    // closed at, however often it is closed and opened again: the stored place is the
    // frame's, and the frame goes back there, not the inside of the window.
    void placeSurvivesClosingAndReopening_data()
    {
        QTest::addColumn<int>("borderStyle");
        QTest::newRow("main window") << 1;
        QTest::newRow("notes window") << 2;
    }
    void placeSurvivesClosingAndReopening()
    {
        QFETCH(int, borderStyle);
        // A window manager that frames a window only when it shows it: 4 pixels of border
        // and a title bar of 23.
        SetFrameMarginsProvider([](const QWidget *window) {
            return window->isVisible() ? QMargins(4, 23, 4, 4) : QMargins();
        });
        auto restore = qScopeGuard([] { SetFrameMarginsProvider(nullptr); });
        SaveSetting(kSection, "frmTestLeft", "3000");
        SaveSetting(kSection, "frmTestTop", "1500");
        for (int round = 0; round < 3; ++round) {
            auto window = MakeWindow("frmTest", borderStyle);
            m_positions.LoadWindowPos(window.get());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QTRY_COMPARE(FramePosition(window.get()), QPoint(200, 100));
            QCOMPARE(window->geometry().topLeft(), QPoint(204, 123));
            m_positions.SaveWindowPos(window.get());
            QCOMPARE(GetSetting(kSection, "frmTestLeft"), QString("3000"));
            QCOMPARE(GetSetting(kSection, "frmTestTop"), QString("1500"));
        }
    }

    // A window manager that frames a window only once the program handles events again: the
    // program waited longer than the frame wait lasts, without handling events (another
    // program held the settings file at the start). The frame still goes to the stored place,
    // not the inside, which would put the title bar above it.
    void placeKeptThroughAStartThatHandledNoEvents()
    {
        bool framed = false;
        SetFrameMarginsProvider([&framed](const QWidget *window) {
            return framed && window->isVisible() ? QMargins(4, 23, 4, 4) : QMargins();
        });
        auto restore = qScopeGuard([] { SetFrameMarginsProvider(nullptr); });
        SaveSetting(kSection, "frmMainLeft", "3000");
        SaveSetting(kSection, "frmMainTop", "1500");
        auto window = MakeWindow("frmMain", 1);
        m_positions.LoadWindowPos(window.get());
        window->show();
        QThread::msleep(3500);
        framed = true;
        QTRY_COMPARE(FramePosition(window.get()), QPoint(200, 100));
        QCOMPARE(window->geometry().topLeft(), QPoint(204, 123));
    }

    // A stored place that would leave the title bar off the available screen (part of its
    // height, or more than half its width) comes back onto it, whole, when the window shows;
    // the frame (4 pixels of border, a title bar of 23) is 408 x 327 pixels.
    void placeOffTheScreenComesOntoIt_data()
    {
        QTest::addColumn<QPoint>("stored"); // the frame's place in pixels
        QTest::addColumn<QPoint>("shown");
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        const int right = a.right() + 1 - 408;
        const int bottom = a.bottom() + 1 - 23;
        QTest::newRow("on the screen") << a.topLeft() + QPoint(200, 100)
                                       << a.topLeft() + QPoint(200, 100);
        QTest::newRow("title bar above the top") << QPoint(a.left() + 200, a.top() - 13)
                                                 << QPoint(a.left() + 200, a.top());
        QTest::newRow("more than half past the left edge")
            << QPoint(a.left() - 300, a.top() + 100) << QPoint(a.left(), a.top() + 100);
        QTest::newRow("less than half past the right edge")
            << QPoint(a.right() - 300, a.top() + 100) << QPoint(a.right() - 300, a.top() + 100);
        QTest::newRow("more than half past the right edge")
            << QPoint(a.right() - 100, a.top() + 100) << QPoint(right, a.top() + 100);
        QTest::newRow("below the bottom") << QPoint(a.left() + 200, a.bottom() - 10)
                                          << QPoint(a.left() + 200, bottom);
        QTest::newRow("on a screen no longer there, right")
            << QPoint(a.right() + 1500, a.top() + 300) << QPoint(right, a.top() + 300);
        QTest::newRow("on a screen no longer there, above left")
            << QPoint(a.left() - 2000, a.top() - 1500) << a.topLeft();
    }
    void placeOffTheScreenComesOntoIt()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, shown);
        SetFrameMarginsProvider([](const QWidget *window) {
            return window->isVisible() ? QMargins(4, 23, 4, 4) : QMargins();
        });
        auto restore = qScopeGuard([] { SetFrameMarginsProvider(nullptr); });
        SaveSetting(kSection, "frmMerkzettelLeft", QString::number(stored.x() * 15));
        SaveSetting(kSection, "frmMerkzettelTop", QString::number(stored.y() * 15));
        SaveSetting(kSection, "frmMerkzettelWidth", "6120");
        SaveSetting(kSection, "frmMerkzettelHeight", "4905");
        auto window = MakeWindow("frmMerkzettel", 2);
        m_positions.LoadWindowPos(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(FramePosition(window.get()), shown);
        QCOMPARE(FrameSize(window.get()), QSize(408, 327));
        // Stays there once shown.
        QTest::qWait(200);
        QCOMPARE(FramePosition(window.get()), shown);
    }

    // A sizable window loads before the window manager frames it: it takes the frame the
    // other windows have, so the size it had when it closed comes back, however often.
    void sizeSurvivesClosingAndReopening()
    {
        SetFrameMarginsProvider([](const QWidget *window) {
            return window->isVisible() ? QMargins(4, 23, 4, 4) : QMargins();
        });
        auto restore = qScopeGuard([] { SetFrameMarginsProvider(nullptr); });
        auto main = MakeWindow("frmMain", 1);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        for (int round = 0; round < 3; ++round) {
            auto window = MakeWindow("frmMerkzettel", 2);
            m_positions.LoadWindowPos(window.get());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QCOMPARE(window->size(), QSize(400, 300));
            m_positions.SaveWindowPos(window.get());
            QCOMPARE(GetSetting(kSection, "frmMerkzettelWidth"), QString("6120"));
            QCOMPARE(GetSetting(kSection, "frmMerkzettelHeight"), QString("4905"));
        }
    }

    void sizeOfFixedWindowIsNotRestored()
    {
        SaveSetting(kSection, "frmMainWidth", "15000");
        auto window = MakeWindow("frmMain", 1);
        m_positions.LoadWindowPos(window.get());
        QCOMPARE(window->size(), QSize(400, 300));
    }

    void badStoredValuesReportAndStop_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("top not a number") << "Top" << "oben" << "13" << QPoint(100, 0);
        QTest::newRow("state 3") << "Status" << "3" << "380" << QPoint(100, 200);
        QTest::newRow("state not a number") << "Status" << "x" << "13" << QPoint(100, 200);
    }
    void badStoredValuesReportAndStop()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, number);
        QFETCH(QPoint, position);
        SaveSetting(kSection, "frmMainLeft", "1500");
        SaveSetting(kSection, "frmMainTop", "3000");
        SaveSetting(kSection, "frmMain" + key, value);
        auto window = MakeWindow("frmMain", 1);
        window->move(0, 0);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        m_positions.LoadWindowPos(window.get());
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsFensterposition - LoadWindowPos"));
        QVERIFY(responder.boxes()[0].text.startsWith(number + ", "));
        QCOMPARE(window->pos(), position);
    }

    void centerForm()
    {
        auto dialog = MakeWindow("frmBackup", 3);
        dialog->move(7, 9);
        m_positions.CenterForm(dialog.get()); // no main window yet: no change, no message
        QCOMPARE(dialog->pos(), QPoint(7, 9));

        auto main = MakeWindow("frmMain", 1);
        main->setGeometry(100, 50, 800, 600);
        m_positions.setMainForm(main.get());
        dialog->resize(200, 100);
        m_positions.CenterForm(dialog.get());
        QCOMPARE(dialog->pos(), QPoint(100 + 400 - 100, 50 + 300 - 50));

        // Not clamped: a dialog larger than the main window may start left of the screen.
        main->setGeometry(0, 0, 100, 100);
        dialog->resize(400, 400);
        m_positions.CenterForm(dialog.get());
        QCOMPARE(dialog->pos(), QPoint(-150, -150));
    }

    // A dialog centred over a main window that the user moved mostly past an edge of the
    // screen shows with its title bar on the screen (frame: 4 pixels of border, a title bar
    // of 23).
    void centredDialogShowsItsTitleBarOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("mainAt");
        QTest::addColumn<bool>("toTheRightEdge");
        QTest::addColumn<bool>("toTheTop");
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("main window past the right edge")
            << QPoint(a.right() - 100, a.top() + 100) << true << false;
        QTest::newRow("main window above the top")
            << QPoint(a.left() + 100, a.top() - 400) << false << true;
        QTest::newRow("main window on the screen")
            << QPoint(a.left() + 100, a.top() + 100) << false << false;
    }
    void centredDialogShowsItsTitleBarOnTheScreen()
    {
        QFETCH(QPoint, mainAt);
        QFETCH(bool, toTheRightEdge);
        QFETCH(bool, toTheTop);
        SetFrameMarginsProvider([](const QWidget *window) {
            return window->isVisible() ? QMargins(4, 23, 4, 4) : QMargins();
        });
        auto restore = qScopeGuard([] { SetFrameMarginsProvider(nullptr); });
        auto main = MakeWindow("frmMain", 1);
        main->setGeometry(QRect(mainAt, QSize(672, 540)));
        m_positions.setMainForm(main.get());
        auto dialog = MakeWindow("frmBackup", 3);
        dialog->resize(415, 126);
        m_positions.CenterForm(dialog.get());
        const QPoint centred = FramePosition(dialog.get());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint shown(toTheRightEdge ? a.right() + 1 - 423 : centred.x(),
                           toTheTop ? a.top() : centred.y());
        QTRY_COMPARE(FramePosition(dialog.get()), shown);
        QCOMPARE(FrameSize(dialog.get()), QSize(423, 153));
    }
};
MURVEX_TEST(tst_clsFensterposition)
#include "tst_clsFensterposition.moc"
