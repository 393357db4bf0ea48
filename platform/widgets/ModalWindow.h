#pragma once
#include <QString>

class QWidget;

// Creates the window registered under `name` and shows it modally over `owner`; returns when
// it has closed (the window is deleted then). False when no such window is registered.
// A dialog's result (QDialog::Accepted or Rejected) goes to `result` when given.
bool ShowModalWindow(const QString &name, QWidget *owner, int *result = nullptr);
