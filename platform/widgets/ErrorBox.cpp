#include "platform/widgets/ErrorBox.h"

#include "platform/core/Errors.h"
#include "platform/widgets/MsgBox.h"

void ShowErrorBox(int number, const QString &description, const QString &title)
{
    MsgBox(QString::number(number) + ", " + description, Vb::Critical, title);
}

void ShowErrorBox(const MurvexError &error, const QString &title)
{
    if (error.toldBefore())
        return;
    ShowErrorBox(error.number(), error.description(), title);
}

void ShowErrorBox(const std::exception &error, const QString &title)
{
    if (const auto *own = dynamic_cast<const MurvexError *>(&error))
        ShowErrorBox(*own, title);
    else
        ShowErrorBox(-1, QString::fromLocal8Bit(error.what()), title);
}
