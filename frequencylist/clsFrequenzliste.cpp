#include "frequencylist/clsFrequenzliste.h"

#include "frequencylist/FrequenzText.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"

namespace {
const QString kClass = QStringLiteral("clsFrequenzliste - ");
const char *const kTable = "tblFrequenzliste";

// The table with its index "InfoId", positioned on the row `id` (NoMatch when it is gone).
Recordset SeekStation(Database &db, qint32 id)
{
    Recordset rs = db.OpenRecordset(QString::fromLatin1(kTable), dbOpenTable);
    rs.SetIndex(QStringLiteral("InfoId"));
    rs.Seek(QStringLiteral("="), DbValue(qint64(id)));
    return rs;
}

void ReportMissingKey(const char *member)
{
    MsgBox(QString::fromLatin1(kInconsistencyText), Vb::Critical, kClass + member);
}
}

void clsFrequenzliste::track(QString &field, const QString &value)
{
    if (field != value)
        m_isChanged = true;
    field = value;
}

void clsFrequenzliste::setFrequenz(double tmpFrequenz)
{
    if (m_frequenz != tmpFrequenz)
        m_isChanged = true;
    m_frequenz = tmpFrequenz;
}

bool clsFrequenzliste::LoadStation()
{
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = SeekStation(db, m_stationId);
        if (rs.NoMatch()) {
            ReportMissingKey("LoadStation");
            return false;
        }
        m_station = rs.Fields("Station").toStringOrEmpty();
        m_dienst = rs.Fields("Dienst").toStringOrEmpty();
        m_frequenz = rs.Fields("Frequenz").Value().toDoubleOrZero();
        m_betriebsart = rs.Fields("Betriebsart").toStringOrEmpty();
        m_modus = rs.Fields("Modus").toStringOrEmpty();
        m_kanal = rs.Fields("Kanal").toStringOrEmpty();
        m_bemerkung = rs.Fields("Bemerkung").toStringOrEmpty();
        m_sendungsart = rs.Fields("Sendungsart").toStringOrEmpty();
        m_isSaved = true;
        m_isChanged = false;
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "LoadStation");
        return false;
    }
}

bool clsFrequenzliste::SaveStation()
{
    try {
        Database db = OpenDatabase(m_pathDB, false, false);
        Recordset rs;
        qint32 id = m_stationId;
        if (m_stationId == 0) {
            rs = db.OpenRecordset(QString::fromLatin1(kTable), dbOpenTable);
            rs.SetIndex(QStringLiteral("InfoId"));
            rs.AddNew();
            id = rs.Fields("InfoId").toInt();
        } else {
            rs = SeekStation(db, m_stationId);
            if (rs.NoMatch()) {
                ReportMissingKey("SaveStation");
                return false;
            }
            rs.Edit();
        }
        rs.Fields("Station") = m_station;
        rs.Fields("Dienst") = m_dienst;
        rs.Fields("Frequenz") = m_frequenz;
        rs.Fields("Betriebsart") = m_betriebsart;
        rs.Fields("Modus") = m_modus;
        rs.Fields("Kanal") = m_kanal;
        rs.Fields("Bemerkung") = m_bemerkung;
        rs.Fields("Sendungsart") = m_sendungsart;
        rs.Update();
        // Only a stored row gives the new station its key.
        m_stationId = id;
        m_isSaved = true;
        m_isChanged = false;
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "SaveStation");
        return false;
    }
}

bool clsFrequenzliste::DeleteStation()
{
    // A new station is in no row: nothing to ask, nothing to delete.
    if (m_stationId == 0)
        return false;
    try {
        Database db = OpenDatabase(m_pathDB, false, false);
        Recordset rs = SeekStation(db, m_stationId);
        if (rs.NoMatch()) {
            ReportMissingKey("DeleteStation");
            return false;
        }
        const QString question = QStringLiteral("Station ") + rs.Fields("Station").toStringOrEmpty()
                                 + QStringLiteral(" wirklich löschen ???");
        if (MsgBox(question, Vb::YesNo | Vb::Question, m_appName) != Vb::Yes)
            return false;
        rs.Delete();
        NewStation();
        m_isSaved = true;
        m_isChanged = false;
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "DeleteStation");
        return false;
    }
}

bool clsFrequenzliste::NewStation()
{
    m_stationId = 0;
    m_station.clear();
    m_dienst.clear();
    m_betriebsart.clear();
    m_modus.clear();
    m_kanal.clear();
    m_bemerkung.clear();
    m_sendungsart.clear();
    m_frequenz = 0;
    m_isChanged = false;
    return true;
}

bool clsFrequenzliste::LoadListFrequenzliste(ListView *tmpListView)
{
    Hourglass hourglass;
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = db.OpenRecordset(QString::fromLatin1(kTable), dbOpenDynaset);
        m_list = tmpListView;
        if (!m_list)
            return true;
        m_list->clearColumns();
        m_list->clearRows();
        m_list->setHeadersVisible(true);
        m_list->setGridLines(m_gridInLists);
        m_list->addColumn(QStringLiteral("Station"), 1300);
        m_list->addColumn(QStringLiteral("Dienst"), 3000);
        m_list->addColumn(QStringLiteral("Frequenz"), 1200, Qt::AlignRight);
        m_list->addColumn(QStringLiteral("Betriebsart"), 1100);
        m_list->addColumn(QStringLiteral("Modus"), 1100);
        std::vector<ListRow> rows;
        rows.reserve(size_t(rs.RecordCount()));
        try {
            if (rs.RecordCount() > 0)
                rs.MoveFirst();
            for (; !rs.Eof(); rs.MoveNext()) {
                const DbValue frequenz = rs.Fields("Frequenz").Value();
                rows.push_back(ListRow{
                    QStringLiteral("FL") + QString::number(rs.Fields("InfoId").toLongLong()),
                    {rs.Fields("Station").toStringOrEmpty(), rs.Fields("Dienst").toStringOrEmpty(),
                     (frequenz.isNull() ? QString() : FrequenzText(frequenz.toDouble()))
                         + QStringLiteral(" KHz"),
                     rs.Fields("Betriebsart").toStringOrEmpty(),
                     rs.Fields("Modus").toStringOrEmpty()}});
            }
        } catch (...) {
            // The rows read before the failure stay in the list.
            m_list->appendRows(std::move(rows));
            throw;
        }
        m_list->appendRows(std::move(rows));
        // Station names stand whole; "Dienst" has room to give.
        m_list->fitColumn(0, 1);
        return true;
    } catch (const std::exception &error) {
        hourglass.restore();
        ShowErrorBox(error, kClass + "LoadListFrequenzliste");
        return false;
    }
}
