#pragma once
#include <QString>
#include <optional>

// The start-up sequence: loads the settings, checks the database path, refuses a second
// instance, honours the maintenance switches of the command line, signs on to the database
// engine in the secured set-up, brings an older database up to date and shows the main
// window. It either ends the program itself or returns with the main window shown; from then
// on the program lives in the event handlers of its windows.
void Main();

// The program's whole argument text: the arguments after the program path, separated by one
// blank. Seam: tests give their own text (nullopt restores the real one).
QString ArgumentText();
void SetArgumentTextOverride(std::optional<QString> text);
