#include "mainwindow/MainWindowResources.h"

#include <QtGlobal>

void RegisterMainWindowResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered);
}
