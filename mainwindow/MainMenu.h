#pragma once
#include <QHash>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The menu bar and the tool bar of the main window, built from their tables. Every menu item
// is a QAction named after the item (mnu_NewQso, ...), every tool-bar button a QAction named
// after its key (btnUtc, ...); the window connects the ones whose command it runs.
class MainMenu {
public:
    // Builds the menu bar of `window` and fills `toolBar` with its buttons.
    MainMenu(QMainWindow *window, QToolBar *toolBar);

    // The menu item or tool-bar button with this name. An unknown name is a fault of the
    // calling code: it throws std::logic_error naming the item, in every build.
    QAction *item(const QString &name) const;
    bool hasItem(const QString &name) const { return m_items.contains(name); }
    // The menu (top level or submenu) with this name.
    QMenu *menu(const QString &name) const { return m_menus.value(name); }
    // The names of every menu item and tool-bar button.
    QList<QString> names() const { return m_items.keys(); }
    // The menu item whose command a tool-bar button, or an entry of the button's drop-down
    // menu, runs; empty for any other key.
    QString buttonCommand(const QString &key) const { return m_buttonCommands.value(key); }
    QString dropDownCommand(const QString &key) const { return m_dropDownCommands.value(key); }

private:
    void buildMenus(QMainWindow *window);
    void buildToolBar(QMainWindow *window, QToolBar *toolBar);

    QHash<QString, QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QString> m_buttonCommands;
    QHash<QString, QString> m_dropDownCommands;
};
