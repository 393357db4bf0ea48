#pragma once
#include <QPointer>
#include <QString>
#include <QtGlobal>

class ListView;

// One station of the frequency list (table tblFrequenzliste) in memory: loaded, saved, deleted
// and emptied by its InfoId (StationId, 0 for a new station not yet stored), with change
// tracking; and the list of all stations. The user hands it the application name, database
// path and grid-line switch before the first database operation.
//
// Every member traps its own failures in an error box titled "clsFrequenzliste - Member" and
// returns False; every database operation opens the file itself and closes it again.
class clsFrequenzliste {
public:
    void setGridInLists(bool tmpGridInLists) { m_gridInLists = tmpGridInLists; }
    void setPathDB(const QString &tmpPathDB) { m_pathDB = tmpPathDB; }
    void setAppName(const QString &tmpAppName) { m_appName = tmpAppName; }
    bool IsSaved() const { return m_isSaved; }
    bool IsChanged() const { return m_isChanged; }

    // Loads the row StationId; False (and the record as it was) when it is not there.
    bool LoadStation();
    // Asks, then deletes the row StationId and empties the record. True exactly when the row
    // was deleted; a new station (StationId 0) asks nothing.
    bool DeleteStation();
    // Adds the station (a new one takes its InfoId) or rewrites its row. False when the row is
    // gone or the save failed: then nothing is written and the record stays changed.
    bool SaveStation();
    // Fills the list with all stations, keyed "FL" + InfoId.
    bool LoadListFrequenzliste(ListView *tmpListView);
    // Empties the record for a new station.
    bool NewStation();

    // Tracked: a different value sets IsChanged (texts compared exactly, letter case counts).
    void setStation(const QString &tmpStation) { track(m_station, tmpStation); }
    void setDienst(const QString &tmpDienst) { track(m_dienst, tmpDienst); }
    void setFrequenz(double tmpFrequenz);
    void setBetriebsart(const QString &tmpBetriebsart) { track(m_betriebsart, tmpBetriebsart); }
    void setModus(const QString &tmpModus) { track(m_modus, tmpModus); }
    void setKanal(const QString &tmpKanal) { track(m_kanal, tmpKanal); }
    void setBemerkung(const QString &tmpBemerkung) { track(m_bemerkung, tmpBemerkung); }
    void setSendungsart(const QString &tmpSendungsart) { track(m_sendungsart, tmpSendungsart); }
    // Not tracked.
    void setStationId(qint32 tmpStationId) { m_stationId = tmpStationId; }

    qint32 StationId() const { return m_stationId; }
    QString Station() const { return m_station; }
    QString Dienst() const { return m_dienst; }
    double Frequenz() const { return m_frequenz; }
    QString Betriebsart() const { return m_betriebsart; }
    QString Modus() const { return m_modus; }
    QString Kanal() const { return m_kanal; }
    QString Bemerkung() const { return m_bemerkung; }
    QString Sendungsart() const { return m_sendungsart; }

private:
    void track(QString &field, const QString &value);

    QString m_appName;
    QString m_pathDB;
    bool m_isSaved = false;
    bool m_isChanged = false;
    qint32 m_stationId = 0;
    QString m_station, m_dienst;
    double m_frequenz = 0;
    QString m_betriebsart, m_modus, m_kanal, m_bemerkung, m_sendungsart;
    QPointer<ListView> m_list;
    bool m_gridInLists = false;
};
