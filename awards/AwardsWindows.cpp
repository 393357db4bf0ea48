#include "awards/AwardsWindows.h"

#include "awards/frmGSQA.h"
#include "awards/frmZonen.h"
#include "platform/widgets/WindowFactory.h"

namespace Awards {
void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmGSQA"),
                            [](QWidget *parent) { return new frmGSQA(parent); });
    WindowFactory::Register(QStringLiteral("frmZonen"),
                            [](QWidget *parent) { return new frmZonen(parent); });
}
}
