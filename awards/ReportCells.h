#pragma once
#include "logbook/QsoCellTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// The opening of an award report: the title in 14 pt bold, a gap, the filter lines, a gap, and
// the start of the table.
void WriteAwardReportTitle(clsOutput &out, const QString &title, const QStringList &filterLines);
