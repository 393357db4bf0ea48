#pragma once
// The raw side of the report benchmarks: a query on the SQLite C API whose rows are written as
// report lines with nothing but UTF-8 pointers and one output buffer, in the three file forms
// of the program (fixed-width text, semicolon-separated, HTML table rows).
#include <QString>

#include <functional>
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

// Runs `sql` on the file `pathDB` (read-only) and writes one line per row into `file`: the
// query's columns in order, each as `columns` says (dates "yyyy-mm-dd" as "dd.mm.yyyy",
// times as "hh:mm"). Returns the number of lines.
long RawReport(const QString &pathDB, const char *sql, const std::vector<RawColumn> &columns,
               RawForm form, const QString &file);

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
