#pragma once
#include "awards/ZoneNumber.h"

#include <QSet>
#include <QString>

// The two zone kinds and what differs between them.
struct ZoneKind {
    const char *field;      // the zone field of tblLogbuch
    int count;              // zones 1 .. count
    const char *listType;   // SelZoneType of the QSO list
    const char *title;      // title of the report
    const char *label;      // label of a zone heading in the report

    static const ZoneKind &Cq();
    static const ZoneKind &Itu();
};

// The worked zones of one kind: the distinct zones 1 .. count that QSOs under the filters
// carry. A zone text counts by its number ("5" and "05" are one zone); a text that is no zone
// of the kind (no number, 0, beyond the kind's zones) counts nowhere.
class ZonesEvaluation {
public:
    // The distinct zone texts with their number of QSOs, under the filter conditions
    // (" AND ..." on tblLogbuch), ordered by the zone text.
    static QString Statement(const ZoneKind &kind, const QString &filterConditions);
    // Runs the statement on the database file; throws the engine's error.
    static ZonesEvaluation Run(const QString &pathDB, const ZoneKind &kind,
                               const QString &filterConditions);

    const QSet<int> &Zones() const { return m_zones; }
    bool Worked(int zone) const { return m_zones.contains(zone); }
    int Count() const { return int(m_zones.size()); }

private:
    QSet<int> m_zones;
};
