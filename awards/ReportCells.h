#pragma once
#include "logbook/QsoCellTexts.h"
#include "platform/LargePages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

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
// the report's order: as ReportCells shows them, made once as each row is read, their texts
// one after the other in large pieces that never move. A row costs its characters and a few
// bytes, and no allocation of its own.
//
//   KeptReportRows kept(fields);
//   db.ReadRows(sql, [&](const DbRowView &row) { order.Add(block, key, kept.Add(row)); });
//   ...
//   const char16_t *cells = kept.Row(number);       // a row of a block, in the report's order
//   for (const QsoReportColumn &column : kQsoReportColumns)
//       out.AddToLine(KeptReportRows::Next(cells), column.width, AlignLeft);
class KeptReportRows {
public:
    // The fields of a line, in order; each a column of the rows added (found by name).
    explicit KeptReportRows(const QList<const char *> &fields);
    KeptReportRows(const KeptReportRows &) = delete;
    KeptReportRows &operator=(const KeptReportRows &) = delete;

    // Keeps the cells of the row; returns its number (0 for the first row kept, then 1, ...).
    qint64 Add(const DbRowView &row);
    // Where the cells of a kept row begin; Next reads them one by one.
    const char16_t *Row(qint64 number) const { return m_rows[size_t(number)]; }
    // The cell at `at`; `at` moves on to the row's next cell.
    static QStringView Next(const char16_t *&at)
    {
        qsizetype length = *at++;
        if (length == kLongCell) {
            length = qsizetype(at[0]) << 16 | at[1];
            at += 2;
        }
        const QStringView text(at, length);
        at += length;
        return text;
    }

private:
    enum class Form { Text, Day, Time };
    static constexpr char16_t kLongCell = 0xFFFF; // the length follows in two more units
    // The row being read: `units` more characters at its end; a cell's length.
    char16_t *grow(size_t units);
    char16_t *putLength(size_t length);
    void put(QStringView text);
    void putUtf8(QUtf8StringView text);

    QList<const char *> m_fields;
    QList<int> m_columns;   // found at the first row
    QList<Form> m_forms;
    QsoCellTexts m_texts;
    std::vector<LargeBlock> m_pieces;
    char16_t *m_next = nullptr;
    size_t m_free = 0;       // units left in the last piece
    LargeVector<const char16_t *> m_rows;
    std::vector<char16_t> m_row;   // the row being read: its first m_rowSize units
    size_t m_rowSize = 0;
};

// The opening of an award report: the title in 14 pt bold, a gap, the filter lines, a gap, and
// the start of the table.
void WriteAwardReportTitle(clsOutput &out, const QString &title, const QStringList &filterLines);
