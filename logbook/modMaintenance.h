#pragma once

class QDialog;
class QLineEdit;

// What the maintenance dialogs share.
namespace Maintenance {
// A fixed dialog without minimise and maximise buttons and without its own task-bar entry.
void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips);
// The background of an entry field in the colour of the setting Feldfarbe.
void SetFieldColors(QLineEdit *field);
// Makes frmDbUpdate, frmBackup and frmCompressRepair known to the window factory. A window
// made there deletes itself when it closes (the main window shows the last two without
// waiting and keeps no pointer to them).
void RegisterWindows();
// The end of a maintenance dialog: with EndAfterMaintenance the program ends at once;
// otherwise the flag is set again and the main window comes back (created anew).
void EndOfMaintenance();
}
