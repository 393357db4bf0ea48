#include "frequencylist/FrequenzlisteWindows.h"

#include "frequencylist/frmFrequenzliste.h"
#include "platform/widgets/WindowFactory.h"

namespace Frequenzliste {

void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmFrequenzliste"),
                            [](QWidget *parent) { return new frmFrequenzliste(parent); });
}

}
