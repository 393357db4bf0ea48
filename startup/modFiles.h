#pragma once
#include <QString>

class QWidget;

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
