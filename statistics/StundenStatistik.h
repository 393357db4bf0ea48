#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

// QSOs per weekday and UTC hour: the query, the counts of a period and the grid of
// texts the window shows and the report writes (26 rows × 9 columns: headings, 24 hour bands
// and the sums).
namespace StundenStatistik {

constexpr int kGridRows = 26;
constexpr int kGridCols = 9;

// The query of the day and time of every QSO of the period between two date literals
// ("#mm/dd/yyyy#"); a non-empty frequency or mode narrows it to QSOs with exactly that text,
// which enters as a quoted literal.
QString Sql(const QString &datumVon, const QString &datumBis, const QString &frequenz,
            const QString &betriebsart);

// The counts of one evaluation by UTC hour (0 .. 23) and weekday (0 Sunday .. 6 Saturday).
struct Table {
    std::array<std::array<qint64, 7>, 24> n{};
};

// Runs the query on the logbook file and counts its rows by weekday and hour, read as the
// engine's Format(Datum,'w') and Format(Zeit,'hh') read them (one walk, no grouping in the
// engine, which would sort every row). A row without a weekday or hour (a QSO without a time)
// is not counted. Throws the engine's error.
Table Count(const QString &pathDB, const QString &sql);

// The grid's texts. Without a table (before the first fill): headings and hour bands, every
// other cell empty. With one: the counts (empty where none), the row and column sums and the
// total, which are always written, also "0".
std::vector<QStringList> GridTexts(const Table *table);

// Whether a cell of the grid holds a sum (it has the grey background).
bool IsSumCell(int row, int col);

}
