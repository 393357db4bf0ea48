#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// The crosstab behind the two grid pages of the DOK award status window and their report:
// for each catalogue DOK of a district (or of every district but the special one) the
// number of QSOs per frequency ("F") or per mode ("B"), any station and QSL state, and
// optionally of one year. With a year, DOKs without a QSO in it have no row.
//
// The columns are the entries of the frequency list (by its sort order) or of the mode list
// (alphabetical); a value that QSOs carry but the list lacks has no column. Counts are
// matched to their column without regard to letter case, as the database groups them.
struct DokGridOverview {
    struct Row {
        QString dok;
        QString name;                 // empty for a DOK without a name
        std::vector<qint64> counts;   // one per column; 0 for none
    };

    QString kind;
    QStringList columns;   // the list entries, full texts
    std::vector<Row> rows;

    // `districtCondition` is "= <number>" for one district or "<> 22" for all but the
    // special district. Throws the engine's error.
    static DokGridOverview Read(const QString &pathDB, const QString &kind,
                                const QString &districtCondition, const QString &year);
    static QString CrosstabQuery(const QString &kind, const QString &districtCondition,
                                 const QString &year);

    // The heading of a column: a mode as it stands, a frequency up to its first blank ("7 MHz"
    // shows as "7"; a frequency without a blank shows whole).
    static QString Heading(const QString &kind, const QString &entry);

    // The special district's condition.
    static QString AllDistricts() { return QStringLiteral("<> 22"); }
    static QString OneDistrict(qint32 id) { return "= " + QString::number(id); }
};
