#pragma once
#include <QString>

class QWidget;

// Creates the window registered under `name` and shows it modally over `owner`; returns when
// it has closed (the window is deleted then). False when no such window is registered.
bool ShowModalWindow(const QString &name, QWidget *owner);
