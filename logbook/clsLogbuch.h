#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

// One QSO of the logbook table tblLogbuch, held in memory with one member per field, and the
// operations that create, read, store and delete it. The record keeps no database open
// between calls and neither checks nor normalises values (the windows do that).
//
// QsoNr 0 is a new QSO not yet stored; the main window uses -1 for "no QSO shown", which the
// record treats as a number without a row. Every operation traps its own errors and shows the
// error box titled "clsLogbuch - <member>".
class clsLogbuch {
public:
    // Number of QSOs whose QSL card is still to be printed (sent status "N"); none after an
    // error, which has been told: a count that failed is no count of nought.
    std::optional<qint32> CountQslLabel();
    // Reads the row QsoNr into the members. False (members unchanged) when it fails.
    bool LoadQso();
    // Stores a new row (QsoNr 0) or the row QsoNr. A stored row gets only the fields that
    // were changed since the load (plus the search columns), so marks made in the table
    // meanwhile by other parts of the program are kept.
    bool SaveQso();
    // Removes the row QsoNr; True without removing anything for QsoNr 0.
    bool DeleteQso();
    // Resets the record to a new QSO with the defaults for new QSOs.
    bool NewQso();

    void setPathDB(const QString &value) { m_pathDB = value; }
    bool IsSaved() const { return false; }
    bool IsChanged() const { return m_isChanged; }

    qint32 QsoNr() const { return m_qsoNr; }
    void setQsoNr(qint32 value) { m_qsoNr = value; }

    QString CallRuft() const { return m_v.CallRuft; }
    void setCallRuft(const QString &value) { mark(m_v.CallRuft, value); }
    QString CallRuftOp() const { return m_v.CallRuftOp; }
    void setCallRuftOp(const QString &value) { mark(m_v.CallRuftOp, value); }
    QString CallRuftQth() const { return m_v.CallRuftQth; }
    void setCallRuftQth(const QString &value) { mark(m_v.CallRuftQth, value); }
    QString QslVia() const { return m_v.QslVia; }
    void setQslVia(const QString &value) { mark(m_v.QslVia, value); }
    QString CallVerkehrtMit() const { return m_v.CallVerkehrtMit; }
    void setCallVerkehrtMit(const QString &value) { mark(m_v.CallVerkehrtMit, value); }
    QString Frequenz() const { return m_v.Frequenz; }
    void setFrequenz(const QString &value) { mark(m_v.Frequenz, value); }
    QString Betriebsart() const { return m_v.Betriebsart; }
    void setBetriebsart(const QString &value) { mark(m_v.Betriebsart, value); }
    QString Rapport() const { return m_v.Rapport; }
    void setRapport(const QString &value) { mark(m_v.Rapport, value); }
    // "dd.mm.yyyy"
    QString Datum() const { return m_v.Datum; }
    void setDatum(const QString &value) { mark(m_v.Datum, value); }
    // "hh:nn:ss"
    QString Zeit() const { return m_v.Zeit; }
    void setZeit(const QString &value) { mark(m_v.Zeit, value); }
    QString Bemerkung1() const { return m_v.Bemerkung1; }
    void setBemerkung1(const QString &value) { mark(m_v.Bemerkung1, value); }
    QString Bemerkung2() const { return m_v.Bemerkung2; }
    void setBemerkung2(const QString &value) { mark(m_v.Bemerkung2, value); }
    QString Dok() const { return m_v.Dok; }
    void setDok(const QString &value) { mark(m_v.Dok, value); }
    QString Locator() const { return m_v.Locator; }
    void setLocator(const QString &value) { mark(m_v.Locator, value); }
    QString CqZone() const { return m_v.CqZone; }
    void setCqZone(const QString &value) { mark(m_v.CqZone, value); }
    QString ItuZone() const { return m_v.ItuZone; }
    void setItuZone(const QString &value) { mark(m_v.ItuZone, value); }
    QString KzQslAb() const { return m_v.KzQslAb; }
    void setKzQslAb(const QString &value) { mark(m_v.KzQslAb, value); }
    QString KzQslAn() const { return m_v.KzQslAn; }
    void setKzQslAn(const QString &value) { mark(m_v.KzQslAn, value); }
    // "dd.mm.yyyy", or empty while no date is set (stored as Null).
    QString DatumQslAb() const { return m_v.DatumQslAb; }
    void setDatumQslAb(const QString &value) { mark(m_v.DatumQslAb, value); }
    QString DatumQslAn() const { return m_v.DatumQslAn; }
    void setDatumQslAn(const QString &value) { mark(m_v.DatumQslAn, value); }
    qint32 MeinRufzeichen() const { return m_v.MeinRufzeichen; }
    void setMeinRufzeichen(qint32 value) { mark(m_v.MeinRufzeichen, value); }
    qint32 MeinDok() const { return m_v.MeinDok; }
    void setMeinDok(qint32 value) { mark(m_v.MeinDok, value); }
    qint32 MeinLocator() const { return m_v.MeinLocator; }
    void setMeinLocator(qint32 value) { mark(m_v.MeinLocator, value); }
    qint32 MeineAntenne() const { return m_v.MeineAntenne; }
    void setMeineAntenne(qint32 value) { mark(m_v.MeineAntenne, value); }
    qint32 MeineStation() const { return m_v.MeineStation; }
    void setMeineStation(qint32 value) { mark(m_v.MeineStation, value); }
    bool SwlModus() const { return m_v.SwlModus; }
    void setSwlModus(bool value) { mark(m_v.SwlModus, value); }

    // The values of one QSO row as the record holds them.
    struct Values {
        QString CallRuft, CallRuftOp, CallRuftQth, QslVia, CallVerkehrtMit, Frequenz,
            Betriebsart, Rapport, Datum, Zeit, Bemerkung1, Bemerkung2, Dok, Locator, CqZone,
            ItuZone, KzQslAb, KzQslAn, DatumQslAb, DatumQslAn;
        qint32 QslAbNr = 0;
        bool SwlModus = false;
        qint32 MeinRufzeichen = 0, MeinDok = 0, MeinLocator = 0, MeineStation = 0,
               MeineAntenne = 0;
    };

private:
    template <typename T>
    void mark(T &member, const T &value)
    {
        if (!(member == value))
            m_isChanged = true;
        member = value;
    }

    QString m_pathDB;
    qint32 m_qsoNr = 0;
    bool m_isChanged = false;
    Values m_v;
    // What the row m_storedNr held when this record last loaded or stored it.
    Values m_stored;
    qint32 m_storedNr = 0;
};
