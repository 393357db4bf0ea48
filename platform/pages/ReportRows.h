#pragma once
#include "platform/core/LargePages.h"
#include "platform/pages/ListRows.h"

#include <QStringView>

#include <cstring>
#include <vector>

// The lines of a report kept until they are written in the report's order: each row's cells
// as the report shows them, in UTF-8 as the engine hands texts over, one after the other with
// the row's other cells, in large pieces that never move. A walk in the report's order reads
// each row where it lies in one piece, however the rows came in. A row costs its bytes and one
// more per cell, and no allocation of its own.
//
// Rows are built as list rows are (BeginRow, the cells, EndRow), so one producer serves a
// list and a report alike.
//
//   ReportRows kept;
//   db.ReadRows(sql, [&](const DbRowView &row) {
//       kept.BeginRow();
//       kept.AddUtf8(row.Text(call));
//       ...
//       order.Add(block, key, kept.EndRow());       // the row's handle
//   });
//   const char *cells = kept.Row(handle);         // a row of a block, in the report's order
//   for (const QsoReportColumn &column : kQsoReportColumns)
//       out.AddUtf8ToLine(ReportRows::Next(cells), column.width, AlignLeft);
class ReportRows {
public:
    ReportRows() = default;
    ReportRows(const ReportRows &) = delete;
    ReportRows &operator=(const ReportRows &) = delete;

    // Building. A row begun but not ended (its producer failed half-way) is dropped by the
    // next BeginRow.
    void BeginRow();
    void AddText(QStringView text);
    // A text given as UTF-8 bytes (a stored text as the engine hands it over), kept as it is:
    // it shows as QString::fromUtf8 decodes it.
    void AddUtf8(QUtf8StringView text);
    // A day given by its digits (year 0..9999, month and day 0..99), in the form given.
    void AddDay(int year, int month, int day, ListRows::DayForm form);
    // A time of day given by its digits (0..99 each), as "hh:nn".
    void AddTime(int hour, int minute);
    // Ends the row; returns the handle Row finds it by: its piece and its place there, so a
    // walk in another order finds each row with one read of memory far away.
    qint64 EndRow();

    // The rows ended.
    qint64 Size() const { return m_count; }
    // Where the cells of a row begin; Next reads them one by one.
    const char *Row(qint64 handle) const
    {
        return m_pieces[size_t(handle >> 32)].get() + (handle & 0xFFFFFFFF);
    }
    // The cell at `at`; `at` moves on to the row's next cell.
    static QUtf8StringView Next(const char *&at)
    {
        quint32 length = quint8(*at++);
        if (length == kLongCell) {
            std::memcpy(&length, at, sizeof length);
            at += sizeof length;
        }
        const QUtf8StringView text(at, qsizetype(length));
        at += length;
        return text;
    }
    // Empties the rows and gives their memory back.
    void Clear();

private:
    static constexpr quint8 kLongCell = 0xFF; // the length follows in four more bytes
    // Room for `bytes` more bytes of the open row, which moves to a new piece when the last
    // one is full.
    char *grow(size_t bytes);
    // A cell of `length` bytes: its length written, the room for its bytes.
    char *cell(size_t length);

    std::vector<LargeBlock> m_pieces;
    char *m_rowStart = nullptr;   // the open row, or where the next one begins
    char *m_next = nullptr;       // the end of what is written
    char *m_end = nullptr;        // the end of the last piece
    bool m_open = false;
    qint64 m_count = 0;
};
