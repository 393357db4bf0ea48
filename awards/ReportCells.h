#pragma once
#include "logbook/QsoCellTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

class DbRowView;
class Recordset;
class clsOutput;

// The cells of a QSO line of the award reports, read from the row a result stands on: dates
// "dd.mm.yyyy", times "hh:nn", other fields as stored, Null as an empty cell. The fields are
// looked up once; the texts that repeat from row to row (frequencies, modes, reports, days,
// times) are kept once.
class ReportCells {
public:
    ReportCells(const Recordset &rs, const QList<const char *> &fields);

    // The cell of field `position` (in the order given) of the current row.
    QString Cell(int position);

private:
    enum class Form { Text, Repeated, Day, Time };
    const Recordset &m_rs;
    QList<int> m_columns;
    QList<Form> m_forms;
    QsoCellTexts m_texts;
};

// The cells of a report's QSO lines, kept from the engine's rows until the lines are written in
// the report's order: as ReportCells shows them, made once as each row is read, in report
// rows (see ReportRows).
//
//   KeptReportRows kept(fields);
//   db.ReadRows(sql, [&](const DbRowView &row) { order.Add(block, key, kept.Add(row)); });
//   ...
//   const char *cells = kept.Row(handle);       // a row of a block, in the report's order
//   for (const QsoReportColumn &column : kQsoReportColumns)
//       out.AddUtf8ToLine(ReportRows::Next(cells), column.width, AlignLeft);
class KeptReportRows {
public:
    // The fields of a line, in order; each a column of the rows added (found by name).
    explicit KeptReportRows(const QList<const char *> &fields);

    // Keeps the cells of the row; returns the handle Row finds them by. A value that cannot
    // be shown (a date that is none) throws the conversion's error.
    qint64 Add(const DbRowView &row);
    // Where the cells of a kept row begin; ReportRows::Next reads them one by one.
    const char *Row(qint64 handle) const { return m_rows.Row(handle); }

private:
    enum class Form { Text, Day, Time };
    QList<const char *> m_fields;
    QList<int> m_columns;   // found at the first row
    QList<Form> m_forms;
    QsoCellTexts m_texts;
    ReportRows m_rows;
};

// The opening of an award report: the title in 14 pt bold, a gap, the filter lines, a gap, and
// the start of the table.
void WriteAwardReportTitle(clsOutput &out, const QString &title, const QStringList &filterLines);
