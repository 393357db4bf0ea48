#include "logbooklist/LogbookList.h"

#include "logbooklist/frmLogbuch.h"
#include "platform/widgets/WindowFactory.h"

namespace LogbookList {
void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmLogbuch"),
                            [](QWidget *parent) { return new frmLogbuch(parent); });
}
}
