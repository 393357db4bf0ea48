#include "startup/clsFensterposition.h"

void clsFensterposition::SaveWindowPos(QWidget *) {}
void clsFensterposition::LoadWindowPos(QWidget *, std::optional<double>, std::optional<double>) {}
void clsFensterposition::CenterForm(QWidget *) {}
int clsFensterposition::BorderStyle(const QWidget *) { return 2; }
