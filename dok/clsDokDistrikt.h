#pragma once
#include <QString>
#include <QtGlobal>

class ListView;
class QComboBox;

// The DOK catalogue: the districts (tblDistrikte) and the DOKs (tblDoks) of the logbook file.
// Loads one DOK by its code and fills the district selection box and the lists of districts
// and of the DOKs of one district. It only reads; every call opens the file read-only and
// closes it again. Each member reports its own failure in the error box
// "clsDokDistrikt - Member".
//
// District 22 holds the special DOKs; the box and the district list leave it out unless
// ShowAllDistrikt is set.
class clsDokDistrikt {
public:
    QString Dok() const { return m_dok; }
    QString Ortskenner() const { return m_ortskenner; }
    qint32 DistriktId() const { return m_distriktId; }
    bool NeverChange() const { return m_neverChange; }

    // The code of the DOK to load; never counts as a change.
    void setDok(const QString &tmpDok) { m_dok = tmpDok; }
    // Writing a value other than the one held (compared exactly) sets IsChanged.
    void setOrtskenner(const QString &tmpOrtskenner);
    void setDistriktId(qint32 tmpDistriktId);
    void setNeverChange(bool tmpNeverChange);
    bool IsChanged() const { return m_isChanged; }

    // Loads the DOK whose code Dok holds (letter case ignored); Dok then holds the code as
    // stored. A code that is not there empties the four fields, reports the inconsistency and
    // gives false.
    bool LoadDok();

    // The district whose DOKs LoadListViewDok lists, as the decimal text of its number.
    void setSelDistrikt(const QString &tmpSelDistrikt) { m_selDistrikt = tmpSelDistrikt; }

    // Entries "letter - name" with the district number as item data, by number; none chosen.
    void LoadComboBoxDistrikt(QComboBox *tmpComboBoxDistrikt);
    // Rows "DK" + number: letter, name; by number.
    void LoadListViewDistrikt(ListView *tmpListViewDistrikt);
    // Rows "OK" + code: code, name; the DOKs of SelDistrikt by code.
    void LoadListViewDok(ListView *tmpListViewDok);

    void setGridInLists(bool tmpGridInLists) { m_gridInLists = tmpGridInLists; }
    void setShowAllDistrikt(bool tmpShowAllDistrikt) { m_showAllDistrikt = tmpShowAllDistrikt; }
    void setPathDB(const QString &tmpPathDB) { m_pathDB = tmpPathDB; }

    // The number of the special district.
    static constexpr qint32 kSpecialDistrikt = 22;

private:
    bool shows(qint32 distrikt) const
    {
        return m_showAllDistrikt || distrikt != kSpecialDistrikt;
    }
    void resetList(ListView *list) const;

    bool m_isChanged = false;
    QString m_pathDB;
    bool m_gridInLists = false;
    bool m_showAllDistrikt = false;
    QString m_selDistrikt;
    QString m_dok;
    QString m_ortskenner;
    qint32 m_distriktId = 0;
    bool m_neverChange = false;
};
