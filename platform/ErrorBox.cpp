#include "platform/ErrorBox.h"

#include "platform/Errors.h"
#include "platform/MsgBox.h"

#include <QSet>

namespace {
QSet<int> g_toldOnce;
}

void TellErrorOnlyOnce(int number) { g_toldOnce.insert(number); }
void ForgetToldErrors() { g_toldOnce.clear(); }

void ShowErrorBox(int number, const QString &description, const QString &title)
{
    if (g_toldOnce.contains(number))
        return;
    MsgBox(QString::number(number) + ", " + description, Vb::Critical, title);
}

void ShowErrorBox(const MurvexError &error, const QString &title)
{
    ShowErrorBox(error.number(), error.description(), title);
}

void ShowErrorBox(const std::exception &error, const QString &title)
{
    if (const auto *own = dynamic_cast<const MurvexError *>(&error))
        ShowErrorBox(*own, title);
    else
        ShowErrorBox(-1, QString::fromLocal8Bit(error.what()), title);
}
