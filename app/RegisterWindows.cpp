#include "app/RegisterWindows.h"

#include "awards/AwardsWindows.h"
#include "dok/DokWindows.h"
#include "frequencylist/FrequenzlisteWindows.h"
#include "logbook/modMaintenance.h"
#include "logbooklist/LogbookList.h"
#include "mainwindow/frmMain.h"
#include "options/OptionsWindows.h"
#include "output/OutputWindows.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/frmAccount.h"
#include "statistics/StatistikWindows.h"

void RegisterProgramWindows()
{
    WindowFactory::Register(QStringLiteral("frmAccount"),
                            [](QWidget *parent) { return new frmAccount(parent); });
    Maintenance::RegisterWindows();
    frmMain::RegisterWindows();
    Options::RegisterWindows();
    LogbookList::RegisterWindows();
    Output::RegisterWindows();
    Dok::RegisterWindows();
    Statistik::RegisterWindows();
    Frequenzliste::RegisterWindows();
    Awards::RegisterWindows();
}
