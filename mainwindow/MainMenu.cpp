#include "mainwindow/MainMenu.h"

#include "platform/widgets/MenuIcons.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace {

enum class Entry { Menu, Sub, EndSub, Item, Separator };

struct MenuRow {
    Entry entry;
    const char *name;
    const char *caption;
};

// The menu tree, top to bottom. "&" marks the access key.
const MenuRow kMenuTree[] = {
    {Entry::Menu, "mnu_File", "&Datei"},
    {Entry::Item, "mnu_QslLabelWizard", "Qsl-&Label-Assistent"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_Exit", "&Beenden"},

    {Entry::Menu, "mnu_Qso", "&Qso"},
    {Entry::Item, "mnu_NewQso", "&Neues Qso"},
    {Entry::Item, "mnu_SaveQso", "Qso &speichern"},
    {Entry::Item, "mnu_DuplicateQso", "Qso d&uplizieren"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_DeleteQso", "Qso &löschen"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_SearchQso", "Qso suc&hen"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_QsoSchnellerfassung", "Qso-Schneller&fassung"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_NochZuBearbeiten", "Noch zu &bearbeitende Qso's"},
    {Entry::Item, "mnu_QslNochZuErstellen", "Noch zu &erstellende Qsl's"},

    {Entry::Menu, "Mnu_Dok", "Do&k"},
    {Entry::Item, "mnu_DokVerwaltung", "Dok-&Verwaltung"},
    {Entry::Item, "Mnu_DokImport", "Dok-&Import"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_DokStand", "Dok-&Stand"},

    {Entry::Menu, "mnu_Auswertungen", "&Auswertungen"},
    {Entry::Item, "mnu_Logbuch", "&Logbuch-Listenansicht"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_StatistikLogbuch", "L&ogbuch-Statistik"},
    {Entry::Separator, "", ""},
    {Entry::Sub, "mnuQsoStatistiken", "&Qso-Statistiken"},
    {Entry::Item, "mnuStatsitikQso", "Qso-&Diagramme"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnuQsoProZeit", "Qso pro &Stunde und Tag"},
    {Entry::EndSub, "", ""},
    {Entry::Separator, "", ""},
    {Entry::Sub, "mnuSonstigeStatistiken", "&Sonstige Statistiken"},
    {Entry::Item, "mnuGearbeiteteZonen", "Gearbeitete &Zonen"},
    {Entry::EndSub, "", ""},
    {Entry::Separator, "", ""},
    {Entry::Sub, "mnu_Diplome", "&Diplome"},
    {Entry::Item, "mnu_GSQA", "&German Squares Award"},
    {Entry::EndSub, "", ""},

    {Entry::Menu, "mnu_Sonstiges", "S&onstiges"},
    {Entry::Item, "mnu_ShowUtc", "&UTC anzeigen"},
    {Entry::Item, "mnu_Merkzettel", "&Merkzettel anzeigen"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_Terminplaner", "&Terminplaner"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_Organisationen", "Amateurfunk-&Organisationen"},
    {Entry::Item, "mnu_Callbook", "&Callbook"},
    {Entry::Item, "mnu_Frequenzliste", "&Frequenz-Liste"},
    {Entry::Item, "mnu_EarthTime", "&Weltzeit-Zonen anzeigen"},
    {Entry::Separator, "", ""},
    {Entry::Sub, "mnu_QslDatabases", "Qsl-&Datenbanken"},
    {Entry::Item, "mnu_QslRoutes", "QSL-&Routes starten"},
    {Entry::Item, "mnu_QrzDatabase", "QR&Z!-Database starten"},
    {Entry::EndSub, "", ""},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_DatumQslAb", "Datum &Qsl-Absendung setzen"},

    {Entry::Menu, "mnu_System", "S&ystem"},
    {Entry::Item, "mnu_Option", "&Vorgaben / Optionen einstellen"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_Datensicherung", "&Datensicherung"},
    {Entry::Item, "mnu_DatenbankKomprimieren", "Datenbank &komprimieren"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_AddYear", "&Jahr an Zeitraum-Liste anfügen"},
    {Entry::Item, "mnu_Beispieldaten", "&Beispieldaten löschen"},

    {Entry::Menu, "mnu_Info", "&Info"},
    {Entry::Item, "mnu_HilfeAnzeigen", "&Hilfe-Übersicht"},
    {Entry::Item, "mnu_HilfeIndex", "Hilfe-&Index"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_TipOfTheDay", "&Tip des Tages"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_Sysinfo", "&Systeminformation"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_ShowReadme", "&Readme anzeigen"},
    {Entry::Item, "mnu_Haftung", "&Nutzungs- und Haftungs-Bedingungen"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_WWW", "Murvex im &World Wide Web"},
    {Entry::Separator, "", ""},
    {Entry::Item, "mnu_Kontakt", "&Copyright / Kontakt"},
};

struct ToolRow {
    const char *key;
    const char *toolTip;
    const char *command; // the menu item whose command the button runs; empty: none
};

// The tool-bar buttons in order, with their keys, tool tips and commands.
const ToolRow kToolBar[] = {
    {"btnExit", "Murvex beenden", "mnu_Exit"},
    {"btnLabelWizard", "Qsl-Label-Assistent", "mnu_QslLabelWizard"},
    {"btnDokStand", "DOK-Stand", "mnu_DokStand"},
    {"btnFastLog", "Qso-Schnell-Erfassung", "mnu_QsoSchnellerfassung"},
    {"btnQslDatabases", "Qsl-Datenbanken", ""},
    {"btnCallbook", "Callbook", "mnu_Callbook"},
    {"btnOption", "Optionen / Vorgaben einstellen", "mnu_Option"},
    {"btnStatistikLogbuch", "Logbuch-Statistik", "mnu_StatistikLogbuch"},
    {"btnLogbuchListe", "Logbuch-Listenansicht", "mnu_Logbuch"},
    {"btnFrequenzliste", "Frequenzliste", "mnu_Frequenzliste"},
    {"btnAfuOrganisationen", "Amateurfunk-Organisationen verwalten", "mnu_Organisationen"},
    {"btnEarthTime", "Weltzeit-Zonen anzeigen", "mnu_EarthTime"},
    {"btnUtc", "UTC anzeigen", "mnu_ShowUtc"},
    {"btnMerkzettel", "Merkzettel anzeigen", "mnu_Merkzettel"},
    {"btnSchedule", "Terminplaner anzeigen", "mnu_Terminplaner"},
    {"btnTipOfTheDay", "Tip des Tages", "mnu_TipOfTheDay"},
    {"btnHilfeAnzeigen", "Hilfe anzeigen", "mnu_HilfeIndex"},
};

// The drop-down menu of "btnQslDatabases".
const ToolRow kDropDown[] = {
    {"btnQslRoutes", "Qsl-Routes starten", "mnu_QslRoutes"},
    {"btnQrzDatabase", "QRZ!-Database starten", "mnu_QrzDatabase"},
};

} // namespace

MainMenu::MainMenu(QMainWindow *window, QToolBar *toolBar)
{
    buildMenus(window);
    buildToolBar(window, toolBar);
}

void MainMenu::buildMenus(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    QMenu *top = nullptr;
    QMenu *current = nullptr;
    for (const MenuRow &row : kMenuTree) {
        switch (row.entry) {
        case Entry::Menu:
            top = bar->addMenu(QString::fromUtf8(row.caption));
            top->setObjectName(row.name);
            top->menuAction()->setObjectName(row.name);
            m_menus.insert(row.name, top);
            current = top;
            break;
        case Entry::Sub:
            current = top->addMenu(QString::fromUtf8(row.caption));
            current->setObjectName(row.name);
            current->menuAction()->setObjectName(row.name);
            m_menus.insert(row.name, current);
            break;
        case Entry::EndSub:
            current = top;
            break;
        case Entry::Separator:
            current->addSeparator();
            break;
        case Entry::Item: {
            auto *action = new QAction(QString::fromUtf8(row.caption), window);
            action->setObjectName(row.name);
            current->addAction(action);
            m_items.insert(row.name, action);
            break;
        }
        }
    }
    // Toggles that carry a check mark while their window is open.
    item("mnu_ShowUtc")->setCheckable(true);
    item("mnu_Merkzettel")->setCheckable(true);
    item("mnu_Terminplaner")->setEnabled(false);
}

void MainMenu::buildToolBar(QMainWindow *window, QToolBar *toolBar)
{
    for (const ToolRow &row : kToolBar) {
        auto *action = new QAction(ToolBarIcon(row.key), QString(), window);
        action->setObjectName(row.key);
        action->setToolTip(QString::fromUtf8(row.toolTip));
        toolBar->addAction(action);
        if (QWidget *button = toolBar->widgetForAction(action))
            button->setObjectName(row.key);
        m_items.insert(row.key, action);
        if (*row.command) {
            m_buttonCommands.insert(row.key, row.command);
            // The menu item shows the button's picture too.
            item(row.command)->setIcon(action->icon());
        }
    }
    // The QSL databases button opens a drop-down menu of its two programs.
    auto *dropDown = new QMenu(window);
    dropDown->setObjectName("btnQslDatabasesMenu");
    for (const ToolRow &row : kDropDown) {
        QAction *entry = dropDown->addAction(ToolBarIcon(row.key), QString::fromUtf8(row.toolTip));
        entry->setObjectName(row.key);
        m_items.insert(row.key, entry);
        m_dropDownCommands.insert(row.key, row.command);
        item(row.command)->setIcon(entry->icon());
    }
    QAction *databases = item("btnQslDatabases");
    databases->setMenu(dropDown);
    if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(databases)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

QAction *MainMenu::item(const QString &name) const
{
    QAction *found = m_items.value(name);
    if (!found)
        throw std::logic_error("MainMenu: no menu item or tool-bar button named \""
                               + name.toStdString() + "\"");
    return found;
}
