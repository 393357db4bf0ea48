#include "logbook/DokPlaceLookup.h"

#include "platform/db/DbEngine.h"

QString DokPlaceLookup::PlaceOf(const QString &dok) const
{
    try {
        if (dok.trimmed().isEmpty())
            return QString();
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset doks = db.OpenRecordset("tblDoks", dbOpenTable);
        doks.SetIndex("PrimaryKey");
        doks.Seek("=", dok);
        const QString place =
            doks.NoMatch() ? QString() : doks.Fields("Ortskenner").toStringOrEmpty();
        doks.Close();
        db.Close();
        return place;
    } catch (const std::exception &) {
        return QString();
    }
}
