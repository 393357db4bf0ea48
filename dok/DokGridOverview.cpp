#include "dok/DokGridOverview.h"

#include "platform/db/Db.h"

#include <QHash>

QString DokGridOverview::CrosstabQuery(const QString &kind, const QString &districtCondition,
                                       const QString &year)
{
    QString where = "Where (((tblDoks.IndexDistrikt) " + districtCondition;
    if (year.isEmpty())
        where += " )) ";
    else
        where += ") AND ((Format(tblLogbuch.Datum,'yyyy'))=" + SqlLiteral(year) + ")) ";
    return "TRANSFORM Count(tblLogbuch.IndexLogbuch) AS [Anzahl] "
           "SELECT tblDoks.DOK, tblDoks.Ortskenner "
           "FROM tblDoks LEFT JOIN tblLogbuch ON tblDoks.DOK = tblLogbuch.DOK " +
           where +
           "GROUP BY tblDoks.DOK, tblDoks.Ortskenner "
           "ORDER BY tblDoks.DOK " +
           (kind == QLatin1String("F") ? QStringLiteral("PIVOT tblLogbuch.Frequenz;")
                                       : QStringLiteral("PIVOT tblLogbuch.Betriebsart;"));
}

QString DokGridOverview::Heading(const QString &kind, const QString &entry)
{
    if (kind != QLatin1String("F"))
        return entry;
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? entry : entry.left(blank);
}

DokGridOverview DokGridOverview::Read(const QString &pathDB, const QString &kind,
                                      const QString &districtCondition, const QString &year)
{
    DokGridOverview grid;
    grid.kind = kind;
    Database db = OpenDatabase(pathDB, false, true);
    Recordset list = kind == QLatin1String("F")
                         ? db.OpenRecordset(
                               "SELECT Frequenz From tblFrequenzen ORDER BY Sortiertfolge;")
                         : db.OpenRecordset(
                               "SELECT Betriebsart From tblBetriebsarten ORDER BY Betriebsart;");
    Recordset crosstab =
        db.OpenRecordset(CrosstabQuery(kind, districtCondition, year), dbOpenDynaset);

    // Each list entry's column, found by its text without regard to case.
    QHash<QString, int> columnOf;
    if (list.RecordCount() > 0)
        list.MoveFirst();
    while (!list.Eof()) {
        const QString entry = list.Fields(0).toStringOrEmpty();
        if (!columnOf.contains(entry.toLower()))
            columnOf.insert(entry.toLower(), int(grid.columns.size()));
        grid.columns << entry;
        list.MoveNext();
    }

    // The crosstab's value columns: their list column, or none ("<>" holds the DOKs without
    // any QSO; values missing from the list are not shown).
    std::vector<std::pair<int, int>> pivots;   // field index, column
    for (int field = 2; field < crosstab.FieldCount(); ++field) {
        const QString name = crosstab.FieldName(field);
        if (name == QLatin1String("<>"))
            continue;
        const auto it = columnOf.constFind(name.toLower());
        if (it != columnOf.constEnd())
            pivots.emplace_back(field, *it);
    }

    if (crosstab.RecordCount() > 0)
        crosstab.MoveFirst();
    while (!crosstab.Eof()) {
        Row row;
        row.dok = crosstab.Fields(0).toStringOrEmpty();
        row.name = crosstab.Fields(1).toStringOrEmpty();
        row.counts.assign(size_t(grid.columns.size()), 0);
        for (const auto &[field, column] : pivots) {
            const DbValue value = crosstab.Fields(field).Value();
            if (!value.isNull())
                row.counts[size_t(column)] += value.toLongLong();
        }
        grid.rows.push_back(std::move(row));
        crosstab.MoveNext();
    }
    return grid;
}
