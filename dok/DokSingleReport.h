#pragma once
#include "dok/DokSingleOverview.h"

#include <QString>
#include <functional>

class clsOutput;

// The single-district report: every catalogue DOK of the district letter (outside the
// special district), each followed by the QSOs of German stations that confirm it (received
// QSL "B" or "D") under the window's filters. DOKs and QSOs meet by letter and number
// (DokNumber), so every spelling of a DOK is listed under it, in date and time order.
class DokSingleReport {
public:
    // Told the number of DOK rows before the first, then the number done after each.
    struct Progress {
        std::function<void(int count)> start;
        std::function<void(int done)> step;
    };

    DokSingleReport(QString districtText, DokFilters filters)
        : m_district(std::move(districtText)), m_filters(std::move(filters)) {}

    // Writes title, criteria and list to an output whose BeginOutput has run, ending with the
    // trailer and the page foot. True when written to its end; false as soon as the output
    // has failed. Throws the engine's error when the file cannot be read.
    bool Write(clsOutput &out, const QString &pathDB, const Progress &progress = {}) const;

    static QString DokQuery(QChar letter);
    static QString QsoQuery(QChar letter, const DokFilters &filters);

    static constexpr const char *kTitle = "Gearbeitete Doks - Einzelübersicht";

private:
    void writeHeading(clsOutput &out) const;

    QString m_district;
    DokFilters m_filters;
};
