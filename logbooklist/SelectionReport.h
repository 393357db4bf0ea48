#pragma once
#include "logbooklist/OutputFields.h"

#include <QList>
#include <QString>

class ReportRun;
class SelectionRows;
struct ReportTable;

// Which selection criteria the report prints.
enum class CriteriaLines { All, OnlySet, None, NoneChosen };

// One line of the criteria block: its label of 16 characters ("Frequenz      : ") and the
// value of a set criterion; a criterion that is not set shows "Kein Filter".
struct CriterionLine {
    QString label;
    bool set = false;
    QString value;
    QString text() const { return label + (set ? value : QStringLiteral("Kein Filter")); }
};

// What the logbook list's report is to print, as the window's options say.
struct SelectionReportSetup {
    bool printTitle = true;
    QString title;                  // an empty title prints "Logbuch - Liste"
    CriteriaLines criteria = CriteriaLines::All;
    QList<CriterionLine> lines;     // the 16 criteria in their order
    bool printNotes = false;
    QString notes;                  // lines separated by line breaks
    bool newPageAfterCriteria = false;
    OutputFieldFlags fields{};
};

// The report of the logbook list: title, criteria, notes, then a table with a column per chosen
// output field (in field order, with the report's widths and alignments) and a row per QSO of
// the selection, the number of QSOs found and the end-of-list line. Printer and preview get a
// foot on every page and the table heading again on every new page.
namespace SelectionReport {
// The table of the chosen fields as it stands on paper; the first field names the row.
ReportTable Table(const OutputFieldFlags &fields);
// Writes the report through the run, which has begun; marks the run complete when the last
// line is written. Stops writing once the output has failed. Engine errors are thrown.
void Write(ReportRun &run, SelectionRows &rows, const SelectionReportSetup &setup);
}
