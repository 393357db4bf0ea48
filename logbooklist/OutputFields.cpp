#include "logbooklist/OutputFields.h"

#include "output/clsOutput.h"

namespace {
// Pos.  list text            list heading       width   report header   width  alignment
const OutputFieldInfo kFields[OutputFieldCount] = {
    {"Rufzeichen", "Rufzeichen", 1300, "Rufzeichen", 14, AlignLeft},
    {"Qsl via", "Qsl via", 900, "Qsl via", 14, AlignLeft},
    {"Datum", "Datum", 1000, "Datum", 12, AlignLeft},
    {"Zeit", "Zeit", 600, "Zeit", 7, AlignLeft},
    {"Frequenz", "Frequenz", 950, "Frequenz", 12, AlignLeft},
    {"Betriebsart", "Betriebsart", 950, "Betriebsart", 12, AlignLeft},
    {"RST", "RST", 550, "RST", 5, AlignLeft},
    {"In Qso mit", "In Qso mit", 1200, "In Qso mit", 14, AlignLeft},
    {"Qsl-Status", "Qsl-Status", 3200, "Qsl-Status", 40, AlignLeft},
    {"OP-Name", "OP-Name", 2800, "OP-Name", 30, AlignLeft},
    {"QTH", "QTH", 2800, "QTH", 30, AlignLeft},
    {"OP-Name & QTH", "OP-Name & QTH", 2800, "OP-Name & QTH", 30, AlignLeft},
    {"Bemerkung 1", "Bemerkung 1", 2800, "Bemerkung 1", 30, AlignLeft},
    {"Bemerkung 2", "Bemerkung 2", 2800, "Bemerkung 2", 30, AlignLeft},
    {"Bemerkung 1 & 2", "Bemerkung 1 & 2", 2800, "Bemerkung 1 & 2", 30, AlignLeft},
    {"Dok", "DOK", 550, "DOK", 6, AlignLeft},
    {"Locator", "Locator", 900, "Locator", 8, AlignLeft},
    {"CQ-Zone", "CQ", 550, "CQ", 4, AlignRight},
    {"ITU-Zone", "ITU", 550, "ITU", 4, AlignRight},
};
}

const OutputFieldInfo &OutputFieldAt(int position) { return kFields[position]; }
