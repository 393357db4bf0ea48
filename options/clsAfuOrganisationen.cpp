#include "options/clsAfuOrganisationen.h"

#include "platform/core/Errors.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

namespace {
const QString kTitle = QStringLiteral("clsAfuOrganisationen - ");

void ReportInconsistency(const QString &member)
{
    MsgBox(kInconsistencyText, Vb::Critical, kTitle + member);
}

// Runs work with the hourglass showing. A database error is shown under the member's title
// and gives false, as do the refusals work reports itself.
template <typename Work>
bool Guarded(const QString &member, Work &&work)
{
    Hourglass hourglass;
    try {
        return work(hourglass);
    } catch (const MurvexError &error) {
        hourglass.restore();
        ShowErrorBox(error, kTitle + member);
        return false;
    }
}

Recordset OpenOrganisations(Database &db)
{
    Recordset rs = db.OpenRecordset("tblOrganisationen", dbOpenTable);
    rs.SetIndex("IndexOrganisation");
    return rs;
}

// Moves rs to the organisation; one that is gone is an inconsistency of the data.
bool SeekOrganisation(Recordset &rs, qint32 id, Hourglass &hourglass, const QString &member)
{
    rs.Seek("=", id);
    if (!rs.NoMatch())
        return true;
    hourglass.restore();
    ReportInconsistency(member);
    return false;
}
} // namespace

void clsAfuOrganisationen::fillList(ListView *list, const QString &member, const QString &sql,
                                    const Column &first, const Column &second,
                                    int infoWidthTwips, bool points)
{
    Hourglass hourglass;
    m_listView = list;
    Recordset rs;
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        rs = db.OpenRecordset(sql, dbOpenDynaset);
        list->clearAll();
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            list->setHeadersVisible(true);
            list->setGridLines(m_gridInLists);
            list->addColumn(first.caption, first.widthTwips);
            list->addColumn(second.caption, second.widthTwips,
                            second.rightAligned ? Qt::AlignRight : Qt::AlignLeft);
            while (!rs.Eof()) {
                if (points) {
                    // Points of 0 mean the row records a member number only.
                    const QString stored = rs.Fields("Punkte").toStringOrEmpty().trimmed();
                    bool isNumber = false;
                    const double value = QString(stored).replace(',', '.').toDouble(&isNumber);
                    const QString shown = (stored.isEmpty() || (isNumber && value == 0))
                                              ? rs.Fields("Mitgliedsnr").toStringOrEmpty()
                                              : stored;
                    list->addRow(ListRow{"IP" + QString::number(rs.Fields("IP").toLongLong()),
                                         {rs.Fields("Org").toString(), shown}});
                } else {
                    const int row = list->addRow(
                        "IO" + QString::number(rs.Fields("IndexOrganisation").toLongLong()),
                        rs.Fields("Organisation").toString());
                    list->setCell(row, 1, rs.Fields("Organisationsname").toString());
                }
                rs.MoveNext();
            }
        } else if (m_showInfoWhenBlank) {
            list->addColumn("Hinweis zum Suchergebnis", infoWidthTwips);
            list->addRow(QString(), "Keine Daten gefunden !!!");
        }
    } catch (const MurvexError &error) {
        hourglass.restore();
        ShowErrorBox(error, kTitle + member);
    }
    rs.Close();
}

void clsAfuOrganisationen::LoadListView(ListView *tmpListView)
{
    const int width = ToTwips(tmpListView->width());
    fillList(tmpListView, "LoadListView",
             "SELECT tblOrganisationen.* From tblOrganisationen "
             "ORDER BY tblOrganisationen.Organisation;",
             {"Organisation", width / 5, false},
             {"Organisationsbezeichnung", width / 5 * 4 - 350, false}, 4000, false);
}

void clsAfuOrganisationen::LoadListViewPunkte(ListView *tmpListView)
{
    const int width = ToTwips(tmpListView->width());
    // QsoNr is a number: its decimal digits are all that enters the statement.
    fillList(tmpListView, "LoadListViewPunkte",
             "SELECT tblOrganisationenPunkte.IndexLogbuch, "
             "tblOrganisationenPunkte.IndexOrganisation as IP, "
             "[Organisation] & ' - ' & [Organisationsname] AS Org, "
             "tblOrganisationenPunkte.Mitgliedsnr, tblOrganisationenPunkte.Punkte "
             "FROM tblOrganisationen INNER JOIN tblOrganisationenPunkte "
             "ON tblOrganisationen.IndexOrganisation = tblOrganisationenPunkte.IndexOrganisation "
             "WHERE (((tblOrganisationenPunkte.IndexLogbuch)=" +
                 QString::number(m_qsoNr) + ")) ORDER BY Organisation;",
             {"Organisation", width - 1150, false}, {"M / P", 800, true}, 3000, true);
}

bool clsAfuOrganisationen::Load()
{
    return Guarded("Load", [&](Hourglass &hourglass) {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = OpenOrganisations(db);
        if (m_organisationId != 0) {
            if (!SeekOrganisation(rs, m_organisationId, hourglass, "Load"))
                return false;
            const QString organisation = rs.Fields("Organisation").toString();
            const QString name = rs.Fields("Organisationsname").toString();
            m_organisation = organisation;
            m_organisationName = name;
        } else {
            m_organisation.clear();
            m_organisationName.clear();
        }
        return true;
    });
}

bool clsAfuOrganisationen::Save()
{
    return Guarded("Save", [&](Hourglass &hourglass) {
        Database db = OpenDatabase(m_pathDB, false, false);
        Recordset rs = OpenOrganisations(db);
        if (m_organisationId != 0) {
            if (!SeekOrganisation(rs, m_organisationId, hourglass, "Save"))
                return false;
            rs.Edit();
        } else {
            rs.AddNew();
        }
        rs.Fields("Organisation") = m_organisation;
        rs.Fields("Organisationsname") = m_organisationName;
        m_organisationId = rs.Fields("IndexOrganisation").toInt();
        rs.Update();
        return true;
    });
}

bool clsAfuOrganisationen::Delete()
{
    return Guarded("Delete", [&](Hourglass &hourglass) {
        Database db = OpenDatabase(m_pathDB, false, false);
        Recordset organisations = OpenOrganisations(db);
        Recordset points = db.OpenRecordset("tblOrganisationenPunkte", dbOpenTable);
        points.SetIndex("IndexOrganisation");
        points.Seek("=", m_organisationId);
        if (!points.NoMatch()) {
            hourglass.restore();
            MsgBox(QString::fromUtf8("Diese Organisation kann nicht gelöscht werden,\r\n"
                                     "da sie noch benötigt wird !!!"),
                   Vb::Exclamation, Settings().AppName());
            return false;
        }
        if (!SeekOrganisation(organisations, m_organisationId, hourglass, "Delete"))
            return false;
        organisations.Delete();
        return true;
    });
}
