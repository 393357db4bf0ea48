#include "platform/core/Clock.h"

namespace {
std::optional<QDateTime> g_override;
}

QDateTime ClockNowUtc()
{
    return g_override ? g_override->toUTC() : QDateTime::currentDateTimeUtc();
}

QDateTime ClockNowLocal()
{
    return g_override ? g_override->toLocalTime() : QDateTime::currentDateTime();
}

QString ClockTodayText()
{
    return ClockNowLocal().date().toString(QStringLiteral("dd.MM.yyyy"));
}

void SetClockOverride(std::optional<QDateTime> utc) { g_override = std::move(utc); }
