#pragma once
#include <QPointer>
#include <QString>
#include <QtGlobal>

class ListView;

// The amateur radio organisations (tblOrganisationen) and the points or member numbers a QSO
// counts for them (tblOrganisationenPunkte). Holds one organisation at a time, loads, saves
// and deletes it by id, and fills list views with all organisations or with the rows of one
// QSO. Every member reports its own failure in the error box "clsAfuOrganisationen - Member".
class clsAfuOrganisationen {
public:
    void setGridInLists(bool value) { m_gridInLists = value; }
    void setPathDB(const QString &value) { m_pathDB = value; }
    QString OrganisationName() const { return m_organisationName; }
    qint32 OrganisationId() const { return m_organisationId; }
    QString Organisation() const { return m_organisation; }
    void setOrganisationName(const QString &value) { m_organisationName = value; }
    void setOrganisationId(qint32 value) { m_organisationId = value; }
    void setOrganisation(const QString &value) { m_organisation = value; }

    // Every organisation, by short name.
    void LoadListView(ListView *tmpListView);
    // The organisation rows of the QSO QsoNr, by short name.
    void LoadListViewPunkte(ListView *tmpListView);
    void setQsoNr(qint32 value) { m_qsoNr = value; }
    void setShowInfoWhenBlank(bool value) { m_showInfoWhenBlank = value; }

    // Reads organisation OrganisationId (id 0 empties both texts).
    bool Load();
    // Deletes organisation OrganisationId unless a QSO still counts for it.
    bool Delete();
    // Stores the texts in row OrganisationId, or in a new row when it is 0 (the id follows).
    bool Save();

private:
    struct Column {
        QString caption;
        int widthTwips;
        bool rightAligned;
    };
    struct Row {
        QString key, text, second;
    };
    void fillList(ListView *list, const QString &member, const QString &sql,
                  const Column &first, const Column &second, int infoWidthTwips, bool points);

    QString m_pathDB;
    bool m_gridInLists = false;
    bool m_showInfoWhenBlank = true;
    qint32 m_qsoNr = 0;
    qint32 m_organisationId = 0;
    QString m_organisation;
    QString m_organisationName;
    QPointer<ListView> m_listView;
};
