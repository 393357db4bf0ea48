#pragma once
#include <QString>

// The place name ("Ortskenner") of a DOK in the DOK catalogue `tblDoks`, which the main
// window shows beside the DOK of the calling station. Opens the logbook read-only for each
// lookup; an unknown DOK, an empty one or a failing lookup gives an empty name (a missing
// place name is all a failure costs there).
class DokPlaceLookup {
public:
    void setPathDB(const QString &tmpPathDB) { m_pathDB = tmpPathDB; }
    QString PlaceOf(const QString &dok) const;

private:
    QString m_pathDB;
};
