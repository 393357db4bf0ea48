#pragma once
#include <QString>
#include <functional>

class QWidget;

// The help viewer: pages of an HTML help set in the program folder, shown in a help window
// (QTextBrowser). The help file is the set's contents page; a topic number n opens the page
// "topic-n.html" beside it and the index command "stichwortverzeichnis.html" (the contents
// when the set has no such page). A missing help file gives a clear message and nothing more.
namespace HelpCommand {
enum Kind { Context = 1, Quit = 2, Contents = 3, Finder = 11 };
}

void RunHelp(QWidget *owner, const QString &helpFile, int command, int topic);

// The page a command opens.
QString HelpPageFor(const QString &helpFile, int command, int topic);

// Seam: tests record the calls instead of opening a window (nullptr restores the window).
struct HelpCall {
    QWidget *owner;
    QString helpFile;
    int command;
    int topic;
};
using HelpHandler = std::function<void(const HelpCall &)>;
void SetHelpHandler(HelpHandler handler);
