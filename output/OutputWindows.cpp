#include "output/OutputWindows.h"

#include "output/frmLabelWizard.h"
#include "platform/widgets/WindowFactory.h"

namespace Output {
void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmLabelWizard"),
                            [](QWidget *parent) { return new frmLabelWizard(parent); });
}
}
