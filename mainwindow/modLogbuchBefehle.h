#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

class QProgressBar;

// Commands of the main window's menu that change the logbook directly instead of opening a
// window. Each opens the database file `pathDB` for writing itself and closes it before it
// returns; the questions and messages go through the message and input boxes.

// Stamps today's local date as sent date on every QSO whose card went out via the bureau
// (sent status "B") and that has no sent date yet, after asking. False when an error ended
// the work (it has been reported; rows written before it keep their date).
bool SetQslSentDate(const QString &pathDB);

// Copies the evaluation periods of one year to another year, asking for both years. Cancel
// stops silently; an answer that is no four-digit year, or the template year again, is
// refused with "Ungültige Jahreszahl !!!" and adds nothing. Only the template's periods whose
// order code the new year lacks are added, so running it again finishes a run that stopped
// midway; a new year that has them all is told as complete. Returns the number of periods
// added.
int AppendYearToPeriods(const QString &pathDB);

// What the sample-data deletion did.
struct SampleDataDeletion {
    bool confirmed = false;           // the user answered the question with OK
    QList<qint32> deletedQsos;        // the QSO numbers (IndexLogbuch) removed
};

// Deletes, after asking, every QSO logged under the own call sign of the sample data
// ("DE0XQZ"). Without such an own call sign nothing is deleted. The progress bar, when given,
// is shown while the logbook is walked and hidden again.
SampleDataDeletion DeleteSampleData(const QString &pathDB, QProgressBar *progressBar);

// The own call sign under which the sample QSOs are logged.
inline constexpr const char *kSampleDataCall = "DE0XQZ";
