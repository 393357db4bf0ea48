#pragma once
#include "awards/AwardFilterRow.h"
#include "awards/ZonesEvaluation.h"

#include <QString>

class clsOutput;

// The worked zones report: for every zone of the kind, 1 to 40 (CQ) or 1 to 75 (ITU), a block
// with the QSOs in that zone under the filters, by date and time; a zone without QSOs gets its
// block too. A zone text counts by its number ("07" and "7" both under zone 7, in the order of
// the texts); a text that is no zone of the kind is in no block.
class ZonesReport {
public:
    static QString Statement(const ZoneKind &kind, const AwardFilters &filters);

    // Writes the report to output type `typeCode` ("1" .. "5"; `file` for the file types).
    // True when it was written to its end; False after an error (shown in a box titled with
    // the application name, the output begun is ended) or when the output failed.
    static bool Output(const QString &typeCode, const QString &file, const ZoneKind &kind,
                       const AwardFilters &filters, const QString &pathDB);

private:
    static void writeHeading(clsOutput &out);
};
