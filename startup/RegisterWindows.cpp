#include "startup/RegisterWindows.h"

#include "dok/DokWindows.h"
#include "frequencylist/FrequenzlisteWindows.h"
#include "logbook/modMaintenance.h"
#include "mainwindow/frmMain.h"
#include "platform/WindowFactory.h"
#include "startup/frmAccount.h"
#include "statistics/StatistikWindows.h"

void RegisterProgramWindows()
{
    WindowFactory::Register(QStringLiteral("frmAccount"),
                            [](QWidget *parent) { return new frmAccount(parent); });
    Maintenance::RegisterWindows();
    frmMain::RegisterWindows();
    Dok::RegisterWindows();
    Statistik::RegisterWindows();
    Frequenzliste::RegisterWindows();
}
