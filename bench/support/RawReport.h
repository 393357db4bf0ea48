#pragma once
// The raw side of the report benchmarks: a query on the SQLite C API whose rows are written as
// report lines with nothing but UTF-8 pointers and one output buffer, in the three file forms
// of the program (fixed-width text, semicolon-separated, HTML table rows).
#include <QString>

#include <vector>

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
