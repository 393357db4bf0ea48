#include "startup/clsDaten.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/widgets/ComboBoxFill.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"
#include "startup/modGlobals.h"

#include <QComboBox>

clsDaten &LookupLists()
{
    static clsDaten instance;
    return instance;
}

namespace {
const QString kClass = QStringLiteral("clsDaten - ");
}

QDate clsDaten::DatumVon() const
{
    return m_datumVon;
}

QDate clsDaten::DatumBis() const
{
    return m_datumBis;
}

void clsDaten::setPathDB(const QString &tmpPathDB)
{
    m_pathDB = tmpPathDB;
}

void clsDaten::setAnzahlJahre(qint32 tmpAnzahlJahre)
{
    m_anzahlJahre = tmpAnzahlJahre;
}

void clsDaten::LoadComboBoxJahr(QComboBox *tmpComboBoxJahr)
{
    try {
        const int current = ClockNowLocal().date().year();
        const qint64 first = qint64(current) - m_anzahlJahre + 1;
        // The date type holds the years 100 to 9999.
        if (first < 100 || first > 9999)
            throw MurvexError(5, "Ungültiger Prozeduraufruf oder ungültiges Argument");
        if (!tmpComboBoxJahr)
            return;
        ComboBoxFill fill(tmpComboBoxJahr);
        for (qint64 year = first; year <= current; ++year)
            fill.add(QString::number(year));
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "LoadComboBoxJahr");
    }
}

void clsDaten::LoadComboBox(QComboBox *box, const QString &table, Source source,
                            const char *textField, const char *idField, const QString &member)
{
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = db.OpenRecordset(table, source == Source::Table ? dbOpenTable
                                                                        : dbOpenDynaset);
        if (!box)
            return;
        // The filler selects no entry; what is selected afterwards is the caller's affair.
        ComboBoxFill fill(box);
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        while (!rs.Eof()) {
            fill.add(rs.Fields(textField).toString(),
                     idField ? QVariant(rs.Fields(idField).toInt()) : QVariant());
            rs.MoveNext();
        }
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + member);
    }
}

void clsDaten::LoadComboBoxZeitraum(QComboBox *tmpComboBoxZeitraum)
{
    LoadComboBox(tmpComboBoxZeitraum, "tblZeitraum", Source::Table, "ZeitraumLang", nullptr,
                 "LoadComboBoxZeitraum");
}

void clsDaten::LoadComboBoxFrequenz(QComboBox *tmpComboBoxFrequenz)
{
    LoadComboBox(tmpComboBoxFrequenz, "tblFrequenzen", Source::Dynaset, "Frequenz", nullptr,
                 "LoadComboBoxFrequenz");
}

void clsDaten::LoadComboBoxRufzeichen(QComboBox *tmpComboBoxRufzeichen)
{
    LoadComboBox(tmpComboBoxRufzeichen, "tblEigeneCalls", Source::Dynaset, "EigenesCall",
                 "IndexEigenesCall", "LoadComboBoxRufzeichen");
}

void clsDaten::LoadComboBoxAntenne(QComboBox *tmpComboBoxAntenne)
{
    LoadComboBox(tmpComboBoxAntenne, "tblAntennen", Source::Dynaset, "Antenne", "IndexAntenne",
                 "LoadComboBoxAntenne");
}

void clsDaten::LoadComboBoxStation(QComboBox *tmpComboBoxStation)
{
    LoadComboBox(tmpComboBoxStation, "tblStationen", Source::Dynaset, "Station", "IndexStation",
                 "LoadComboBoxStation");
}

void clsDaten::LoadComboBoxLocator(QComboBox *tmpComboBoxLocator)
{
    LoadComboBox(tmpComboBoxLocator, "tblLocator", Source::Dynaset, "Locator", "IndexLocator",
                 "LoadComboBoxLocator");
}

void clsDaten::LoadComboBoxDok(QComboBox *tmpComboBoxDok)
{
    LoadComboBox(tmpComboBoxDok, "tblEigeneDoks", Source::Dynaset, "Dok", "IndexDok",
                 "LoadComboBoxDok");
}

void clsDaten::LoadComboBoxBetriebsart(QComboBox *tmpComboBoxBetriebsart)
{
    LoadComboBox(tmpComboBoxBetriebsart, "tblBetriebsarten", Source::Dynaset, "Betriebsart",
                 nullptr, "LoadComboBoxBetriebsart");
}

void clsDaten::setZeitraum(const QString &tmpZeitraum)
{
    m_zeitraum = tmpZeitraum;
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = db.OpenRecordset("tblZeitraum", dbOpenTable);
        rs.SetIndex("ZeitraumLang");
        rs.Seek("=", tmpZeitraum);
        if (rs.NoMatch()) {
            m_datumVon = NoPeriodFrom();
            m_datumBis = NoPeriodTo();
            MsgBox(kInconsistencyText, Vb::Critical, kClass + "Zeitraum - Let");
            return;
        }
        m_datumVon = rs.Fields("DatumVon").toDate();
        m_datumBis = rs.Fields("DatumBis").toDate();
    } catch (const std::exception &error) {
        ShowErrorBox(error, kClass + "Zeitraum Let");
    }
}
