#pragma once
#include <QString>
#include <optional>

class QWidget;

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

// True when the path names an existing ordinary file (no folder, no hidden file). Any failure
// of the test counts as "not found" and is never reported.
bool FileExists(const QString &path);

// Opens an exported file with the program configured for its output type ("1" text, "5"
// semicolon-separated, "2" HTML), or with the program the desktop associates with the file
// when that setting is empty. Does nothing while the setting OpenAfterExport is off, and for
// any other type.
void OpenExportFile(QWidget *owner, const QString &outputType, const QString &fileName);

// Start the callbook program and the QSL-route program named in the settings.
void StartQrzDatabase();
void StartQslRoutes();
