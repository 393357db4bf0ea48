#include "logbook/clsLogbuch.h"

#include "logbook/clsVorgaben.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"

#include <functional>
#include <vector>

namespace {
const QString kTable = QStringLiteral("tblLogbuch");
const QString kPrimaryKey = QStringLiteral("PrimaryKey");

QString title(const char *member)
{
    return QStringLiteral("clsLogbuch - ") + QLatin1String(member);
}

void showInconsistency(const char *member)
{
    MsgBox(QString::fromUtf8(kInconsistencyText), Vb::Critical, title(member));
}

// A text as the table takes it: an empty text stays an empty text, never Null.
DbValue text(const QString &value)
{
    return DbValue(value.isNull() ? QStringLiteral("") : value);
}

// A QSL date: Null while empty, else its text "dd.mm.yyyy" (the store keeps it as a date).
DbValue optionalDate(const QString &value)
{
    return value.isEmpty() ? DbValue::Null() : DbValue(value);
}

QString dayText(const Field &field)
{
    return field.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString optionalDayText(const Field &field)
{
    return field.isNull() ? QString() : dayText(field);
}

// One field of the row as the record writes it, with the value from the last load or store.
struct FieldWrite {
    const char *name;
    DbValue value;
    DbValue stored;
    bool always;   // the search columns are derived anew on every save
};

std::vector<FieldWrite> fieldWrites(const clsLogbuch::Values &v, const clsLogbuch::Values &s)
{
    return {
        {"CallRuft", text(v.CallRuft), text(s.CallRuft), false},
        {"CallSelect", text(GetBaseCall(v.CallRuft)), DbValue(), true},
        {"CallRuftOp", text(v.CallRuftOp), text(s.CallRuftOp), false},
        {"CallRuftQth", text(v.CallRuftQth), text(s.CallRuftQth), false},
        {"QslVia", text(v.QslVia), text(s.QslVia), false},
        {"CallVerkehrtMit", text(v.CallVerkehrtMit), text(s.CallVerkehrtMit), false},
        {"CallVerkehrtMitSelect", text(GetBaseCall(v.CallVerkehrtMit)), DbValue(), true},
        {"Frequenz", text(v.Frequenz), text(s.Frequenz), false},
        {"Betriebsart", text(v.Betriebsart), text(s.Betriebsart), false},
        {"Rapport", text(v.Rapport), text(s.Rapport), false},
        {"Datum", text(v.Datum), text(s.Datum), false},
        {"Zeit", text(v.Zeit), text(s.Zeit), false},
        {"Bemerkung1", text(v.Bemerkung1), text(s.Bemerkung1), false},
        {"Bemerkung2", text(v.Bemerkung2), text(s.Bemerkung2), false},
        {"Dok", text(v.Dok), text(s.Dok), false},
        {"Locator", text(v.Locator), text(s.Locator), false},
        {"CqZone", text(v.CqZone), text(s.CqZone), false},
        {"ItuZone", text(v.ItuZone), text(s.ItuZone), false},
        {"QslAb", text(v.KzQslAb), text(s.KzQslAb), false},
        {"QslAn", text(v.KzQslAn), text(s.KzQslAn), false},
        {"DatumQslAb", optionalDate(v.DatumQslAb), optionalDate(s.DatumQslAb), false},
        {"DatumQslAn", optionalDate(v.DatumQslAn), optionalDate(s.DatumQslAn), false},
        {"QslAbNr", DbValue(v.QslAbNr), DbValue(s.QslAbNr), false},
        {"SwlModus", DbValue(v.SwlModus), DbValue(s.SwlModus), false},
        {"EigenesCall", DbValue(v.MeinRufzeichen), DbValue(s.MeinRufzeichen), false},
        {"EigenerDok", DbValue(v.MeinDok), DbValue(s.MeinDok), false},
        {"EigenerLocator", DbValue(v.MeinLocator), DbValue(s.MeinLocator), false},
        {"EigeneStation", DbValue(v.MeineStation), DbValue(s.MeineStation), false},
        {"EigeneAntenne", DbValue(v.MeineAntenne), DbValue(s.MeineAntenne), false},
    };
}

// Reads the row the recordset stands on. Fields that older rows may hold as Null read as
// empty; a Null anywhere else fails the read.
clsLogbuch::Values readRow(const Recordset &rs)
{
    clsLogbuch::Values v;
    v.MeinRufzeichen = rs.Fields("EigenesCall").toInt();
    v.MeinDok = rs.Fields("EigenerDok").toInt();
    v.MeinLocator = rs.Fields("EigenerLocator").toInt();
    v.MeineStation = rs.Fields("EigeneStation").toInt();
    v.MeineAntenne = rs.Fields("EigeneAntenne").toInt();
    v.CallRuft = rs.Fields("CallRuft").toString();
    v.CallRuftOp = rs.Fields("CallRuftOp").toStringOrEmpty();
    v.CallRuftQth = rs.Fields("CallRuftQth").toStringOrEmpty();
    v.QslVia = rs.Fields("QslVia").toStringOrEmpty();
    v.CallVerkehrtMit = rs.Fields("CallVerkehrtMit").toString();
    v.Frequenz = rs.Fields("Frequenz").toString();
    v.Betriebsart = rs.Fields("Betriebsart").toString();
    v.Rapport = rs.Fields("Rapport").toString();
    v.Datum = dayText(rs.Fields("Datum"));
    v.Zeit = rs.Fields("Zeit").toTime().toString(QStringLiteral("HH:mm:ss"));
    v.Bemerkung1 = rs.Fields("Bemerkung1").toStringOrEmpty();
    v.Bemerkung2 = rs.Fields("Bemerkung2").toStringOrEmpty();
    v.Dok = rs.Fields("Dok").toStringOrEmpty();
    v.Locator = rs.Fields("Locator").toStringOrEmpty();
    v.CqZone = rs.Fields("CqZone").toStringOrEmpty();
    v.ItuZone = rs.Fields("ItuZone").toStringOrEmpty();
    v.KzQslAb = rs.Fields("QslAb").toStringOrEmpty();
    v.KzQslAn = rs.Fields("QslAn").toStringOrEmpty();
    v.DatumQslAb = optionalDayText(rs.Fields("DatumQslAb"));
    v.DatumQslAn = optionalDayText(rs.Fields("DatumQslAn"));
    v.QslAbNr = rs.Fields("QslAbNr").toInt();
    v.SwlModus = rs.Fields("SwlModus").toBool();
    return v;
}

// How an operation reaches its row of tblLogbuch: only a stored row, or also a new one
// (QsoNr 0, where the recordset stands on no row).
enum class Reach { Stored, StoredOrNew };

// The one way the record reaches its row: opens the table of the file (read-only when the
// operation only reads), seeks the row `qsoNr` by the primary key unless it is a new one, and
// runs `work` on the recordset. A row that is not there shows the inconsistency box. Any
// error shows the error box titled for `member`. The database and recordset are closed on
// every way out; the result is false unless `work` gives true.
bool onRow(const QString &pathDB, qint32 qsoNr, Reach reach, bool readOnly, const char *member,
           const std::function<bool(Recordset &rs, bool isNew)> &work)
{
    try {
        Database db = OpenDatabase(pathDB, false, readOnly);
        Recordset rs = db.OpenRecordset(kTable, dbOpenTable);
        const bool isNew = reach == Reach::StoredOrNew && qsoNr == 0;
        if (!isNew) {
            rs.SetIndex(kPrimaryKey);
            rs.Seek(QStringLiteral("="), DbValue(qsoNr));
            if (rs.NoMatch()) {
                showInconsistency(member);
                return false;
            }
        }
        return work(rs, isNew);
    } catch (const std::exception &error) {
        ShowErrorBox(error, title(member));
        return false;
    }
}
}

std::optional<qint32> clsLogbuch::CountQslLabel()
{
    try {
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Count(IndexLogbuch) AS AnzLabel From tblLogbuch WHERE "
                           "(((QslAb)='N'));"),
            dbOpenDynaset);
        Hourglass hourglass;
        qint32 count = 0;
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            count = rs.Fields("AnzLabel").toInt();
        }
        return count;
    } catch (const std::exception &error) {
        ShowErrorBox(error, title("CountQslLabel"));
        return std::nullopt;
    }
}

bool clsLogbuch::LoadQso()
{
    return onRow(m_pathDB, m_qsoNr, Reach::Stored, true, "LoadQso", [&](Recordset &rs, bool) {
        // Read the whole row first, so a failing field never leaves a mixture of two QSOs.
        const Values row = readRow(rs);
        m_v = row;
        m_stored = row;
        m_storedNr = m_qsoNr;
        m_isChanged = false;
        return true;
    });
}

bool clsLogbuch::SaveQso()
{
    return onRow(m_pathDB, m_qsoNr, Reach::StoredOrNew, false, "SaveQso",
                 [&](Recordset &rs, bool isNew) {
        if (isNew)
            rs.AddNew();
        else
            rs.Edit();
        // A new row gets every field; a stored row only what this record changed since it
        // last read or wrote that row, so marks that others made meanwhile survive.
        const bool everyField = isNew || m_storedNr != m_qsoNr;
        for (const FieldWrite &write : fieldWrites(m_v, m_stored))
            if (everyField || write.always || write.value != write.stored)
                rs.Fields(QLatin1String(write.name)) = write.value;
        const qint32 newNr = isNew ? rs.Fields("IndexLogbuch").toInt() : m_qsoNr;
        rs.Update();
        m_qsoNr = newNr;
        m_stored = m_v;
        m_storedNr = newNr;
        m_isChanged = false;
        return true;
    });
}

bool clsLogbuch::DeleteQso()
{
    // The file is opened for writing before the number is looked at, also for a new QSO.
    return onRow(m_pathDB, m_qsoNr, Reach::StoredOrNew, false, "DeleteQso",
                 [&](Recordset &rs, bool isNew) {
        if (!isNew)
            rs.Delete();
        m_isChanged = false;
        return true;
    });
}

bool clsLogbuch::NewQso()
{
    try {
        const clsVorgaben &defaults = NewQsoDefaults();
        Values v;
        v.MeinRufzeichen = defaults.Rufzeichen();
        v.MeinDok = defaults.Dok();
        v.MeinLocator = defaults.Locator();
        v.MeineStation = defaults.Station();
        v.MeineAntenne = defaults.Antenne();
        v.Frequenz = defaults.Frequenz();
        v.Betriebsart = defaults.Betriebsart();
        v.Datum = UtcDate;
        v.Zeit = UtcTime;
        v.Bemerkung1 = CurrentVorlage;
        v.KzQslAb = QStringLiteral("N");
        v.KzQslAn = QStringLiteral("K");
        v.QslAbNr = 0;
        v.SwlModus = Settings().SwlModus();
        m_qsoNr = 0;
        m_v = v;
        m_stored = Values();
        m_storedNr = 0;
        m_isChanged = false;
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(error, title("NewQso"));
        return false;
    }
}
