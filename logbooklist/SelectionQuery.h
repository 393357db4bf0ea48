#pragma once
#include <QString>
#include <QStringList>

// One date or time range of the selection: the QSO date, the QSO time (UTC), the QSL sent date
// or the QSL received date.
struct SelectionRange {
    bool only = false;  // "nur Datum" / "nur Zeit" chosen: the range is a criterion
    bool toSet = false; // "bis Datum" / "bis Zeit" checked: from .. to, both included
    QString from;       // "dd.mm.yyyy" or "hh:nn:ss"
    QString to;
};

// The selection criteria of the logbook list as plain values. A text criterion is set when
// its text is not empty; the window trims the text boxes first, the box texts stay as typed.
struct SelectionCriteria {
    QString frequenz, betriebsart;          // exact
    QString cqZone, ituZone;                // exact
    QString dok, locator;                   // patterns
    SelectionRange datum, zeit;
    bool qslAbSet = false;                  // the sent-status box shows a text
    QString qslAbLetter;                    // its letter; "" for a text that is no entry
    SelectionRange qslAbDatum;
    bool qslAnSet = false;
    QString qslAnLetter;
    SelectionRange qslAnDatum;
    QString callRuftOp, callRuftQth, bemerkung1, bemerkung2; // patterns
};

// Builds the one query of the logbook list from its criteria: every field of tblLogbuch for
// the QSOs that meet all set criteria, ordered by call sign, date and time. Texts enter the
// query only as quoted literals; a pattern keeps the wildcards the user typed (* ? # [..])
// and gets none added.
namespace SelectionQuery {
// True when at least one criterion is set.
bool AnySet(const SelectionCriteria &criteria);
// The query text. A date or time of a set range that is empty or no valid date or time
// throws MurvexError 13 "Typen unverträglich".
QString Statement(const SelectionCriteria &criteria);

// The two parts of a statement that the result list reads on its own: the given columns of
// its QSOs in the order of the table (the statement without its order), and their numbers
// alone in the list's order.
QString RowsInTableOrder(const QString &statement, const QStringList &columns);
QString NumbersInListOrder(const QString &statement);
}
