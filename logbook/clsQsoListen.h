#pragma once
#include <QString>
#include <QtGlobal>

class ListView;

// Lists QSOs in a list view: those of one call sign, award square, DOK or zone, or those whose
// outgoing QSL card is still to be dealt with. The owner sets the list type and switches once
// and the search values before each run of LoadListView; each run opens the database anew.
class clsQsoListen {
public:
    void setGridInLists(bool value) { m_gridInLists = value; }
    void setSearchWorkedCall(bool value) { m_searchWorkedCall = value; }
    void setSearchCall(const QString &value) { m_searchCall = value; }
    // Number of QSOs listed by the last completed run; 0 before the first.
    qint32 SearchResultCount() const { return m_searchResultCount; }
    void setSearchExtended(bool value) { m_searchExtended = value; }
    void setSearchPrefix(bool value) { m_searchPrefix = value; }
    void setShowInfoWhenBlank(bool value) { m_showInfoWhenBlank = value; }
    void setPathDB(const QString &value) { m_pathDB = value; }
    // Rebuilds the columns and rows of the list for the list type; errors show the error box
    // titled "clsQsoListen - LoadListView".
    void LoadListView(ListView *tmpListView);
    // "QsoZumCall", "QsoZumLocator", "QsoZumDok", "QsoZurZone", "QsoSpäterBearbeiten" or
    // "QslNochZuErstellen".
    void setListType(const QString &value) { m_listType = value; }
    void setSelFrequenz(const QString &value) { m_selFrequenz = value; }
    void setSelMittelfeld(const QString &value) { m_selMittelfeld = value; }
    void setSelDok(const QString &value) { m_selDok = value; }
    // "Cq" or "Itu".
    void setSelZoneType(const QString &value) { m_selZoneType = value; }
    void setSelZone(qint32 value) { m_selZone = value; }
    void setSelBetriebsart(const QString &value) { m_selBetriebsart = value; }
    // A four-digit year, or empty for no year filter.
    void setSelJahr(const QString &value) { m_selJahr = value; }

    // The search of the list type for the present values, over every field; throws when none
    // can be built.
    QString Statement() const;
    // The same search as LoadListView runs it: naming only the fields the list shows where
    // that saves reading the rest.
    QString ListStatement() const;

    // The information row of an empty result, which the windows recognise by its text.
    static constexpr const char *kNothingFound = "Keine passenden Qso's gefunden !!!";

private:
    QString callStatement(const QString &columns) const;
    QString m_listType;
    QString m_pathDB;
    bool m_gridInLists = false;
    bool m_showInfoWhenBlank = true;
    QString m_searchCall;
    bool m_searchExtended = true;
    bool m_searchPrefix = false;
    bool m_searchWorkedCall = false;
    QString m_selMittelfeld;
    QString m_selDok;
    QString m_selZoneType;
    qint32 m_selZone = 0;
    QString m_selFrequenz;
    QString m_selBetriebsart;
    QString m_selJahr;
    qint32 m_searchResultCount = 0;
};
