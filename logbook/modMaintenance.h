#pragma once

#include <functional>

class FormBuilder;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

// What the maintenance dialogs share.
namespace Maintenance {
// A fixed dialog without minimise and maximise buttons and without its own task-bar entry.
void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips);
// The part frmBackup and frmCompressRepair share: the caption and entry field of the copy's
// path below the texts, and the start and cancel buttons on the right, start being the
// default button. The field selects its text on focus.
struct BackupPathControls {
    QLabel *label;
    QLineEdit *path;
    QPushButton *start;
    QPushButton *cancel;
};
BackupPathControls AddBackupPathControls(FormBuilder &form, const char *startCaption,
                                         const char *cancelCaption);
// Loading those dialogs: centred, the path field coloured and filled from the setting that
// path() reads. Each step on its own: a failing step leaves the others to run.
void LoadBackupPathDialog(QDialog *dialog, QLineEdit *pathField,
                          const std::function<QString()> &path);
// Escape without modifiers clicks the dialog's cancel button; true when it did.
bool EscapeClicks(QKeyEvent *event, QPushButton *cancel);
// Makes frmDbUpdate, frmBackup and frmCompressRepair known to the window factory. A window
// made there deletes itself when it closes (the main window shows the last two without
// waiting and keeps no pointer to them).
void RegisterWindows();
// The end of a maintenance dialog: with EndAfterMaintenance the program ends at once;
// otherwise the flag is set again and the main window comes back (created anew).
void EndOfMaintenance();
}
