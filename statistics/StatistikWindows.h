#pragma once

class QDialog;

// What the statistics windows share.
namespace Statistik {
// A fixed dialog without minimise and maximise buttons and without its own task-bar entry,
// its client area in twips.
void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips);
// Makes the statistics windows known to the window factory, which enables their commands.
void RegisterWindows();
}
