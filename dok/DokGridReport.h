#pragma once
#include <QString>

class ReportRun;

// The report of the grid pages: title, district and year, and one line per DOK with its
// counts per frequency or mode, for one district or for every district but the special one.
class DokGridReport {
public:
    // kind "F" or "B"; districtCondition as DokGridOverview::Read takes it; districtCaption
    // the text of the district line.
    DokGridReport(QString kind, QString districtCondition, QString districtCaption, QString year)
        : m_kind(std::move(kind)), m_condition(std::move(districtCondition)),
          m_caption(std::move(districtCaption)), m_year(std::move(year)) {}

    // Reads the crosstab, begins the run's output and writes the report; the run is complete
    // only when the crosstab had rows and the list was written to its end (trailer and foot).
    // Throws the engine's error before any output when the file cannot be read.
    void Write(ReportRun &run, const QString &pathDB) const;

    QString Title() const;

private:
    QString m_kind;
    QString m_condition;
    QString m_caption;
    QString m_year;
};
