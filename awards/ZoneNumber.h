#pragma once
#include <QString>
#include <optional>

// Zone kinds of the zones evaluation and how many zones each has.
constexpr int CqZoneCount = 40;
constexpr int ItuZoneCount = 75;

// The number a zone text stands for, read the way Val reads a text: blanks are skipped, then
// the leading number counts ("05", " 5", "5a" all give 5; "abc" and "" give 0).
double ZoneTextValue(const QString &text);

// The zone of a zone text: its value when that is a whole number from 1 to zoneCount; no zone
// otherwise (no number, 0, a fraction, a number beyond the zone kind).
std::optional<int> ZoneNumber(const QString &text, int zoneCount);
