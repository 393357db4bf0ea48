#pragma once
#include "platform/ListViewModel.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class Recordset;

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

// One group of a result: the number of its QSOs, its list row and its chart label.
struct Group {
    qint64 qso = 0;
    ListRow row;
    QString chartLabel;
};
qint64 GroupQso(const Recordset &rs);
// The current row of the result as a group; `total` is the sum of QSOs over all groups.
Group ReadGroup(int auswertung, const Recordset &rs, double total);

}
