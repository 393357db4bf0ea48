#pragma once

#include <array>
#include <cstddef>

// One column of a QSO line in the award reports: heading, width in characters, logbook field.
struct QsoReportColumn {
    const char *heading;
    int width;
    const char *field;
};

// The QSO line that the DOK, zones and squares reports print under each of their blocks.
inline constexpr std::array<QsoReportColumn, 8> kQsoReportColumns{{
    {"Rufzeichen", 14, "CallRuft"},
    {"Qsl via", 14, "QslVia"},
    {"Datum", 12, "Datum"},
    {"Zeit", 7, "Zeit"},
    {"Frequenz", 12, "Frequenz"},
    {"Betriebsart", 12, "Betriebsart"},
    {"RST", 5, "Rapport"},
    {"In Qso mit", 14, "CallVerkehrtMit"},
}};
