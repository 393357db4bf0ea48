#pragma once
#include "logbook/QsoCellTexts.h"
#include "logbooklist/OutputFields.h"
#include "platform/db/Database.h"
#include "platform/pages/ListRows.h"
#include "platform/pages/ReportRows.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class clsQslAbAn;

// The rows of one selection of the logbook list, for the result list and for the report alike:
// the text of each output field of a QSO. A field without a value gives an empty text, also a
// date or time, and the QSL status is made from the letters present.
//
// A selection is read as a whole logbook reads fastest: the QSO numbers in the list's order
// first (over the index of call, date and time, without reading a row), then the columns the
// chosen fields show of the rows in the order of the table, which reads the file from front
// to back, each row turned into its cells as it is read (no row is kept in any other form)
// and put at its place in the list's order in one pass after the read. Read in the list's
// order, every row would be a read of its own somewhere in the file.
//
//   SelectionRows selection(Settings().RunPathDB(), sql, codes);
//   ListRows rows;
//   selection.ReadList(rows, flags, [&](qint64 read) { progress.Step(read); });
class SelectionRows {
public:
    // Opens the database file read-only and reads the QSO numbers of the statement (made by
    // SelectionQuery::Statement); throws the engine's error.
    SelectionRows(const QString &pathDB, const QString &statement, const clsQslAbAn &codes);

    // The QSOs of the selection as counted when it opened.
    long Count() const { return long(m_order.size()); }

    // Called with the number of rows read so far, row by row.
    using Progress = std::function<void(qint64 rowsRead)>;

    // Adds the rows after those `rows` holds as rows of the result list, in the list's order:
    // key "IL" + number, the number, then the cells of the chosen fields in field order
    // ("Datum" as "yyyymmdd" and "dd.mm.yyyy"). Returns the number of rows added. When the
    // engine fails half-way, the rows read before are added in the list's order and the error
    // is thrown.
    qint64 ReadList(ListRows &rows, const OutputFieldFlags &flags, const Progress &progress = {});

    // The report's walk over the rows in the list's order with the cells of the chosen fields;
    // First reads them (once for the same fields: a report printed in blocks walks again).
    void First(const OutputFieldFlags &fields);
    bool AtEnd() const { return m_reportRow >= m_reportAt.size(); }
    void Next() { ++m_reportRow; }
    // The text of a chosen output field of the current row as the report shows it ("Datum" as
    // "dd.mm.yyyy", "Zeit" as "hh:nn"), in UTF-8; valid until First reads the rows again.
    QUtf8StringView Cell(int field);

    // Closes the database (also done when the object ends).
    void Close();

private:
    // Reads the rows in the order of the table, with the columns the fields show, handing
    // each to `add` with its QSO number and its place in the list's order (a row the order
    // does not name goes after all others).
    void readRows(const OutputFieldFlags &fields,
                  const std::function<void(qint64 number, int place)> &add);
    void findColumns(const DbRowView &row);
    // The text of a column of the current row ("" for Null), made once per row: the joined
    // fields show columns that have fields of their own as well.
    const QString &text(int column);
    // The column's stored text as the engine gives it ("" for Null); false for a value that
    // is no text.
    bool storedText(int column, QUtf8StringView &text) const;
    // The column an output field shows as it stands, or -1.
    int plainColumn(int field) const;
    // The cells of the chosen fields of the current row in field order to list rows or
    // report rows, "Datum" with its sortable form before it or alone.
    template <class Rows>
    void addFields(Rows &rows, const OutputFieldFlags &flags, bool sortableDay);
    // The cells of a field other than "Datum" and "Zeit": its text.
    template <class Rows>
    void addFieldText(Rows &rows, int field);
    // The QSL status texts made, by letters and day (status: its place in m_statuses + 1, 0 for
    // an empty slot); each with its cell in the list being read (0: none yet).
    struct StatusSlot {
        quint64 key;
        quint32 status;
        quint32 listCell;
    };
    struct Status {
        QString text;
        QByteArray utf8;
    };
    // The QSL status of the current row, or nullptr where the values call for madeQslStatus,
    // which makes it without the texts made before.
    StatusSlot *qslStatus();
    static StatusSlot *freeSlot(std::vector<StatusSlot> &table, quint64 key);
    QString madeQslStatus();
    template <class Rows>
    void addQslStatus(Rows &rows);
    // Two columns joined by one blank, without blanks at either end.
    template <class Rows>
    void addJoined(Rows &rows, int first, int second);

    Database m_db;
    QString m_statement;
    const clsQslAbAn &m_codes;
    QsoCellTexts m_texts;
    LargeVector<qint64> m_order;   // the QSO numbers in the list's order
    const DbRowView *m_row = nullptr;   // the row being read
    std::vector<QString> m_rowTexts;    // per column of the query, their room kept
    std::vector<char> m_read;
    QString m_joined;
    QByteArray m_joinedBytes;
    std::vector<Status> m_statuses;
    std::vector<StatusSlot> m_statusSlots;   // a power of two, at most half full
    int m_index = -1, m_call = -1, m_via = -1, m_datum = -1, m_zeit = -1, m_frequenz = -1,
        m_betriebsart = -1, m_rapport = -1, m_worked = -1, m_qslAb = -1, m_qslAn = -1,
        m_datumQslAb = -1, m_datumQslAn = -1, m_op = -1, m_qth = -1, m_bemerkung1 = -1,
        m_bemerkung2 = -1, m_dok = -1, m_locator = -1, m_cqZone = -1, m_ituZone = -1;

    // The report's rows, where each stands in the list's order, and where each chosen field
    // stands in them (-1: not chosen); the cells of the current row, once read.
    ReportRows m_report;
    LargeVector<const char *> m_reportAt;
    bool m_reportRead = false;
    OutputFieldFlags m_reportFields{};
    std::vector<int> m_reportPosition;
    size_t m_reportRow = 0;
    std::vector<QUtf8StringView> m_rowCells;
    size_t m_rowCellsOf = size_t(-1);   // the row whose cells m_rowCells holds
};
