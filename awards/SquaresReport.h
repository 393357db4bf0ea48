#pragma once
#include "awards/AwardFilterRow.h"

#include <QString>

class clsOutput;

// The German Squares Award report: every QSO of a German station whose locator is entered,
// one block per square (the first four characters of the locator, on the award grid or not),
// under the filters of the window. QSOs that agree in all listed fields appear once.
class SquaresReport {
public:
    static constexpr const char *Title = "Diplom German Squares Award der Zeitschrift Funkamateur";

    static QString Statement(const AwardFilters &filters);

    // Writes the report to output type `typeCode` ("1" .. "5"; `file` for the file types).
    // True when it was written to its end; False after an error (shown in a box titled with
    // the application name, the output begun is ended) or when the output failed.
    static bool Output(const QString &typeCode, const QString &file, const AwardFilters &filters,
                       const QString &pathDB);

private:
    static void writeHeading(clsOutput &out);
};
