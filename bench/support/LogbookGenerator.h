#pragma once
// Generated logbooks for the benchmarks: the starter database's tables and rows, several own
// calls, DOKs, locators, stations and antennas, and any number of QSOs with realistic spread:
// German and foreign calls (some portable), DOKs in both written forms ("B-07" and "B-7", some in
// lower case), locators, CQ and ITU zones, frequencies and modes of the lookup lists (a few
// spelt in other letter case or missing from them), dates over 35 years and QSL letters.
// The same size and options always give the same file.
#include <QString>

class QTemporaryDir;
struct sqlite3;

struct GeneratorOptions {
    // QSOs whose label is still to be printed (QslAb "N") only in the last 1 % of the logbook,
    // where a scan in key order finds them last; otherwise about 10 % of all QSOs, spread out.
    bool pendingLabelsAtEnd = false;
    // When set, every QSO is with this station (base call), under varying prefixes and
    // suffixes, so a base-call search lists every row.
    QString everyBaseCall;
};

// Writes a new logbook of `qsos` QSOs to `path` (which must not exist yet).
void GenerateLogbook(const QString &path, int qsos, const GeneratorOptions &options = {});

// The path of a generated logbook kept between runs (in $MURVEX_BENCH_DIR, else
// /tmp/murvex-bench), made on first use. Benchmarks that write must work on a copy.
QString CachedLogbook(int qsos, const GeneratorOptions &options = {});

// A fresh, writable copy of `source` as Murvex.mdb in `dir`, for a benchmark run that writes.
QString WritableCopy(const QTemporaryDir &dir, const QString &source);

// Runs SQL on the raw side; a failure ends the benchmark with SQLite's message.
void RawExec(sqlite3 *db, const char *sql);
