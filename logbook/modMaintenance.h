#pragma once

class QDialog;
class QLineEdit;

// What the maintenance dialogs share.
namespace Maintenance {
// A fixed dialog without minimise and maximise buttons and without its own task-bar entry.
void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips);
// The background of an entry field in the colour of the setting Feldfarbe.
void SetFieldColors(QLineEdit *field);
// The end of a maintenance dialog: with EndAfterMaintenance the program ends at once;
// otherwise the flag is set again and the main window comes back (created anew).
void EndOfMaintenance();
}
