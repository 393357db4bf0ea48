#pragma once
#include "dok/DokSingleOverview.h"

#include <QString>

class ReportRun;
class clsOutput;

// The single-district report: every catalogue DOK of the district letter (outside the
// special district), each followed by the QSOs of German stations that confirm it (received
// QSL "B" or "D") under the window's filters. DOKs and QSOs meet by letter and number
// (DokNumber), so every spelling of a DOK is listed under it, in date and time order.
class DokSingleReport {
public:
    DokSingleReport(QString districtText, DokFilters filters)
        : m_district(std::move(districtText)), m_filters(std::move(filters)) {}

    // Reads the file, begins the run's output and writes title, criteria and list, ending
    // with the trailer and the page foot; the run is then complete. Stops as soon as the
    // output has failed. Throws the engine's error when the file cannot be read (before any
    // output is begun).
    void Write(ReportRun &run, const QString &pathDB) const;

    static QString DokQuery(QChar letter);
    static QString QsoQuery(QChar letter, const DokFilters &filters);

    static constexpr const char *kTitle = "Gearbeitete Doks - Einzelübersicht";

private:
    void writeHeading(clsOutput &out) const;

    QString m_district;
    DokFilters m_filters;
};
