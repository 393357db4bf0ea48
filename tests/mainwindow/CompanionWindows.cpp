#include "CompanionWindows.h"

#include "mainwindow/frmMain.h"

CompanionWindows::CompanionWindows() { frmMain::RegisterWindows(); }
