#include "platform/widgets/ErrorBox.h"

#include "platform/files/HoldWait.h"
#include "platform/widgets/MsgBox.h"

namespace {
// How many failures with an outside cause came to a box in this thread.
thread_local quint64 t_causesMet = 0;
}

void ShowErrorBox(int number, const QString &description, const QString &title)
{
    MsgBox(QString::number(number) + ", " + description, Vb::Critical, title);
}

void ShowErrorBox(const MurvexError &error, const QString &title)
{
    if (TellNow(error))
        ShowErrorBox(error.number(), error.description(), title);
}

void ShowErrorBox(const MurvexError &error, const QString &title, const QString &outcome)
{
    if (TellNow(error))
        ShowErrorBox(error.number(), error.description() + QStringLiteral("\r\n") + outcome,
                     title);
}

void ShowErrorBox(const std::exception &error, const QString &title)
{
    if (const auto *own = dynamic_cast<const MurvexError *>(&error))
        ShowErrorBox(*own, title);
    else
        ShowErrorBox(-1, QString::fromLocal8Bit(error.what()), title);
}

bool TellNow(const MurvexError &error) { return TellNow(error.cause(), error.causePlace()); }

void RecordTold(const MurvexError &error)
{
    if (error.cause() == OutsideCause::None)
        return;
    ++t_causesMet;
    HoldWait::RecordTold(error.cause(), error.causePlace());
}

bool TellNow(OutsideCause cause, const QString &place)
{
    if (cause == OutsideCause::None)
        return true;
    ++t_causesMet;
    if (HoldWait::Told(cause, place))
        return false;
    HoldWait::RecordTold(cause, place);
    return true;
}

OutsideCauseWatch::OutsideCauseWatch() : m_before(t_causesMet) {}

bool OutsideCauseWatch::met() const { return t_causesMet != m_before; }
