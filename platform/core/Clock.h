#pragma once
#include <QDateTime>
#include <optional>

// The current time. Tests set a fixed instant through the seam.
QDateTime ClockNowLocal();
QDateTime ClockNowUtc();
// The computer's own calendar day as the program writes a day: "dd.mm.yyyy".
QString ClockTodayText();
// Seam: a fixed UTC instant (nullopt restores the system clock).
void SetClockOverride(std::optional<QDateTime> utc);
