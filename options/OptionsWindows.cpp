#include "options/OptionsWindows.h"

#include "options/frmField.h"
#include "options/frmOption.h"
#include "options/frmOrganisationen.h"
#include "options/frmOrganisationValue.h"
#include "platform/widgets/WindowFactory.h"

namespace Options {
void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmField"),
                            [](QWidget *parent) { return new frmField(parent); });
    WindowFactory::Register(QStringLiteral("frmOption"),
                            [](QWidget *parent) { return new frmOption(parent); });
    WindowFactory::Register(QStringLiteral("frmOrganisationen"),
                            [](QWidget *parent) { return new frmOrganisationen(parent); });
    WindowFactory::Register(QStringLiteral("frmOrganisationValue"),
                            [](QWidget *parent) { return new frmOrganisationValue(parent); });
}
}
