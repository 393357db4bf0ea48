#include "dok/clsDokDistrikt.h"

#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"

#include <QComboBox>
#include <QRegularExpression>

namespace {
const QString kClass = QStringLiteral("clsDokDistrikt - ");

// The districts in the order of their numbers.
Recordset OpenDistricts(Database &db)
{
    Recordset rs = db.OpenRecordset("tblDistrikte", dbOpenTable);
    rs.SetIndex("PrimaryKey");
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return rs;
}
} // namespace

void clsDokDistrikt::setOrtskenner(const QString &tmpOrtskenner)
{
    if (tmpOrtskenner != m_ortskenner)
        m_isChanged = true;
    m_ortskenner = tmpOrtskenner;
}

void clsDokDistrikt::setDistriktId(qint32 tmpDistriktId)
{
    if (tmpDistriktId != m_distriktId)
        m_isChanged = true;
    m_distriktId = tmpDistriktId;
}

void clsDokDistrikt::setNeverChange(bool tmpNeverChange)
{
    if (tmpNeverChange != m_neverChange)
        m_isChanged = true;
    m_neverChange = tmpNeverChange;
}

bool clsDokDistrikt::LoadDok()
{
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = db.OpenRecordset("tblDoks", dbOpenTable);
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", m_dok);
        if (rs.NoMatch()) {
            m_dok.clear();
            m_ortskenner.clear();
            m_distriktId = 0;
            m_neverChange = false;
            MsgBox(kInconsistencyText, Vb::Critical, kClass + "LoadDok");
            return false;
        }
        // Field by field, so a failing read leaves the fields after it as they were.
        m_dok = rs.Fields("Dok").toString();
        m_ortskenner = rs.Fields("Ortskenner").toStringOrEmpty();
        m_distriktId = rs.Fields("IndexDistrikt").toInt();
        m_neverChange = rs.Fields("NeverChange").isNull() ? false
                                                          : rs.Fields("NeverChange").toBool();
        m_isChanged = false;
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "LoadDok");
        return false;
    }
}

void clsDokDistrikt::LoadComboBoxDistrikt(QComboBox *tmpComboBoxDistrikt)
{
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = OpenDistricts(db);
        if (!tmpComboBoxDistrikt)
            return;
        tmpComboBoxDistrikt->clear();
        while (!rs.Eof()) {
            const qint32 distrikt = rs.Fields("IndexDistrikt").toInt();
            if (shows(distrikt)) {
                tmpComboBoxDistrikt->addItem(rs.Fields("DistriktKenner").toStringOrEmpty() +
                                                 " - " +
                                                 rs.Fields("Distrikt").toStringOrEmpty(),
                                             distrikt);
            }
            rs.MoveNext();
        }
        tmpComboBoxDistrikt->setCurrentIndex(-1);
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "LoadComboBoxDistrikt");
    }
}

void clsDokDistrikt::resetList(ListView *list) const
{
    list->clearAll();
    list->setHeadersVisible(true);
    list->setGridLines(m_gridInLists);
}

void clsDokDistrikt::LoadListViewDistrikt(ListView *tmpListViewDistrikt)
{
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = OpenDistricts(db);
        if (!tmpListViewDistrikt)
            return;
        resetList(tmpListViewDistrikt);
        tmpListViewDistrikt->addColumn(QStringLiteral("DK"), 500);
        tmpListViewDistrikt->addColumn(QStringLiteral("Distrikt"), 3175);
        while (!rs.Eof()) {
            const qint32 distrikt = rs.Fields("IndexDistrikt").toInt();
            if (shows(distrikt)) {
                tmpListViewDistrikt->addRow(
                    ListRow{"DK" + QString::number(distrikt),
                            {rs.Fields("DistriktKenner").toStringOrEmpty(),
                             rs.Fields("Distrikt").toStringOrEmpty()}});
            }
            rs.MoveNext();
        }
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "LoadListViewDistrikt");
    }
}

void clsDokDistrikt::LoadListViewDok(ListView *tmpListViewDok)
{
    try {
        // SelDistrikt names a district only in the decimal form of its number: "7", not
        // "07" or " 7". Any other text lists nothing.
        static const QRegularExpression decimal(QStringLiteral("^(0|-?[1-9][0-9]{0,9})$"));
        bool ok = decimal.match(m_selDistrikt).hasMatch();
        const qint64 number = ok ? m_selDistrikt.toLongLong(&ok) : 0;
        ok = ok && number == qint32(number);
        const QString sql = ok ? "SELECT Dok, Ortskenner FROM tblDoks WHERE IndexDistrikt = " +
                                     QString::number(number) + " ORDER BY Dok;"
                               : QStringLiteral("SELECT Dok, Ortskenner FROM tblDoks WHERE 1 = 0;");
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
        if (!tmpListViewDok)
            return;
        resetList(tmpListViewDok);
        tmpListViewDok->addColumn(QStringLiteral("Dok"), 700);
        tmpListViewDok->addColumn(QStringLiteral("Ortskenner"), 2975);
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        while (!rs.Eof()) {
            const QString dok = rs.Fields("Dok").toStringOrEmpty();
            tmpListViewDok->addRow(
                ListRow{"OK" + dok, {dok, rs.Fields("Ortskenner").toStringOrEmpty()}});
            rs.MoveNext();
        }
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "LoadListViewDok");
    }
}
