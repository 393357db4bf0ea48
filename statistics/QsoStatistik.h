#pragma once
#include "platform/db/DbValue.h"
#include "platform/widgets/ListViewModel.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The evaluations of the QSO statistics with charts: their query texts, list columns and the
// list row and chart label of each group of a result.
namespace QsoStatistik {

// The evaluations in the order of their selection box.
enum Auswertung { ProBand, ProBetriebsart, ProDatum, ProWoche, ProMonat, ProQuartal, ProJahr };
QStringList AuswertungTexte();

// The chart types in the order of their selection box, and the chart code of each position.
QStringList DiagrammTypTexte();
int DiagrammTypCode(int position);

// The query of an evaluation over the period between two date literals ("#mm/dd/yyyy#"),
// both days included. Nothing typed by the user enters it.
QString Sql(int auswertung, const QString &datumVon, const QString &datumBis);

// The list columns of an evaluation: its leading columns, then the four count columns.
std::vector<ListColumn> Columns(int auswertung);
// The headings that sort by the hidden column on their left.
QStringList HeadingsSortedByLeftColumn();

// One group of a result as counted: its QSOs, its first column (frequency, mode, day or
// period) and, per band, the band.
struct GroupCount {
    qint64 qso = 0;
    DbValue value;
    QString band;
};
// The groups of an evaluation in the order of the result, as its query gives them. The
// periods (week, month, quarter, year) and the bands are counted in one walk over the day or
// frequency of every QSO of the period, the groups made in memory (the grouped query sorts
// every QSO). Throws the engine's error.
std::vector<GroupCount> Count(const QString &pathDB, int auswertung, const QString &datumVon,
                              const QString &datumBis);

// One group of a result: the number of its QSOs, its list row and its chart label.
struct Group {
    qint64 qso = 0;
    ListRow row;
    QString chartLabel;
};
// A counted group as a list row and chart label; `total` is the sum of QSOs over all groups.
Group ReadGroup(int auswertung, const GroupCount &count, double total);

}
