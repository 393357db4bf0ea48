#pragma once
#include <QString>
#include <QtGlobal>

// The values every new QSO starts with: the ids of the own call sign, DOK, locator, station
// and antenna, and the frequency and mode as text. Kept in the settings store, section
// "Vorgaben". The one instance is NewQsoDefaults(). Nothing is checked against the tables.
class clsVorgaben {
public:
    // Reads the seven keys in their fixed order. A stored id that is no number stops the
    // loading at that key with the error box; that key and the later ones keep their values.
    void LoadVorgaben();
    // Writes the seven keys in the same order. A key the store refuses stops the saving there
    // with the error box "clsVorgaben - SaveVorgaben"; the result then is False.
    bool SaveVorgaben();

    void setAppName(const QString &tmpAppName) { m_appName = tmpAppName; }

    void setRufzeichen(qint32 tmpRufzeichen) { m_rufzeichen = tmpRufzeichen; }
    void setFrequenz(const QString &tmpFrequenz) { m_frequenz = tmpFrequenz; }
    void setBetriebsart(const QString &tmpBetriebsart) { m_betriebsart = tmpBetriebsart; }
    void setDok(qint32 tmpDok) { m_dok = tmpDok; }
    void setAntenne(qint32 tmpAntenne) { m_antenne = tmpAntenne; }
    void setStation(qint32 tmpStation) { m_station = tmpStation; }
    void setLocator(qint32 tmpLocator) { m_locator = tmpLocator; }

    qint32 Dok() const { return m_dok; }
    qint32 Antenne() const { return m_antenne; }
    qint32 Station() const { return m_station; }
    qint32 Locator() const { return m_locator; }
    QString Frequenz() const { return m_frequenz; }
    QString Betriebsart() const { return m_betriebsart; }
    qint32 Rufzeichen() const { return m_rufzeichen; }

private:
    QString m_appName;
    qint32 m_rufzeichen = 0;
    qint32 m_dok = 0;
    qint32 m_locator = 0;
    qint32 m_antenne = 0;
    qint32 m_station = 0;
    QString m_frequenz;
    QString m_betriebsart;
};
