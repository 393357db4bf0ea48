#pragma once
// The raw side of the report benchmarks: a query on the SQLite C API whose rows are written as
// report lines with nothing but UTF-8 pointers and one output buffer, in the three file forms
// of the program (fixed-width text, semicolon-separated, HTML table rows).
#include <QString>

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

enum class RawCell { Text, Date, Time };

struct RawColumn {
    int width;   // characters; the text is cut or filled up with blanks
    RawCell kind = RawCell::Text;
};

enum class RawForm { Text, Csv, Html };

// The cells of many rows as UTF-8 bytes one after the other, in large pieces that never move
// (so a row stays where it was put while more come): per cell its length in one byte (255:
// four more bytes follow) and its bytes.
class RawCells {
public:
    RawCells();
    ~RawCells();
    RawCells(const RawCells &) = delete;
    RawCells &operator=(const RawCells &) = delete;

    // Appends the result columns [first, first + count) of the statement's current row;
    // returns where the row begins.
    const char *Append(sqlite3_stmt *row, int first, int count);
    // The cell at `at`; `at` moves on to the next cell of the row.
    static std::string_view Next(const char *&at);

private:
    struct Piece;
    struct Cell {
        const char *text;
        uint32_t length;
    };
    std::vector<Piece> m_pieces;
    std::vector<Cell> m_row;   // the cells of the row being appended
    char *m_next = nullptr;
    size_t m_free = 0;
};

// The rows of a query in the order of the ids another query gives, read as the logbook list
// reads its rows: the ids in the list's order (over a covering index), the rows in one scan
// of the table, then gathered into the list's order.
class RawListRows {
public:
    // `idSql` gives the ids in the list's order; `rowSql` the rows in any order with the id in
    // its first column. The file `pathDB` is opened read-only.
    RawListRows(const QString &pathDB, const char *idSql, const char *rowSql);
    ~RawListRows();

    size_t Size() const;
    qint64 Id(size_t row) const;
    // Where the cells of the row (in the list's order) begin; read them with RawCells::Next.
    const char *Cells(size_t row) const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

// Reads the rows as RawListRows does and writes one line per row into `file`: the row
// query's columns after the id in order, each as `columns` says (dates "yyyy-mm-dd" as
// "dd.mm.yyyy", times as "hh:mm"). Returns the number of lines.
long RawReport(const QString &pathDB, const char *idSql, const char *rowSql,
               const std::vector<RawColumn> &columns, RawForm form, const QString &file);

// Where a row of RawOrderedReport goes: its block and its order key in the block, both byte
// strings; false leaves the row out.
using RawPlace = std::function<bool(sqlite3_stmt *row, std::string &block, std::string &key)>;

// As RawReport, but the rows are put in order in memory before they are written: each row the
// query reads goes to the block `place` names, blocks in the byte order of their names, rows of
// a block in the byte order of their keys and, with equal keys, as read. The cells are kept as
// the query gives them and become lines when written.
long RawOrderedReport(const QString &pathDB, const char *sql, const std::vector<RawColumn> &columns,
                      const RawPlace &place, RawForm form, const QString &file);

// Appends the value of a result column to an order key that sorts as the engine's ORDER BY
// sorts it (Null, numbers, texts byte by byte, "A" to "Z" folded in a case-blind field).
void AppendRawOrderKey(std::string &key, sqlite3_stmt *row, int column, bool caseBlind);
// The same for a text of UTF-8 bytes.
void AppendRawOrderText(std::string &key, std::string_view text, bool caseBlind);
