#pragma once
#include <QString>

class QDialog;
class QWidget;

// Creates the window registered under `name` and shows it modally over `owner`; returns when
// it has closed (the window is deleted then). False when no such window is registered.
// A dialog's result (QDialog::Accepted or Rejected) goes to `result` when given.
bool ShowModalWindow(const QString &name, QWidget *owner, int *result = nullptr);

// Shows a dialog of the program modally and returns its result (QDialog::exec). Each click or
// key in the dialog is an action of its own (HoldWait::DialogScope). Message boxes do not come
// here: a box belongs to the action that shows it.
int ShowModalDialog(QDialog &dialog);
