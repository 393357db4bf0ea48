#include "awards/ZonesEvaluation.h"

#include "platform/db/Db.h"

const ZoneKind &ZoneKind::Cq()
{
    static const ZoneKind kind{"CqZone", CqZoneCount, "Cq",
                               "Gearbeitete CQ-Zonen - Einzelübersicht", "CQ-Zone : "};
    return kind;
}

const ZoneKind &ZoneKind::Itu()
{
    static const ZoneKind kind{"ItuZone", ItuZoneCount, "Itu",
                               "Gearbeitete ITU-Zonen - Einzelübersicht", "ITU-Zone : "};
    return kind;
}

QString ZonesEvaluation::Statement(const ZoneKind &kind, const QString &filterConditions)
{
    const QString field = QString::fromLatin1(kind.field);
    return "SELECT [" + field + "] AS Zone, Count(*) AS Anzahl FROM tblLogbuch WHERE [" + field
           + "] <> ''" + filterConditions + " GROUP BY [" + field + "] ORDER BY [" + field
           + "];";
}

ZonesEvaluation ZonesEvaluation::Run(const QString &pathDB, const ZoneKind &kind,
                                     const QString &filterConditions)
{
    ZonesEvaluation result;
    Database db = OpenDatabase(pathDB, false, true);
    Recordset rs = db.OpenRecordset(Statement(kind, filterConditions), dbOpenDynaset);
    for (; !rs.Eof(); rs.MoveNext())
        if (const auto zone = ZoneNumber(rs.Fields("Zone").toStringOrEmpty(), kind.count))
            result.m_zones.insert(*zone);
    return result;
}
