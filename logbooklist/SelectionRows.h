#pragma once
#include "logbook/QsoCellTexts.h"
#include "logbooklist/OutputFields.h"
#include "platform/ListViewModel.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QString>

#include <algorithm>
#include <vector>

class clsQslAbAn;

// The rows of one selection of the logbook list: runs the query on the database (read-only)
// and makes the text of each output field for the row it stands on, for the result list and
// for the report alike. A field without a value gives an empty text, also a date or time,
// and the QSL status is made from the letters present.
//
//   SelectionRows rows(Settings().RunPathDB(), sql, codes);
//   for (; !rows.AtEnd(); rows.Next())
//       rows.AddRowTo(listRows, flags);
class SelectionRows {
public:
    // Opens the database file read-only and the query as a dynaset; throws the engine's error.
    SelectionRows(const QString &pathDB, const QString &sql, const clsQslAbAn &codes);

    long Count() const { return m_rs.RecordCount(); }
    // The QSO number of the current row.
    qint64 Number() const { return value(m_index).toLongLong(); }
    // The QSO numbers that another query of the same database gives, in its order.
    LargeVector<qint64> Numbers(const QString &sql);
    bool AtEnd() const { return m_rs.Eof(); }
    void First()
    {
        m_rs.MoveFirst();
        rowMoved();
    }
    void Next()
    {
        m_rs.MoveNext();
        rowMoved();
    }

    // The text of an output field of the current row as the report shows it ("Datum" as
    // "dd.mm.yyyy", "Zeit" as "hh:nn").
    QString Cell(int field);

    // Adds the current row as a row of the result list: key "IL" + number, the number, then
    // the cells of the chosen fields in field order ("Datum" as "yyyymmdd" and "dd.mm.yyyy").
    void AddRowTo(ListRows &rows, const OutputFieldFlags &flags);

    // Closes the query and the database (also done when the object ends).
    void Close();

private:
    DbValue value(int column) const { return m_rs.Fields(column).Value(); }
    // The text of a column of the current row ("" for Null), read once per row: the joined
    // fields show columns that have fields of their own as well.
    const QString &text(int column);
    void rowMoved() { std::fill(m_read.begin(), m_read.end(), false); }
    // The column an output field shows as it stands, or -1.
    int plainColumn(int field) const;
    // The text of a field that joins two columns ("" for any other field); valid until the
    // next call.
    QStringView joinedCell(int field);

    Database m_db;
    Recordset m_rs;
    const clsQslAbAn &m_codes;
    QsoCellTexts m_texts;
    std::vector<QString> m_rowTexts;   // per column of the query
    std::vector<bool> m_read;
    QString m_joined;
    int m_index = -1, m_call = -1, m_via = -1, m_datum = -1, m_zeit = -1, m_frequenz = -1,
        m_betriebsart = -1, m_rapport = -1, m_worked = -1, m_qslAb = -1, m_qslAn = -1,
        m_datumQslAb = -1, m_datumQslAn = -1, m_op = -1, m_qth = -1, m_bemerkung1 = -1,
        m_bemerkung2 = -1, m_dok = -1, m_locator = -1, m_cqZone = -1, m_ituZone = -1;
};
