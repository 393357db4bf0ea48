#include "../mainwindow/MainWindowKit.h"
#include "TestRunner.h"
#include "WindowDoubles.h"

#include "mainwindow/MainMenu.h"
#include "platform/core/Errors.h"
#include "platform/desktop/Shell.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Help.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>

namespace {
// The menu bar as text: one line per entry, "-" for a separator, submenus indented.
QStringList MenuLines(const QMenu *menu, const QString &indent)
{
    QStringList lines;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            lines << indent + "-";
        } else if (action->menu()) {
            lines << indent + action->objectName() + " " + action->text();
            lines << MenuLines(action->menu(), indent + "  ");
        } else {
            lines << indent + action->objectName() + " " + action->text();
        }
    }
    return lines;
}

// Records the shell and help calls of a test.
struct OutsideCalls {
    QList<ShellCall> shell;
    QList<HelpCall> help;
    OutsideCalls()
    {
        SetShellHandler([this](const ShellCall &call) {
            shell << call;
            return true;
        });
        SetHelpHandler([this](const HelpCall &call) { help << call; });
    }
};
} // namespace

// The menu bar and the tool bar of the main window: the tree, the buttons, which window each
// command opens (the windows of other parts through stand-ins), the commands of their own,
// the logbook commands on the window, and the stored tool-bar layout.
class tst_MainMenu : public QObject {
    Q_OBJECT
private slots:
    void init() { SaveSetting("Parameter", "TipOfTheDay", "No"); }

    // An error escaping a command or a button's handler reaches the error box (title: the
    // application name); nothing is swallowed and nothing reaches the event loop.
    void escapingErrorsReachTheErrorBox_data()
    {
        QTest::addColumn<bool>("viaButton");
        QTest::newRow("menu command") << false;
        QTest::newRow("button") << true;
    }
    void escapingErrorsReachTheErrorBox()
    {
        QFETCH(bool, viaButton);
        WindowFactory::Register("frmSearchQso", [](QWidget *) -> QWidget * {
            throw MurvexError(7, QString::fromUtf8("Nicht genügend Speicher"));
        });
        MainWindowKit kit;
        kit.open();
        kit.answers.queue(Vb::OK);
        if (viaButton)
            kit.click("btnSearchQso");
        else
            kit.item("mnu_SearchQso")->trigger();
        WindowFactory::Unregister("frmSearchQso");
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes()[0].text, QString::fromUtf8("7, Nicht genügend Speicher"));
        QCOMPARE(kit.answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(kit.answers.boxes()[0].icon(), int(Vb::Critical));
    }

    // A misspelt item name is a fault of the code; it must not become a null pointer that a
    // caller dereferences later.
    void unknownItemFailsLoudly()
    {
        QMainWindow window;
        auto *toolBar = new QToolBar(&window);
        MainMenu menu(&window, toolBar);
        QVERIFY(menu.item("mnu_NewQso"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, menu.item("mnu_NoSuchItem"));
        QVERIFY(!menu.hasItem("mnu_NoSuchItem"));
    }

    void menuTree()
    {
        MainWindowKit kit;
        kit.open();
        QStringList lines;
        for (QAction *top : kit.window->menuBar()->actions()) {
            lines << top->objectName() + " " + top->text();
            lines << MenuLines(top->menu(), "  ");
        }
        const QStringList expected = QString::fromUtf8(R"(mnu_File &Datei
  mnu_QslLabelWizard Qsl-&Label-Assistent
  -
  mnu_Exit &Beenden
mnu_Qso &Qso
  mnu_NewQso &Neues Qso
  mnu_SaveQso Qso &speichern
  mnu_DuplicateQso Qso d&uplizieren
  -
  mnu_DeleteQso Qso &löschen
  -
  mnu_SearchQso Qso suc&hen
  -
  mnu_QsoSchnellerfassung Qso-Schneller&fassung
  -
  mnu_NochZuBearbeiten Noch zu &bearbeitende Qso's
  mnu_QslNochZuErstellen Noch zu &erstellende Qsl's
Mnu_Dok Do&k
  mnu_DokVerwaltung Dok-&Verwaltung
  Mnu_DokImport Dok-&Import
  -
  mnu_DokStand Dok-&Stand
mnu_Auswertungen &Auswertungen
  mnu_Logbuch &Logbuch-Listenansicht
  -
  mnu_StatistikLogbuch L&ogbuch-Statistik
  -
  mnuQsoStatistiken &Qso-Statistiken
    mnuStatsitikQso Qso-&Diagramme
    -
    mnuQsoProZeit Qso pro &Stunde und Tag
  -
  mnuSonstigeStatistiken &Sonstige Statistiken
    mnuGearbeiteteZonen Gearbeitete &Zonen
  -
  mnu_Diplome &Diplome
    mnu_GSQA &German Squares Award
mnu_Sonstiges S&onstiges
  mnu_ShowUtc &UTC anzeigen
  mnu_Merkzettel &Merkzettel anzeigen
  -
  mnu_Terminplaner &Terminplaner
  -
  mnu_Organisationen Amateurfunk-&Organisationen
  mnu_Callbook &Callbook
  mnu_Frequenzliste &Frequenz-Liste
  mnu_EarthTime &Weltzeit-Zonen anzeigen
  -
  mnu_QslDatabases Qsl-&Datenbanken
    mnu_QslRoutes QSL-&Routes starten
    mnu_QrzDatabase QR&Z!-Database starten
  -
  mnu_DatumQslAb Datum &Qsl-Absendung setzen
mnu_System S&ystem
  mnu_Option &Vorgaben / Optionen einstellen
  -
  mnu_Datensicherung &Datensicherung
  mnu_DatenbankKomprimieren Datenbank &komprimieren
  -
  mnu_AddYear &Jahr an Zeitraum-Liste anfügen
  mnu_Beispieldaten &Beispieldaten löschen
mnu_Info &Info
  mnu_HilfeAnzeigen &Hilfe-Übersicht
  mnu_HilfeIndex Hilfe-&Index
  -
  mnu_TipOfTheDay &Tip des Tages
  -
  mnu_Sysinfo &Systeminformation
  -
  mnu_ShowReadme &Readme anzeigen
  mnu_Haftung &Nutzungs- und Haftungs-Bedingungen
  -
  mnu_WWW Murvex im &World Wide Web
  -
  mnu_Kontakt &Copyright / Kontakt)").split('\n');
        QCOMPARE(lines, expected);
        QVERIFY(kit.item("mnu_ShowUtc")->isCheckable());
        QVERIFY(kit.item("mnu_Merkzettel")->isCheckable());
    }

    void toolBarButtons()
    {
        MainWindowKit kit;
        kit.open();
        auto *toolBar = kit.get<QToolBar>("Toolbar");
        QStringList buttons;
        for (QAction *action : toolBar->actions()) {
            buttons << action->objectName() + " " + action->toolTip();
            QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        }
        QCOMPARE(buttons, QString::fromUtf8("btnExit Murvex beenden|"
                                            "btnLabelWizard Qsl-Label-Assistent|"
                                            "btnDokStand DOK-Stand|"
                                            "btnFastLog Qso-Schnell-Erfassung|"
                                            "btnQslDatabases Qsl-Datenbanken|"
                                            "btnCallbook Callbook|"
                                            "btnOption Optionen / Vorgaben einstellen|"
                                            "btnStatistikLogbuch Logbuch-Statistik|"
                                            "btnLogbuchListe Logbuch-Listenansicht|"
                                            "btnFrequenzliste Frequenzliste|"
                                            "btnAfuOrganisationen Amateurfunk-Organisationen verwalten|"
                                            "btnEarthTime Weltzeit-Zonen anzeigen|"
                                            "btnUtc UTC anzeigen|"
                                            "btnMerkzettel Merkzettel anzeigen|"
                                            "btnSchedule Terminplaner anzeigen|"
                                            "btnTipOfTheDay Tip des Tages|"
                                            "btnHilfeAnzeigen Hilfe anzeigen")
                              .split('|'));
        // The drop-down button and its two entries.
        auto *databases = kit.get<QToolButton>("btnQslDatabases");
        QCOMPARE(databases->popupMode(), QToolButton::MenuButtonPopup);
        QStringList entries;
        for (QAction *entry : kit.item("btnQslDatabases")->menu()->actions())
            entries << entry->objectName() + " " + entry->text();
        QCOMPARE(entries, QStringList({"btnQslRoutes Qsl-Routes starten",
                                       "btnQrzDatabase QRZ!-Database starten"}));
        // Docked along the top edge, and movable.
        QCOMPARE(kit.window->toolBarArea(toolBar), Qt::TopToolBarArea);
        QVERIFY(toolBar->isMovable());
        QCOMPARE(toolBar->height(), Twips(360));
        QCOMPARE(kit.item("mnu_DokStand")->icon().cacheKey(),
                 kit.item("btnDokStand")->icon().cacheKey());
    }

    void commandsWaitForTheirWindows()
    {
        // No window of another part is there: its commands are present but disabled.
        MainWindowKit kit;
        kit.open();
        const QStringList waiting = {
            "mnu_QslLabelWizard", "mnu_SearchQso", "mnu_QsoSchnellerfassung",
            "mnu_NochZuBearbeiten", "mnu_QslNochZuErstellen", "mnu_DokVerwaltung",
            "Mnu_DokImport", "mnu_DokStand", "mnu_Logbuch", "mnu_StatistikLogbuch",
            "mnuStatsitikQso", "mnuQsoProZeit", "mnuGearbeiteteZonen", "mnu_GSQA",
            "mnu_Merkzettel", "mnu_Terminplaner", "mnu_Organisationen", "mnu_Callbook",
            "mnu_Frequenzliste", "mnu_EarthTime", "mnu_Option", "mnu_Datensicherung",
            "mnu_DatenbankKomprimieren", "mnu_TipOfTheDay", "mnu_Sysinfo", "mnu_Kontakt",
            "btnLabelWizard", "btnDokStand", "btnFastLog", "btnCallbook", "btnOption",
            "btnStatistikLogbuch", "btnLogbuchListe", "btnFrequenzliste",
            "btnAfuOrganisationen", "btnEarthTime", "btnMerkzettel", "btnSchedule",
            "btnTipOfTheDay"};
        for (const QString &name : waiting)
            QVERIFY2(!kit.item(name)->isEnabled(), qPrintable(name));
        const QStringList ready = {
            "mnu_Exit", "mnu_NewQso", "mnu_ShowUtc", "mnu_QslRoutes", "mnu_QrzDatabase",
            "mnu_DatumQslAb", "mnu_AddYear", "mnu_Beispieldaten", "mnu_HilfeAnzeigen",
            "mnu_HilfeIndex", "mnu_ShowReadme", "mnu_Haftung", "mnu_WWW", "btnExit",
            "btnQslDatabases", "btnUtc", "btnHilfeAnzeigen", "btnQslRoutes", "btnQrzDatabase"};
        for (const QString &name : ready)
            QVERIFY2(kit.item(name)->isEnabled(), qPrintable(name));
        QVERIFY(!kit.get<QToolButton>("btnSearchQso")->isEnabled());
    }

    void everyWindowCommandOpensItsWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        auto row = [](const char *command, const char *window) {
            QTest::newRow(command) << QString(command) << QString(window);
        };
        row("mnu_QslLabelWizard", "frmLabelWizard");
        row("mnu_QsoSchnellerfassung", "frmFastLog");
        row("mnu_DokVerwaltung", "frmDokVerwaltung");
        row("Mnu_DokImport", "frmDokUpdate");
        row("mnu_DokStand", "frmDokStand");
        row("mnu_StatistikLogbuch", "frmStatistikQsoAllgemein");
        row("mnuStatsitikQso", "frmStatistikQso");
        row("mnuQsoProZeit", "frmStatistikZeiten");
        row("mnuGearbeiteteZonen", "frmZonen");
        row("mnu_GSQA", "frmGSQA");
        row("mnu_Organisationen", "frmOrganisationen");
        row("mnu_Callbook", "frmCallbook");
        row("mnu_Frequenzliste", "frmFrequenzliste");
        row("mnu_EarthTime", "frmEarthTime");
        row("mnu_Option", "frmOption");
        row("mnu_TipOfTheDay", "frmTipOfTheDay");
        row("mnu_Sysinfo", "frmSysinfo");
        row("mnu_Logbuch", "frmLogbuch");
        row("mnu_SearchQso", "frmSearchQso");
        row("btnLabelWizard", "frmLabelWizard");
        row("btnDokStand", "frmDokStand");
        row("btnFastLog", "frmFastLog");
        row("btnCallbook", "frmCallbook");
        row("btnOption", "frmOption");
        row("btnStatistikLogbuch", "frmStatistikQsoAllgemein");
        row("btnLogbuchListe", "frmLogbuch");
        row("btnFrequenzliste", "frmFrequenzliste");
        row("btnAfuOrganisationen", "frmOrganisationen");
        row("btnEarthTime", "frmEarthTime");
        row("btnTipOfTheDay", "frmTipOfTheDay");
        // The schedule's menu item stays disabled; its button opens it all the same.
        row("btnSchedule", "frmSchedule");
    }
    void everyWindowCommandOpensItsWindow()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        Settings().SaveOptionen();
        kit.open();
        QVERIFY(kit.item(command)->isEnabled());
        kit.item(command)->trigger();
        QCOMPARE(windows.shownNames(), QStringList{window});
        QVERIFY(windows.shown[0].modal);
        QVERIFY(kit.window);
        QVERIFY(!kit.item("mnu_Terminplaner")->isEnabled());
    }

    void exitFromMenuAndToolBar_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("menu") << "mnu_Exit";
        QTest::newRow("tool bar") << "btnExit";
    }
    void exitFromMenuAndToolBar()
    {
        QFETCH(QString, command);
        MainWindowKit kit;
        kit.open();
        kit.answers.queue(Vb::No);
        kit.item(command)->trigger();
        QCOMPARE(kit.takeTexts(), QStringList{"Wollen Sie Murvex wirklich beenden ???"});
        QVERIFY(kit.window);
        kit.answers.queue(Vb::Yes);
        kit.item(command)->trigger();
        QTRY_VERIFY(!kit.window);
    }

    void commandsOfTheirOwn()
    {
        MainWindowKit kit;
        kit.open();
        OutsideCalls calls;
        const QString folder = Settings().AppPath();

        // Help: the button opens the index, as "Hilfe-&Index" does, not the contents.
        kit.item("btnHilfeAnzeigen")->trigger();
        kit.item("mnu_HilfeIndex")->trigger();
        kit.item("mnu_HilfeAnzeigen")->trigger();
        QCOMPARE(calls.help.size(), 3);
        QCOMPARE(calls.help[0].command, int(HelpCommand::Finder));
        QCOMPARE(calls.help[1].command, int(HelpCommand::Finder));
        QCOMPARE(calls.help[2].command, int(HelpCommand::Contents));

        // Readme and Haftung: the configured editor, else the associated program.
        Settings().setPathEditor("/usr/bin/editor");
        kit.item("mnu_ShowReadme")->trigger();
        Settings().setPathEditor("");
        kit.item("mnu_Haftung")->trigger();
        // No web page: the readme in the browser (the configured one, else the desktop's).
        kit.item("mnu_WWW")->trigger();
        Settings().setPathBrowser("/usr/bin/browser");
        kit.item("mnu_WWW")->trigger();
        QCOMPARE(calls.shell.size(), 4);
        QCOMPARE(calls.shell[0].kind, ShellCall::Start);
        QCOMPARE(calls.shell[0].program, QString("/usr/bin/editor"));
        QCOMPARE(calls.shell[0].arguments, QStringList{folder + "Readme.txt"});
        QCOMPARE(calls.shell[1].kind, ShellCall::Open);
        QCOMPARE(calls.shell[1].program, folder + "Haftung.txt");
        const QString readmeUrl = QUrl::fromLocalFile(folder + "Readme.txt").toString();
        QCOMPARE(calls.shell[2].kind, ShellCall::Open);
        QCOMPARE(calls.shell[2].program, readmeUrl);
        QCOMPARE(calls.shell[3].kind, ShellCall::Start);
        QCOMPARE(calls.shell[3].program, QString("/usr/bin/browser"));
        QCOMPARE(calls.shell[3].arguments, QStringList{readmeUrl});
        QVERIFY(kit.answers.boxes().isEmpty());
    }

    void qslDatabasesRunOnlyFromTheDropDown()
    {
        MainWindowKit kit;
        kit.open();
        OutsideCalls calls;
        const QString routes = kit.db.folder() + "routes.exe";
        QFile(routes).open(QIODevice::WriteOnly);
        Settings().setPathQslRoutes(routes);
        Settings().setPathQrzDatabase(kit.db.folder() + "fehlt.exe");

        kit.item("btnQslDatabases")->trigger();
        QVERIFY(calls.shell.isEmpty());
        kit.item("btnQslRoutes")->trigger();
        QCOMPARE(calls.shell.size(), 1);
        QCOMPARE(calls.shell[0].program, routes);
        kit.answers.queue(Vb::OK);
        kit.item("btnQrzDatabase")->trigger();
        QCOMPARE(kit.takeTexts(), QStringList{"CD QRZ! Ham Radio nicht eingelegt !!!"});
        kit.item("mnu_QslRoutes")->trigger();
        QCOMPARE(calls.shell.size(), 2);
    }

    void labelCountAfterWizardAndQuickEntry_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("label wizard") << "mnu_QslLabelWizard";
        QTest::newRow("quick entry") << "btnFastLog";
    }
    void labelCountAfterWizardAndQuickEntry()
    {
        QFETCH(QString, command);
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        kit.open();
        Settings().setQslCounter(false);
        auto *info = kit.get<QLabel>("pnlInfo");
        QCOMPARE(info->text(), QString("Es sind 0 Qsl-Aufkleber zu drucken."));
        const QString window = command == "btnFastLog" ? "frmFastLog" : "frmLabelWizard";
        windows.script[window] = [&kit] {
            kit.db.insertQso({{"QslAb", "N"}});
            kit.db.insertQso({{"QslAb", "N"}});
        };
        kit.item(command)->trigger();
        QCOMPARE(info->text(), QString("Es sind 2 Qsl-Aufkleber zu drucken."));
        // Any other window leaves the count alone.
        windows.script["frmCallbook"] = [&kit] { kit.db.insertQso({{"QslAb", "N"}}); };
        kit.item("mnu_Callbook")->trigger();
        QCOMPARE(info->text(), QString("Es sind 2 Qsl-Aufkleber zu drucken."));
    }

    void listPicksOpenThePickedQso_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("mode");
        QTest::newRow("logbook list") << "mnu_Logbuch" << "StandardAnsicht";
        QTest::newRow("still to edit") << "mnu_NochZuBearbeiten" << QString::fromUtf8("QsoSpäterBearbeiten");
        QTest::newRow("cards to make") << "mnu_QslNochZuErstellen" << "QslNochZuErstellen";
    }
    void listPicksOpenThePickedQso()
    {
        QFETCH(QString, command);
        QFETCH(QString, mode);
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        const qint64 nr = kit.db.insertQso({{"CallRuft", "DK5XY"}, {"CallSelect", "DK5XY"}});
        kit.open();
        // Right after the start no QSO is loaded: no save prompt.
        windows.script["frmLogbuch"] = [nr] {
            DialogResult = true;
            SelectedQsoNr = qint32(nr);
        };
        kit.item(command)->trigger();
        QCOMPARE(windows.shown.size(), 1);
        QCOMPARE(windows.shown[0].dialogMode, mode);
        QVERIFY(kit.answers.boxes().isEmpty());
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DK5XY"));
        QVERIFY(kit.item("mnu_SaveQso")->isEnabled());
        QVERIFY(kit.item("mnu_DuplicateQso")->isEnabled());
        QVERIFY(!kit.item("mnu_DeleteQso")->isEnabled());

        // Closed without a pick: the QSO stays as it is, changes included.
        kit.type("txtRapport", "57");
        windows.script["frmLogbuch"] = [] { DialogResult = false; };
        kit.answers.queue(Vb::No);
        kit.item(command)->trigger();
        QCOMPARE(kit.takeTexts(), QStringList{QString::fromUtf8("Änderungen am aktuellen Qso speichern ???")});
        QCOMPARE(windows.shown.size(), 2);
        QCOMPARE(kit.text("txtRapport")->text(), QString("57"));
    }

    void listPickWithAnIncompleteQsoOpensNothing()
    {
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        kit.open();
        kit.click("btnNewQso");
        kit.type("txtCallRuft", "DL1ABC");
        kit.answers.queue(Vb::Yes);
        kit.answers.queue(Vb::OK);
        kit.item("btnLogbuchListe")->trigger();
        QCOMPARE(kit.takeTexts(),
                 (QStringList{QString::fromUtf8("Änderungen am aktuellen Qso speichern ???"),
                              QString::fromUtf8("Sie müssen das Call der Gegenstation angeben !!!")}));
        QVERIFY(windows.shown.isEmpty());
    }

    void gsqaHandsTheFocusToTheSearchButton()
    {
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        kit.open();
        kit.enter("txtCallRuft");
        kit.item("mnu_GSQA")->trigger();
        QCOMPARE(kit.window->focusWidget(), kit.get<QWidget>("btnSearchQso"));
    }

    void aboutBoxIsLoadedNotShown()
    {
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        kit.open();
        kit.item("mnu_Kontakt")->trigger();
        QCOMPARE(windows.created.value("frmCopyright"), 1);
        QVERIFY(windows.shown.isEmpty());
    }

    void optionsCancelledAfterPickingAnotherDatabase()
    {
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        Settings().SaveOptionen();
        kit.open();
        const QString stored = Settings().PathDB();
        windows.script["frmOption"] = [] {
            Settings().setPathDB("/anderswo/Murvex.mdb");
            Settings().setFeldfarbe(0x0000FF);
            DialogResult = false;
        };
        kit.item("mnu_Option")->trigger();
        QCOMPARE(Settings().PathDB(), stored);
        QVERIFY(kit.answers.boxes().isEmpty());
        QVERIFY(kit.window);
    }

    void optionsWithAnotherDatabaseAskForARestart()
    {
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        kit.open();
        windows.script["frmOption"] = [] {
            Settings().setPathDB("/anderswo/Murvex.mdb");
            Settings().setSystemDB("/anderswo/System.mdw");
            Settings().SaveOptionen();
            DialogResult = true;
        };
        // Refusing the end: the command goes on with the workgroup file's notice.
        kit.answers.queue(Vb::OK);
        kit.answers.queue(Vb::No);
        kit.answers.queue(Vb::OK);
        kit.answers.queue(Vb::No);
        kit.item("btnOption")->trigger();
        QCOMPARE(kit.takeTexts(),
                 (QStringList{QString::fromUtf8("Sie haben eine andere Ziel-Datenbank ausgewählt.\r\n"
                                                "Murvex muß jetzt neu gestartet werden."),
                              "Wollen Sie Murvex wirklich beenden ???",
                              QString::fromUtf8("Sie haben eine andere System-Datenbank ausgewählt.\r\n"
                                                "Murvex muß jetzt neu gestartet werden."),
                              "Wollen Sie Murvex wirklich beenden ???"}));
        QVERIFY(kit.window);
    }

    void optionsEndingAtTheFirstNoticeShowsOnlyThatOne()
    {
        WindowDoubles windows(MenuWindows());
        MainWindowKit kit;
        kit.open();
        windows.script["frmOption"] = [] {
            Settings().setPathDB("/anderswo/Murvex.mdb");
            Settings().setSystemDB("/anderswo/System.mdw");
            DialogResult = true;
        };
        kit.answers.queue(Vb::OK);
        kit.answers.queue(Vb::Yes);
        kit.item("mnu_Option")->trigger();
        QCOMPARE(kit.answers.boxes().size(), 2);
        QTRY_VERIFY(!kit.window);
    }

    void notesToggleFollowsItsWindow()
    {
        WindowDoubles windows(MenuWindows());
        windows.staysOpen << "frmMerkzettel";
        windows.onClose = [](const QString &) {
            if (frmMain::Instance())
                frmMain::Instance()->MerkzettelClosed();
        };
        MainWindowKit kit;
        kit.open();
        QAction *item = kit.item("mnu_Merkzettel");
        QAction *button = kit.item("btnMerkzettel");
        QVERIFY(item->isEnabled());

        item->trigger();
        QCOMPARE(windows.shownNames(), QStringList{"frmMerkzettel"});
        QVERIFY(!windows.shown[0].modal);
        QVERIFY(item->isChecked());
        QCOMPARE(button->toolTip(), QString::fromUtf8("Merkzettel schließen"));
        QCOMPARE(GetSetting("Parameter", "Merkzettel"), QString("Yes"));

        button->trigger();
        QVERIFY(!item->isChecked());
        QCOMPARE(button->toolTip(), QString("Merkzettel anzeigen"));
        QCOMPARE(GetSetting("Parameter", "Merkzettel"), QString("No"));

        // Closed by itself, the window resets the mark; the button opens it again.
        button->trigger();
        QVERIFY(item->isChecked());
        QPointer<QWidget> notes = kit.window->findChild<QWidget *>("frmMerkzettel");
        QVERIFY(notes);
        notes->close();
        QVERIFY(!item->isChecked());
        QTRY_VERIFY(!notes);
        button->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(windows.created.value("frmMerkzettel"), 2);
    }

    void toolBarLayoutIsStoredWhenItChanges()
    {
        MainWindowKit kit;
        kit.open();
        auto *toolBar = kit.get<QToolBar>("Toolbar");
        // Nothing is stored while the tool bar stays where it is.
        emit toolBar->topLevelChanged(false);
        QTest::qWait(10);
        QCOMPARE(GetSetting("Toolbars", "Toolbar", "none"), QString("none"));

        // The user drags it to the bottom edge.
        kit.window->addToolBar(Qt::BottomToolBarArea, toolBar);
        emit toolBar->topLevelChanged(false);
        QTRY_VERIFY(GetSetting("Toolbars", "Toolbar", "none") != "none");
        const QByteArray state =
            QByteArray::fromBase64(GetSetting("Toolbars", "Toolbar").toLatin1());

        // The stored layout is the tool bar's: a window given it has the bar at the bottom.
        QMainWindow other;
        auto *copy = new QToolBar(&other);
        copy->setObjectName("Toolbar");
        other.addToolBar(Qt::TopToolBarArea, copy);
        QVERIFY(other.restoreState(state));
        QCOMPARE(other.toolBarArea(copy), Qt::BottomToolBarArea);

        // The next start begins with the drawn layout again.
        delete kit.window.data();
        kit.open();
        QCOMPARE(kit.window->toolBarArea(kit.get<QToolBar>("Toolbar")), Qt::TopToolBarArea);
    }
};
MURVEX_TEST(tst_MainMenu)
#include "tst_MainMenu.moc"
