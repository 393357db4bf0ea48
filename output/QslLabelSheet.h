#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

// What one QSL label shows, as the work table tblTmpQslLabel holds it.
struct QslLabel {
    qint32 qsoNr = 0;
    QString eigenesCall, eigeneStation, eigeneAntenne;
    QString datum; // "dd.mm.yyyy", empty without a date
    QString zeit;  // "hh:nn"
    QString callRuft, callVerkehrtMit, qslVia, txtVia;
    QString frequenz, band, betriebsart, rapport, bemerkung1;
};

// Margins and gaps of a label sheet in 1/100 mm, as the wizard keeps them.
struct LabelMargins {
    int oben = 0;
    int unten = 0;
    int links = 0;
    int rechts = 0;
    int trennungH = 0;
    int trennungV = 0;
};

class Database;

// The text of a print asked for a sheet whose fill was not stored.
inline const char *const kNotFilledText =
    "Der Etikettenbogen konnte nicht gefüllt werden; es wurde nichts gedruckt.";

// One sheet of QSL labels for the QSOs whose card is still to be sent (sent status "N").
//
// The work table tblTmpQslLabel belongs to the database file, so another run (on this or
// another computer) may refill it at any time. The sheet therefore remembers the QSOs of its
// own fill: the print reads only their rows, and only the QSOs actually printed are marked.
// Every operation reports its own failures in a box titled with the application name.
class QslLabelSheet {
public:
    explicit QslLabelSheet(const QString &pathDB) : m_pathDB(pathDB) {}

    // Labels on a sheet of the wizard's label type; 0 for a text that is no label type.
    static int LabelsPerSheet(const QString &labelType);

    // Empties the work table and adds the first `labelsPerSheet` QSOs with sent status exactly
    // "N", by ascending QSO number. A QSO whose own call, station, antenna or frequency has no
    // row stops the fill with the inconsistency message; the rows added before stay. A fill
    // that cannot be stored (another program holds the logbook, a full disk) is told in one
    // box, with "Wiederholen" for a hold, and changes nothing: false, and the sheet has no
    // labels to print.
    bool Fill(int labelsPerSheet);
    // Whether the last fill was stored, so the work table holds this sheet.
    bool Filled() const { return m_stored; }
    // The QSOs of the last fill, in fill order.
    const QList<qint32> &FilledQsos() const { return m_filled; }

    // Prints this fill's labels on the default printer. Returns an empty text on success, or
    // the text that tells why the print failed; a sheet whose fill was not stored prints
    // nothing.
    QString Print(const LabelMargins &margins);
    // The QSOs of the last successful print, in the order they were printed.
    const QList<qint32> &PrintedQsos() const { return m_printed; }

    // The rows of the work table that belong to this fill: one label per QSO, in fill order.
    // Throws the engine's error.
    QList<QslLabel> ReadLabels() const;

    // Marks the printed QSOs as sent via the bureau ("B", one more label printed), all or
    // nothing. A QSO whose status is no longer exactly "N" is left as it is now; a QSO that has
    // gone is reported once after the others were marked. False when the marking failed (and
    // nothing was marked).
    bool MarkSent();

private:
    // The rows of Fill, committed when it returns (the QSOs on the sheet); a QSO that stops
    // the fill sets `inconsistent`. Throws the engine's error, with nothing stored.
    QList<qint32> FillRows(int labelsPerSheet, bool &inconsistent);
    // The rows of one sheet, written in the open transaction of `db`.
    static QList<qint32> WriteRows(Database &db, int labelsPerSheet, bool &inconsistent);

    QString m_pathDB;
    QList<qint32> m_filled;
    bool m_stored = false;
    QList<qint32> m_printed;
};
