#include "options/OptionsWindows.h"

#include "options/frmField.h"
#include "platform/WindowFactory.h"

namespace Options {
void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmField"),
                            [](QWidget *parent) { return new frmField(parent); });
}
}
