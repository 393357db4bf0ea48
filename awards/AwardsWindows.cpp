#include "awards/AwardsWindows.h"

#include "awards/frmGSQA.h"
#include "platform/WindowFactory.h"

namespace Awards {
void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmGSQA"),
                            [](QWidget *parent) { return new frmGSQA(parent); });
}
}
