// The menu and tool-bar commands of the main window: which window each command opens, the
// list picks, the options, logbook, help and outside-program commands, and the tool bar's
// own handlers (button click, drop-down entry, layout change).
#include "mainwindow/frmMain.h"

#include "logbook/clsLogbuch.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/modLogbuchBefehle.h"
#include "platform/desktop/Shell.h"
#include "platform/files/AppPath.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modFiles.h"
#include "startup/modGlobals.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// The menu items whose command shows one window; the command is there only while the window
// is. Windows shown modally unless the command says otherwise.
struct WindowCommand {
    const char *item;
    const char *window;
};
const WindowCommand kWindowCommands[] = {
    {"mnu_QslLabelWizard", "frmLabelWizard"},
    {"mnu_SearchQso", "frmSearchQso"},
    {"mnu_QsoSchnellerfassung", "frmFastLog"},
    {"mnu_NochZuBearbeiten", "frmLogbuch"},
    {"mnu_QslNochZuErstellen", "frmLogbuch"},
    {"mnu_DokVerwaltung", "frmDokVerwaltung"},
    {"Mnu_DokImport", "frmDokUpdate"},
    {"mnu_DokStand", "frmDokStand"},
    {"mnu_Logbuch", "frmLogbuch"},
    {"mnu_StatistikLogbuch", "frmStatistikQsoAllgemein"},
    {"mnuStatsitikQso", "frmStatistikQso"},
    {"mnuQsoProZeit", "frmStatistikZeiten"},
    {"mnuGearbeiteteZonen", "frmZonen"},
    {"mnu_GSQA", "frmGSQA"},
    {"mnu_Merkzettel", "frmMerkzettel"},
    {"mnu_Terminplaner", "frmSchedule"},
    {"mnu_Organisationen", "frmOrganisationen"},
    {"mnu_Callbook", "frmCallbook"},
    {"mnu_Frequenzliste", "frmFrequenzliste"},
    {"mnu_EarthTime", "frmEarthTime"},
    {"mnu_Option", "frmOption"},
    {"mnu_Datensicherung", "frmBackup"},
    {"mnu_DatenbankKomprimieren", "frmCompressRepair"},
    {"mnu_TipOfTheDay", "frmTipOfTheDay"},
    {"mnu_Sysinfo", "frmSysinfo"},
    {"mnu_Kontakt", "frmCopyright"},
};

QString WindowOf(const QString &item)
{
    for (const WindowCommand &command : kWindowCommands) {
        if (item == QLatin1String(command.item))
            return QString::fromLatin1(command.window);
    }
    return QString();
}

// A command is available when it needs no window or its window is there.
bool Available(const QString &item)
{
    const QString window = WindowOf(item);
    return window.isEmpty() || WindowFactory::Has(window);
}

} // namespace

void frmMain::connectMenuCommands()
{
    // The command of every menu item, by the item's name; the tool bar runs the same ones.
    auto modal = [this](const char *window) {
        return [this, window] { ShowModalWindow(window, this); };
    };
    m_commands = {
        {"mnu_QslLabelWizard", [this] { ShowWindowAndCountLabels("frmLabelWizard"); }},
        {"mnu_Exit", [this] { close(); }},
        {"mnu_NewQso", [this] { btnNewQso_Click(); }},
        {"mnu_SaveQso", [this] { btnSaveQso_Click(); }},
        {"mnu_DuplicateQso", [this] { btnDuplicateQso_Click(); }},
        {"mnu_DeleteQso", [this] { mnu_DeleteQso_Click(); }},
        {"mnu_SearchQso", [this] { btnSearchQso_Click(); }},
        {"mnu_QsoSchnellerfassung", [this] { ShowWindowAndCountLabels("frmFastLog"); }},
        {"mnu_NochZuBearbeiten", [this] { ListPick(QString::fromUtf8("QsoSpäterBearbeiten")); }},
        {"mnu_QslNochZuErstellen", [this] { ListPick("QslNochZuErstellen"); }},
        {"mnu_DokVerwaltung", modal("frmDokVerwaltung")},
        {"Mnu_DokImport", modal("frmDokUpdate")},
        {"mnu_DokStand", modal("frmDokStand")},
        {"mnu_Logbuch", [this] { ListPick("StandardAnsicht"); }},
        {"mnu_StatistikLogbuch", modal("frmStatistikQsoAllgemein")},
        {"mnuStatsitikQso", modal("frmStatistikQso")},
        {"mnuQsoProZeit", modal("frmStatistikZeiten")},
        {"mnuGearbeiteteZonen", modal("frmZonen")},
        {"mnu_GSQA", [this] { mnu_GSQA_Click(); }},
        {"mnu_ShowUtc", [this] { mnu_ShowUtc_Click(MenuItem("mnu_ShowUtc")->isChecked()); }},
        {"mnu_Merkzettel",
         [this] { mnu_Merkzettel_Click(MenuItem("mnu_Merkzettel")->isChecked()); }},
        {"mnu_Terminplaner", modal("frmSchedule")},
        {"mnu_Organisationen", modal("frmOrganisationen")},
        {"mnu_Callbook", modal("frmCallbook")},
        {"mnu_Frequenzliste", modal("frmFrequenzliste")},
        {"mnu_EarthTime", modal("frmEarthTime")},
        {"mnu_QslRoutes", [] { StartQslRoutes(); }},
        {"mnu_QrzDatabase", [] { StartQrzDatabase(); }},
        {"mnu_DatumQslAb", [] { SetQslSentDate(Settings().RunPathDB()); }},
        {"mnu_Option", [this] { mnu_Option_Click(); }},
        {"mnu_Datensicherung", [this] { mnu_Maintenance_Click("Backup"); }},
        {"mnu_DatenbankKomprimieren", [this] { mnu_Maintenance_Click("CompressRepair"); }},
        {"mnu_AddYear", [] { AppendYearToPeriods(Settings().RunPathDB()); }},
        {"mnu_Beispieldaten", [this] { mnu_Beispieldaten_Click(); }},
        {"mnu_HilfeAnzeigen", [] { ShowHelpContents(); }},
        {"mnu_HilfeIndex", [] { ShowHelpIndex(); }},
        {"mnu_TipOfTheDay", [this] { mnu_TipOfTheDay_Click(); }},
        {"mnu_Sysinfo", modal("frmSysinfo")},
        {"mnu_ShowReadme", [this] { ShowTextFile("Readme.txt"); }},
        {"mnu_Haftung", [this] { ShowTextFile("Haftung.txt"); }},
        {"mnu_WWW", [this] { mnu_WWW_Click(); }},
        {"mnu_Kontakt", [this] { mnu_Kontakt_Click(); }},
    };

    for (auto it = m_commands.cbegin(); it != m_commands.cend(); ++it) {
        QAction *item = MenuItem(it.key());
        const QString name = it.key();
        // A check item has switched its mark already when it reports the click; its command
        // wants the state before the click.
        if (item->isCheckable()) {
            connect(item, &QAction::triggered, this, [this, item, name] {
                item->setChecked(!item->isChecked());
                RunMenuCommand(name);
            });
        } else {
            connect(item, &QAction::triggered, this, [this, name] { RunMenuCommand(name); });
        }
        // Present, but disabled while the window of its command is not there. The three QSO
        // commands follow the QSO shown instead, and the schedule item is never enabled.
        if (!QStringList{"mnu_SaveQso", "mnu_DuplicateQso", "mnu_DeleteQso"}.contains(name))
            item->setEnabled(Available(name));
    }
    MenuItem("mnu_Terminplaner")->setEnabled(false);

    // Tool-bar buttons run the command of their menu item, also where the item is disabled.
    for (const QString &name : m_menu->names()) {
        const QString command = m_menu->buttonCommand(name);
        if (!command.isEmpty() || name == QLatin1String("btnQslDatabases")) {
            connect(MenuItem(name), &QAction::triggered, this,
                    [this, name] { Toolbar_ButtonClick(name); });
            MenuItem(name)->setEnabled(command.isEmpty() || Available(command));
        } else if (!m_menu->dropDownCommand(name).isEmpty()) {
            connect(MenuItem(name), &QAction::triggered, this,
                    [this, name] { Toolbar_ButtonMenuClick(name); });
        }
    }
    // The tool bar can be moved but not hidden: the window offers no menu of its bars.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // A tool bar moved by the user has its layout stored.
    FitToolBarBand();
    m_toolBarPlace = ToolBarPlace();
    auto changed = [this] { QTimer::singleShot(0, this, Handler(this, &frmMain::Toolbar_Change)); };
    connect(m_toolBar, &QToolBar::topLevelChanged, this, changed);
    connect(m_toolBar, &QToolBar::orientationChanged, this, [this, changed] {
        FitToolBarBand();
        changed();
    });
    btnSearchQso->setEnabled(Available("mnu_SearchQso"));
}

void frmMain::RunMenuCommand(const QString &name)
{
    // The windows and services a command calls report their own failures; whatever still
    // escapes a command reaches the error box.
    const auto command = m_commands.constFind(name);
    if (command == m_commands.cend() || !Available(name))
        return;
    RunHandler(*command);
}

void frmMain::Toolbar_ButtonClick(const QString &key)
{
    // "btnQslDatabases" itself runs nothing: its programs are in its drop-down menu.
    const QString command = m_menu->buttonCommand(key);
    if (!command.isEmpty())
        RunMenuCommand(command);
}

void frmMain::Toolbar_ButtonMenuClick(const QString &key)
{
    const QString command = m_menu->dropDownCommand(key);
    if (!command.isEmpty())
        RunMenuCommand(command);
}

void frmMain::FitToolBarBand()
{
    // The tool bar is as thick as the band it was drawn in, lying or standing.
    const int band = Twips(360);
    if (m_toolBar->orientation() == Qt::Horizontal) {
        m_toolBar->setMinimumWidth(0);
        m_toolBar->setMaximumWidth(QWIDGETSIZE_MAX);
        m_toolBar->setFixedHeight(band);
    } else {
        m_toolBar->setMinimumHeight(0);
        m_toolBar->setMaximumHeight(QWIDGETSIZE_MAX);
        m_toolBar->setFixedWidth(band);
    }
}

QString frmMain::ToolBarPlace() const
{
    return QString::number(toolBarArea(m_toolBar)) + "/" +
           QString::number(m_toolBar->isFloating()) + "/" +
           QString::number(m_toolBar->orientation());
}

void frmMain::Toolbar_Change()
{
    // The user has moved the tool bar: its present layout is stored (nothing reads it back;
    // the tool bar starts in its place at every start).
    const QString place = ToolBarPlace();
    if (place == m_toolBarPlace)
        return;
    m_toolBarPlace = place;
    const QByteArray state = saveState();
    // A store that cannot write the layout (a full disk) throws, and the handler's error box
    // tells the user.
    SaveSettingChecked("Toolbars", "Toolbar", QString::fromLatin1(state.toBase64()));
}

void frmMain::ShowWindowAndCountLabels(const QString &window)
{
    ShowModalWindow(window, this);
    // The window may have printed labels or logged new QSOs, whatever QslCounter says.
    ShowQslLabelCount();
}

void frmMain::ListPick(const QString &mode)
{
    if (!SaveChangesIfAny(true))
        return;
    DialogMode = mode;
    if (!ShowModalWindow("frmLogbuch", this))
        return;
    if (DialogResult)
        OpenSelectedQso();
}

void frmMain::mnu_GSQA_Click()
{
    ShowModalWindow("frmGSQA", this);
    btnSearchQso->setFocus();
}

void frmMain::mnu_Option_Click()
{
    // What another running copy stored meanwhile is no choice of this dialog: the paths are
    // compared with the settings as the dialog finds them.
    Settings().Refresh();
    const QString pathDB = Settings().PathDB();
    const QString systemDB = Settings().SystemDB();
    DialogResult = false;
    if (!ShowModalWindow("frmOption", this))
        return;
    // Entries added, changed or deleted there are in the database whatever the ending.
    RefillOwnDataBoxes();
    if (!DialogResult) {
        // Whatever the dialog changed without storing it is thrown away.
        Settings().LoadOptionen();
        Settings().LoadBackup();
    }
    auto restartNotice = [this](const QString &firstLine) {
        const QString messageText = firstLine + "\r\n" +
                                    QString::fromUtf8("Murvex muß jetzt neu gestartet werden.");
        MsgBox(messageText, Vb::Information, Settings().AppName());
        return close();
    };
    if (Settings().PathDB() != pathDB &&
        restartNotice(QString::fromUtf8("Sie haben eine andere Ziel-Datenbank ausgewählt.")))
        return;
    if (Settings().SystemDB() != systemDB &&
        restartNotice(QString::fromUtf8("Sie haben eine andere System-Datenbank ausgewählt.")))
        return;
    SetFieldColors();
}

void frmMain::mnu_DeleteQso_Click()
{
    if (MsgBox(QString::fromUtf8("Wollen Sie das aktuelle Qso wirklich löschen ???"),
               Vb::Question | Vb::YesNo, Settings().AppName()) != Vb::Yes)
        return;
    if (!CurrentQso->DeleteQso())
        return;
    ShowNewQsoAfterDelete();
}

void frmMain::ShowNewQsoAfterDelete()
{
    ClearQsoLists();
    lblDok->clear();
    // A pick in the emptied list must not reopen the QSO that is gone.
    PickedQsoNr = 0;
    CurrentQso->NewQso();
    ShowQsoInForm();
    TakeShownNewQsoAsUntouched();
    SetSaveCommandsEnabled(true);
    txtCallRuft->setFocus();
}

void frmMain::mnu_Beispieldaten_Click()
{
    const SampleDataDeletion deletion = DeleteSampleData(Settings().RunPathDB(), ProgressBar());
    if (Settings().QslCounter())
        ShowQslLabelCount();
    if (!deletion.confirmed)
        return;
    // The earlier-QSO list may still offer deleted QSOs.
    PickedQsoNr = 0;
    // The QSO on screen is gone: the window goes on with a new QSO, as after deleting it.
    if (CurrentQso->QsoNr() > 0 && deletion.deletedQsos.contains(CurrentQso->QsoNr()))
        ShowNewQsoAfterDelete();
}

void frmMain::ShowTextFile(const QString &fileName)
{
    // Failures to start are not reported: the started program reports a missing file.
    const QString path = AppPath() + fileName;
    const QString editor = Settings().PathEditor();
    if (!editor.isEmpty())
        StartProgram(editor, {path});
    else
        OpenWithAssociatedProgram(path);
}

void frmMain::mnu_WWW_Click()
{
    // There is no web page: the program's readme is what the browser shows.
    const QString page = QUrl::fromLocalFile(AppPath() + "Readme.txt").toString();
    const QString browser = Settings().PathBrowser();
    if (!browser.isEmpty())
        StartProgram(browser, {page});
    else
        OpenWithAssociatedProgram(page);
}

void frmMain::mnu_TipOfTheDay_Click()
{
    // While the tip shown at activation is still open, the command does nothing.
    if (m_tipWindow)
        return;
    ShowModalWindow("frmTipOfTheDay", this);
}

void frmMain::mnu_Kontakt_Click()
{
    // The about box shows itself, on top, once it finds the main window visible.
    WindowFactory::Create("frmCopyright", this);
}
