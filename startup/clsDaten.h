#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>

class QComboBox;

// The lookup lists: fills selection boxes from the small lookup tables of the logbook (own
// call signs, DOKs, locators, stations, antennas, frequencies, modes, evaluation periods) and
// from the clock (years), and turns the name of an evaluation period into its first and last
// day. The one instance is LookupLists() (startup/modGlobals.h).
//
// Every member traps its own failures and shows an error box titled "clsDaten - Member";
// the database is opened read-only for each call and closed before it returns.
class clsDaten {
public:
    // First and last day of the period last looked up (the date type's zero value, 30.12.1899,
    // before the first lookup).
    QDate DatumVon() const;
    QDate DatumBis() const;

    void setPathDB(const QString &tmpPathDB);
    void setAnzahlJahre(qint32 tmpAnzahlJahre);

    // The year list: AnzahlJahre years up to the current one, oldest first.
    void LoadComboBoxJahr(QComboBox *tmpComboBoxJahr);
    void LoadComboBoxZeitraum(QComboBox *tmpComboBoxZeitraum);
    void LoadComboBoxFrequenz(QComboBox *tmpComboBoxFrequenz);
    void LoadComboBoxRufzeichen(QComboBox *tmpComboBoxRufzeichen);
    void LoadComboBoxAntenne(QComboBox *tmpComboBoxAntenne);
    void LoadComboBoxStation(QComboBox *tmpComboBoxStation);
    void LoadComboBoxLocator(QComboBox *tmpComboBoxLocator);
    void LoadComboBoxDok(QComboBox *tmpComboBoxDok);
    void LoadComboBoxBetriebsart(QComboBox *tmpComboBoxBetriebsart);

    // Looks the period up by its long name (leading blanks count). A name that no row bears
    // shows the inconsistency message and leaves a range that matches no date (DatumVon after
    // DatumBis), so no evaluation shows the counts of an earlier period under this name.
    void setZeitraum(const QString &tmpZeitraum);

    // The dates left after a period name that was not found.
    static QDate NoPeriodFrom() { return QDate(9999, 12, 31); }
    static QDate NoPeriodTo() { return QDate(1899, 12, 30); }

private:
    enum class Source { Table, Dynaset };
    void LoadComboBox(QComboBox *box, const QString &table, Source source,
                      const char *textField, const char *idField, const QString &member);

    QString m_pathDB;
    qint32 m_anzahlJahre = 0;
    QString m_zeitraum;
    QDate m_datumVon = QDate(1899, 12, 30);
    QDate m_datumBis = QDate(1899, 12, 30);
};
