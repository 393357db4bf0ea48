#pragma once
#include <QDateTime>
#include <optional>

// The current time. Tests set a fixed instant through the seam.
QDateTime ClockNowLocal();
QDateTime ClockNowUtc();
// Seam: a fixed UTC instant (nullopt restores the system clock).
void SetClockOverride(std::optional<QDateTime> utc);
