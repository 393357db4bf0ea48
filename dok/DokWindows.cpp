#include "dok/DokWindows.h"

#include "dok/frmDokStand.h"
#include "dok/frmDokUpdate.h"
#include "dok/frmDokVerwaltung.h"
#include "platform/widgets/WindowFactory.h"

namespace Dok {
void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmDokVerwaltung"),
                            [](QWidget *parent) { return new frmDokVerwaltung(parent); });
    WindowFactory::Register(QStringLiteral("frmDokUpdate"),
                            [](QWidget *parent) { return new frmDokUpdate(parent); });
    WindowFactory::Register(QStringLiteral("frmDokStand"),
                            [](QWidget *parent) { return new frmDokStand(parent); });
}
}
