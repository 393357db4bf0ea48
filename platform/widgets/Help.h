#pragma once
#include <QString>
#include <functional>

class QTextBrowser;
class QWidget;

// The help viewer: pages of an HTML help set in the program folder, shown in a help window
// (QTextBrowser). The help file is the set's contents page; a topic number n opens the page
// "topic-n.html" beside it and the index command "stichwortverzeichnis.html" (the contents
// when the set has no such page). A missing help file gives a clear message and nothing more.
//
// The help window stays usable while a modal window is open: it stands in front of the active
// modal window as that window's own window (a modal window blocks every window but its own),
// and when that window goes, it moves on to the next modal window or to its owner.
namespace HelpCommand {
enum Kind { Context = 1, Quit = 2, Contents = 3, Finder = 11 };
}

// `anchor` names a section of the page to open at (nothing when the page has no such section).
void RunHelp(QWidget *owner, const QString &helpFile, int command, int topic,
             const QString &anchor = {});

// The page a command opens.
QString HelpPageFor(const QString &helpFile, int command, int topic);

// The help window while it is open, else nullptr.
QTextBrowser *HelpWindow();

// Seam: tests record the calls instead of opening a window (nullptr restores the window).
struct HelpCall {
    QWidget *owner;
    QString helpFile;
    int command;
    int topic;
    QString anchor;
};
using HelpHandler = std::function<void(const HelpCall &)>;
void SetHelpHandler(HelpHandler handler);
