#include "CompanionWindows.h"
#include "LockSeams.h"
#include "MainWindowKit.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "logbook/modMaintenance.h"
#include "platform/desktop/KeyStates.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/WindowFrame.h"

#include <QMenuBar>
#include <QRegularExpression>
#include <QProgressBar>
#include <QStatusBar>

#include <chrono>
#include <fcntl.h>

using namespace std::chrono_literals;

namespace {
// A stand-in for a maintenance dialog: records that it was created and shown.
struct MaintenanceDouble {
    QString name;
    int created = 0;
    explicit MaintenanceDouble(const QString &windowName) : name(windowName)
    {
        WindowFactory::Register(name, [this](QWidget *) {
            ++created;
            auto *dialog = new QWidget;
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QTimer::singleShot(0, dialog, &QWidget::close);
            return dialog;
        });
    }
    ~MaintenanceDouble() { WindowFactory::Unregister(name); }
};
} // namespace

// The window's layout, its start state, the close question and the hand-over to the
// maintenance dialogs, the UTC clock and the UTC window.
class tst_frmMainLifeCycle : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("toolTip");
        auto row = [](const char *name, int l, int t, int w, int h, const char *tip) {
            QTest::newRow(name) << QString(name) << QRect(l, t, w, h) << QString::fromUtf8(tip);
        };
        row("Toolbar", 0, 0, 9960, 360, "");
        row("cbRufzeichen", 1560, 600, 1575, 315, "Eigenes verwendetes Rufzeichen bei diesem Qso.");
        row("cbAntenne", 4320, 960, 3735, 315, "Eigene verwendete Antenne bei diesem Qso.");
        row("Frame1", 120, 1680, 7935, 135, "");
        row("txtCallRuft", 1560, 1920, 1575, 315, "Rufzeichen der rufenden Station.");
        row("txtRapport", 1560, 3720, 1095, 315, "Rapport für die rufende Station");
        row("txtZeit", 1560, 4440, 1095, 315, "Zeit in UTC des gehörten Qso's.");
        row("txtDatumQslAn", 6840, 2280, 1215, 315, "Datum der Eintreffens der ankommenden Qsl.");
        row("txtBemerkung1", 4320, 3360, 3375, 315, "Bemerkung zum aktuellen Qso. Steht mit auf Qsl-Label.");
        row("btnVorlage", 7740, 3360, 315, 315, "Vorlage für Bemerkung festlegen.");
        row("txtDok", 4320, 4080, 800, 315, "Dok der rufenden Station. Im Format X-99 eingaben !");
        row("txtItuZone", 7320, 4440, 375, 315, "ITU-Zone der rufenden Station.");
        row("btnAddOrganisation", 7740, 4440, 315, 315, "Amateurfunk-Organisation hinzufügen.");
        row("lvwAfuOrganisationen", 4305, 4800, 3750, 975, "Zum aktuellen Qso gehörende sonstige Punkte und Mitgliedschaften.");
        row("lvwQso", 120, 5880, 7935, 1575, "Zum aktuellen rufenden Call gefundene weitere Qso's. Doppelklicken zum Anzeigen des gewünschten Qso's.");
        row("btnSearchQso", 8280, 3480, 1575, 855, "Qso suchen und anzeigen.");
        row("StatusBar", 0, 7530, 9960, 300, "");
        row("ProgressBar", 0, 7575, 5715, 240, "");
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, toolTip);
        MainWindowKit kit;
        kit.open();
        QWidget *control = kit.get<QWidget>(name);
        QRect expected(Twips(twips.x()), Twips(twips.y()), Twips(twips.width()),
                       Twips(twips.height()));
        // The tool bar lies in the main window's own tool-bar area, under the menu bar.
        if (name == "Toolbar")
            expected.translate(0, kit.window->menuBar()->height());
        // The progress bar ends where the information panel ends, where the status bar draws
        // its panels wider than the layout gave them (ProgressBar tests it).
        if (name == "ProgressBar" && control->width() < expected.width())
            expected.setWidth(control->width());
        QCOMPARE(control->geometry(), expected);
        QCOMPARE(control->toolTip(), toolTip);
        // Nothing reaches past the window's client area.
        QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
    }

    void startState()
    {
        MainWindowKit kit;
        kit.db.insertQso({{"QslAb", "N"}});
        kit.open();
        QCOMPARE(kit.window->windowTitle(), QString("Murvex für Windows"));
        QTRY_COMPARE(kit.window->pos(), QPoint(Twips(100), Twips(100)));
        QVERIFY(!(kit.window->windowFlags() & Qt::WindowMaximizeButtonHint));
        for (const char *name : {"cbRufzeichen", "cbDok", "cbLocator", "cbStation", "cbAntenne",
                                 "cbFrequenz", "cbBetriebsart", "cbQslAb", "cbQslAn"})
            QCOMPARE(kit.box(name)->currentIndex(), -1);
        QCOMPARE(kit.box("cbRufzeichen")->count(), 2);
        QCOMPARE(kit.box("cbRufzeichen")->itemData(1).toLongLong(), kit.call2);
        QCOMPARE(kit.box("cbQslAn")->count(), 7);
        // Every field is empty: filling the status boxes stamps no QSL date.
        for (QLineEdit *field : kit.window->findChildren<QLineEdit *>())
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QVERIFY(!kit.get<QToolButton>("btnSaveQso")->isEnabled());
        QVERIFY(!kit.get<QToolButton>("btnDuplicateQso")->isEnabled());
        QVERIFY(kit.get<QToolButton>("btnNewQso")->isEnabled());
        for (const char *name : {"mnu_SaveQso", "mnu_DuplicateQso", "mnu_DeleteQso"})
            QVERIFY(!kit.item(name)->isEnabled());
        QCOMPARE(kit.get<QLabel>("pnlInfo")->text(), QString("Es sind 1 Qsl-Aufkleber zu drucken."));
        QCOMPARE(kit.get<QLabel>("pnlUtcDate")->toolTip(), QString("Datum in UTC"));
        QCOMPARE(kit.get<QLabel>("pnlUtcTime")->toolTip(), QString("Zeit in UTC"));
        QVERIFY(!kit.get<QProgressBar>("ProgressBar")->isVisible());
        QCOMPARE(kit.get<QToolButton>("btnNewQso")->text(), QString("&Neues Qso"));
        QCOMPARE(kit.item("btnUtc")->toolTip(), QString("UTC anzeigen"));
        QCOMPARE(kit.item("btnMerkzettel")->toolTip(), QString("Merkzettel anzeigen"));
        QCOMPARE(kit.item("mnu_DuplicateQso")->text(), QString("Qso d&uplizieren"));
        QVERIFY(EndAfterMaintenance);
        // Windows that are not built yet keep their commands disabled.
        QVERIFY(!kit.get<QToolButton>("btnSearchQso")->isEnabled());
        QVERIFY(!kit.item("mnu_Merkzettel")->isEnabled());
        QCOMPARE(frmMain::Instance(), kit.window.data());
    }

    void fieldsTakeTheFieldColour()
    {
        MainWindowKit kit;
        Settings().setFeldfarbe(0x00CCFFFF); // 0x00BBGGRR: a light yellow
        kit.open();
        const QColor yellow(0xFF, 0xFF, 0xCC);
        for (const char *name : {"txtCallRuft", "txtItuZone", "lvwQso", "lvwAfuOrganisationen"})
            QCOMPARE(kit.get<QWidget>(name)->palette().color(QPalette::Base), yellow);
        QCOMPARE(kit.box("cbQslAn")->palette().color(QPalette::Button), yellow);
        QVERIFY(kit.get<QLabel>("lblDok")->palette().color(QPalette::Base) != yellow);
        QVERIFY(kit.window->palette().color(QPalette::Window) != yellow);
    }

    void returningFromAnotherWindowIsNoNewVisit()
    {
        MainWindowKit kit;
        kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"}});
        kit.open();
        kit.click("btnNewQso");
        QTest::keyClicks(kit.text("txtCallRuft"), "dl1abc");
        // A window of its own takes the focus and gives it back.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(kit.window);
        kit.text("txtCallRuft")->setFocus(Qt::ActiveWindowFocusReason);
        kit.enter("txtQslVia");
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DL1ABC"));
        QCOMPARE(kit.list("lvwQso")->rowCount(), 1);
    }

    void storedPositionIsRestored()
    {
        SaveSetting("Fenster\\Position", "frmMainLeft", "1500");
        SaveSetting("Fenster\\Position", "frmMainTop", "750");
        MainWindowKit kit;
        kit.open();
        QTRY_COMPARE(kit.window->pos(), QPoint(100, 50));
    }

    void closeAsksFirst()
    {
        MainWindowKit kit;
        kit.open();
        kit.answers.queue(Vb::No);
        QVERIFY(!kit.window->close());
        QCOMPARE(kit.takeTexts(), QStringList{"Wollen Sie Murvex wirklich beenden ???"});
        QCOMPARE(kit.answers.boxes().size(), 0);
        QVERIFY(kit.window);
        kit.answers.queue(Vb::Yes);
        QVERIFY(kit.window->close());
        QTRY_VERIFY(!kit.window);
        QCOMPARE(frmMain::Instance(), nullptr);
        QCOMPARE(DialogMode, QString("Backup"));
    }

    // Closing while another program holds the settings lock: the main window, the UTC window
    // and the notes pad each store their place, in one action. The first store waits for the
    // lock and tells the user; the other two try the lock once and tell nothing more.
    void closeAgainstAHeldSettingsLockWaitsOnce()
    {
        CompanionWindows windows;
        SaveSetting("Parameter", "ShowUtc", "Yes");
        SaveSetting("Parameter", "Merkzettel", "Yes");
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.window->findChild<QWidget *>("frmUtc"));
        QTRY_VERIFY(TopLevel("frmMerkzettel"));
        const QString lockFile = SettingsFilePath() + ".lock";
        const int holder = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX), 0);
        // "K" for each key a window stores, "L" for each try of the settings lock.
        QString log;
        SetSettingsWriteObserver([&](const QString &, const QString &, const QString &) { log += 'K'; });
        int tries = 0;
        {
            const LockSeams seams(LockKit::Scripted(
                                      [&](const QString &file) {
                                          if (file != lockFile)
                                              return false;
                                          log += 'L';
                                          return true;
                                      },
                                      {}, &tries),
                                  300ms);
            kit.answers.queue(Vb::Yes);
            kit.answers.queue(Vb::OK);
            QVERIFY(kit.window->close());
        }
        SetSettingsWriteObserver(nullptr);
        ::close(holder);
        // The tries of the lock after each window's keys.
        QList<int> triesPerStore;
        static const QRegularExpression store("K+(L*)");
        for (const QRegularExpressionMatch &match : store.globalMatch(log))
            triesPerStore << int(match.capturedLength(1));
        QCOMPARE(triesPerStore.size(), 3);
        QVERIFY2(triesPerStore[0] > 1, qPrintable(log));
        QCOMPARE(triesPerStore.mid(1), (QList<int>{1, 1}));
        QCOMPARE(kit.takeTexts(),
                 (QStringList{"Wollen Sie Murvex wirklich beenden ???",
                              "70, Zugriff verweigert: die Sperrdatei \"" + lockFile
                                  + "\" wird von einem anderen Programm gehalten; die "
                                    "Einstellungen wurden nicht gespeichert"}));
    }

    void closeWithAChangedQso()
    {
        MainWindowKit kit;
        kit.open();
        kit.click("btnNewQso");
        kit.text("txtCallRuft")->setText("DL1ABC");
        // No to quitting still offers the save; Yes saves only a complete QSO.
        kit.answers.queue(Vb::No);
        kit.answers.queue(Vb::Yes);
        kit.answers.queue(Vb::OK);
        QVERIFY(!kit.window->close());
        QCOMPARE(kit.takeTexts(), (QStringList{"Wollen Sie Murvex wirklich beenden ???",
                                               "Änderungen am aktuellen Qso speichern ???",
                                               "Sie müssen das Call der Gegenstation angeben !!!"}));
        QCOMPARE(kit.focus(), kit.text("txtCallVerkehrtMit"));
        // Yes to quitting, No to saving: the program ends without saving.
        kit.answers.queue(Vb::Yes);
        kit.answers.queue(Vb::No);
        QVERIFY(kit.window->close());
        QCOMPARE(kit.db.count("tblLogbuch"), 0L);
    }

    void unloadHandsOverToMaintenance_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("backupOnEnd");
        QTest::addColumn<int>("backups");
        QTest::addColumn<int>("repairs");
        QTest::addColumn<bool>("endAfter");
        QTest::newRow("plain end, backup off") << "" << false << 0 << 0 << true;
        QTest::newRow("plain end, backup on") << "" << true << 1 << 0 << true;
        QTest::newRow("Datensicherung, backup off") << "mnu_Datensicherung" << false << 1 << 0 << false;
        QTest::newRow("komprimieren") << "mnu_DatenbankKomprimieren" << true << 0 << 1 << false;
    }
    void unloadHandsOverToMaintenance()
    {
        QFETCH(QString, command);
        QFETCH(bool, backupOnEnd);
        QFETCH(int, backups);
        QFETCH(int, repairs);
        QFETCH(bool, endAfter);
        MaintenanceDouble backup("frmBackup");
        MaintenanceDouble repair("frmCompressRepair");
        MainWindowKit kit;
        Settings().setBackupOnEnd(backupOnEnd);
        kit.open();
        kit.answers.queue(Vb::Yes);
        if (command.isEmpty())
            kit.window->close();
        else
            kit.item(command)->trigger();
        QTRY_VERIFY(!kit.window);
        QCOMPARE(backup.created, backups);
        QCOMPARE(repair.created, repairs);
        QCOMPARE(EndAfterMaintenance, endAfter);
        QCOMPARE(DialogMode, QString("Backup"));
        EndAfterMaintenance = true;
    }

    // The backup dialog reached from the menu brings a fresh main window back.
    void backupFromTheMenuBringsTheWindowBack()
    {
        Maintenance::RegisterWindows();
        // The windows beside the main window are taken away again afterwards.
        CompanionWindows windows;
        MainWindowKit kit;
        kit.open();
        kit.click("btnNewQso");
        QVERIFY(kit.item("mnu_Datensicherung")->isEnabled());
        kit.answers.queue(Vb::Yes);
        kit.item("mnu_Datensicherung")->trigger();
        QTRY_VERIFY(!kit.window);
        QWidget *backup = nullptr;
        QTRY_VERIFY((backup = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmBackup" && w->isVisible())
                    return w;
            return static_cast<QWidget *>(nullptr);
        }()));
        QTest::mouseClick(backup->findChild<QPushButton *>("btnNichtSichern"), Qt::LeftButton);
        QTRY_VERIFY(frmMain::Instance());
        kit.window = frmMain::Instance();
        QVERIFY(EndAfterMaintenance);
        QCOMPARE(kit.text("txtCallRuft")->text(), QString());
        QVERIFY(!kit.item("mnu_SaveQso")->isEnabled());
        for (const char *name : {"frmMain", "frmUtc", "frmDbUpdate", "frmBackup", "frmCompressRepair"})
            WindowFactory::Unregister(name);
    }

    // No to the quit question withdraws the request: a later plain end runs no maintenance
    // dialog and does not bring the window back.
    void refusedMaintenanceCloseDropsTheRequest_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("komprimieren") << "mnu_DatenbankKomprimieren";
        QTest::newRow("Datensicherung") << "mnu_Datensicherung";
    }
    void refusedMaintenanceCloseDropsTheRequest()
    {
        QFETCH(QString, command);
        MaintenanceDouble backup("frmBackup");
        MaintenanceDouble repair("frmCompressRepair");
        MainWindowKit kit;
        kit.open();
        kit.answers.queue(Vb::No);
        kit.item(command)->trigger();
        QVERIFY(kit.window);
        QCOMPARE(DialogMode, QString("Backup"));
        QVERIFY(EndAfterMaintenance);
        kit.answers.queue(Vb::Yes);
        kit.item("mnu_Exit")->trigger();
        QTRY_VERIFY(!kit.window);
        QCOMPARE(repair.created, 0);
        QCOMPARE(backup.created, 0);
        QVERIFY(EndAfterMaintenance);
    }

    void tipOfTheDayWaitsForItsWindow()
    {
        WindowFactory::Unregister("frmTipOfTheDay");
        SettingsFixture::Clear();
        MainWindowKit kit;
        kit.open();
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(kit.window);
        QCOMPARE(GetSetting("Parameter", "TipOfTheDay-Tag", "none"), QString("none"));
    }

    void clockTicksInTrueUtc()
    {
        MainWindowKit kit;
        kit.open();
        QCOMPARE(UtcDate, QString("14.12.2026"));
        QCOMPARE(UtcTime, QString("13:45:30"));
        auto *date = kit.get<QLabel>("pnlUtcDate");
        auto *time = kit.get<QLabel>("pnlUtcTime");
        QCOMPARE(time->text(), QString("13:45"));
        QCOMPARE(date->text(), QString("14.12.2026"));
        // Within the minute only the shared texts move; at midnight both panels change.
        date->setText("marker");
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(13, 45, 59), Qt::UTC));
        kit.window->UtcTick();
        QCOMPARE(UtcTime, QString("13:45:59"));
        QCOMPARE(date->text(), QString("marker"));
        SetClockOverride(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::UTC));
        kit.window->UtcTick();
        SetClockOverride(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1), Qt::UTC));
        kit.window->UtcTick();
        QCOMPARE(UtcDate, QString("01.01.2027"));
        QCOMPARE(time->text(), QString("00:00"));
        QCOMPARE(date->text(), QString("01.01.2027"));
        // The season setting no longer moves the clock.
        Settings().setSommerWinter("Winterzeit");
        kit.window->UtcTick();
        QCOMPARE(UtcTime, QString("00:00:01"));
    }

    void utcWindowFollowsItsCommand()
    {
        MainWindowKit kit;
        kit.open();
        // The main window stands at its place, framed.
        QTRY_COMPARE(FramePosition(kit.window), QPoint(Twips(100), Twips(100)));
        QAction *item = kit.item("mnu_ShowUtc");
        QVERIFY(!item->isChecked());
        item->trigger();
        auto *utc = kit.window->findChild<QWidget *>("frmUtc");
        QVERIFY(utc && utc->isVisible());
        QVERIFY(item->isChecked());
        QCOMPARE(kit.item("btnUtc")->toolTip(), QString("UTC schließen"));
        QCOMPARE(GetSetting("Parameter", "ShowUtc"), QString("Yes"));
        QCOMPARE(utc->findChild<QLabel *>("lblUtcZeit")->text(), QString("13:45:30"));
        QCOMPARE(utc->findChild<QLabel *>("lblUtcDatum")->text(), QString("14.12.2026"));
        QCOMPARE(utc->size(), QSize(Twips(1710), Twips(675)));
        // First shown just right of the main window, level with its top.
        // (Both windows move to their places once the window manager has framed them.)
        QWidget *main = kit.window;
        QTRY_VERIFY(qAbs(FramePosition(utc).x()
                         - (FramePosition(main).x() + FrameSize(main).width() + Twips(100))) <= 1);
        QTRY_VERIFY(qAbs(FramePosition(utc).y() - FramePosition(main).y()) <= 1);

        // Minimising closes it, restoring opens it again.
        kit.window->showMinimized();
        QTRY_VERIFY(!kit.window->findChild<QWidget *>("frmUtc"));
        kit.window->showNormal();
        QTRY_VERIFY(kit.window->findChild<QWidget *>("frmUtc"));

        // The tool-bar button closes it, and the next start shows none.
        kit.item("btnUtc")->trigger();
        QTRY_VERIFY(!kit.window->findChild<QWidget *>("frmUtc"));
        QVERIFY(!item->isChecked());
        QCOMPARE(kit.item("btnUtc")->toolTip(), QString("UTC anzeigen"));
        QCOMPARE(GetSetting("Parameter", "ShowUtc"), QString("No"));
        QVERIFY(GetSetting("Fenster\\Position", "frmUtcLeft", "").length() > 0);
    }

    void utcWindowOpensAtStartWhenSwitchedOn()
    {
        SaveSetting("Parameter", "ShowUtc", "Yes");
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.window->findChild<QWidget *>("frmUtc"));
        QVERIFY(kit.item("mnu_ShowUtc")->isChecked());
        QCOMPARE(kit.item("btnUtc")->toolTip(), QString("UTC schließen"));
        // Ending the program with the window open keeps the switch.
        kit.answers.queue(Vb::Yes);
        kit.window->close();
        QCOMPARE(GetSetting("Parameter", "ShowUtc"), QString("Yes"));
    }

    void windowFactoryCreatesTheMainWindow()
    {
        frmMain::RegisterWindows();
        MainWindowKit kit;
        QVERIFY(WindowFactory::Has("frmUtc"));
        kit.window = qobject_cast<frmMain *>(WindowFactory::Create("frmMain"));
        QVERIFY(kit.window);
        QCOMPARE(frmMain::Instance(), kit.window.data());
        WindowFactory::Unregister("frmMain");
        WindowFactory::Unregister("frmUtc");
    }

    void insertKeySwitchesToOverwriting()
    {
        MainWindowKit kit;
        kit.open();
        auto *panel = kit.get<QLabel>("pnlInsert");
        QCOMPARE(panel->text(), QString("EINFG"));
        QVERIFY(!panel->isEnabled());
        kit.enter("txtRapport");
        QLineEdit *report = kit.text("txtRapport");
        report->setText("59");
        report->setCursorPosition(0);
        QTest::keyClick(report, Qt::Key_Insert);
        QVERIFY(panel->isEnabled());
        QTest::keyClicks(report, "5");
        QCOMPARE(report->text(), QString("59"));
        QTest::keyClicks(report, "7");
        QCOMPARE(report->text(), QString("57"));
        QTest::keyClick(report, Qt::Key_Insert);
        QVERIFY(!panel->isEnabled());
        report->setCursorPosition(0);
        QTest::keyClicks(report, "4");
        QCOMPARE(report->text(), QString("457"));
        // Without an X server the lock states cannot be read: their panels stay empty.
        if (QGuiApplication::platformName() == "offscreen") {
            QCOMPARE(kit.get<QLabel>("pnlCaps")->text(), QString());
            QCOMPARE(kit.get<QLabel>("pnlNum")->text(), QString());
        }
    }

    // The lock panels show what the desktop's indicators report, and change with them.
    void lockPanelsFollowTheIndicators()
    {
        struct Indicators : LockIndicators {
            std::optional<bool> *caps;
            std::optional<bool> *num;
            std::optional<bool> state(Key key) const override
            {
                return key == Key::CapsLock ? *caps : *num;
            }
        };
        std::optional<bool> caps = true;
        std::optional<bool> num = false;
        SetLockIndicatorsFactory([&] {
            auto indicators = std::make_unique<Indicators>();
            indicators->caps = &caps;
            indicators->num = &num;
            return indicators;
        });
        MainWindowKit kit;
        kit.open();
        SetLockIndicatorsFactory(nullptr);
        auto *pnlCaps = kit.get<QLabel>("pnlCaps");
        auto *pnlNum = kit.get<QLabel>("pnlNum");
        QCOMPARE(pnlCaps->text(), QString("FEST"));
        QVERIFY(pnlCaps->isEnabled());
        QCOMPARE(pnlNum->text(), QString("NUM"));
        QVERIFY(!pnlNum->isEnabled());
        caps = false;
        num = std::nullopt;
        kit.window->UtcTick();
        QVERIFY(!pnlCaps->isEnabled());
        QCOMPARE(pnlNum->text(), QString());
    }

    void headingClicksSortTheEarlierQsos()
    {
        MainWindowKit kit;
        for (const char *date : {"02.01.2026", "31.12.2025", "15.06.2026"})
            kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"CallSelect", "DL1ABC"}, {"Datum", date}});
        kit.open();
        kit.click("btnNewQso");
        kit.type("txtCallRuft", "DL1ABC");
        ListView *list = kit.list("lvwQso");
        QCOMPARE(list->rowCount(), 3);
        const int datum = 3;
        list->headingClick(datum);
        QCOMPARE(list->cell(0, datum), QString("31.12.2025"));
        QCOMPARE(list->cell(2, datum), QString("15.06.2026"));
        list->headingClick(datum);
        QCOMPARE(list->cell(0, datum), QString("15.06.2026"));
    }
};
MURVEX_TEST(tst_frmMainLifeCycle)
#include "tst_frmMainLifeCycle.moc"
