#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace dbdetail {

// A cross-tab query: run `sql` (rows grouped by the row columns and the pivot value, the
// pivot value in column `pivotColumn`, the aggregate in `valueColumn`) and turn the pivot
// values into columns.
struct Crosstab {
    int rowColumns = 0;          // the first result columns are the row headings
    int pivotColumn = 0;
    int valueColumn = 0;
    QString valueName;           // the aggregate's alias ("Anzahl")
    QStringList fixedColumns;    // PIVOT ... IN (...): the column list, when given
};

// SQL text in the engine's dialect turned into SQLite SQL.
struct TranslatedQuery {
    QString sql;
    QString baseTable;           // set when the rows come from this one table (updatable)
    bool hasRowid = false;       // the first result column is the base table's rowid
    // With hasRowid: a query whose first column is the row id, in the result's order (empty
    // when the result cannot be read that way), the select list item by item ("*" as it
    // stands) and the FROM clause.
    QString idSql;
    // With hasRowid: the row ids alone, under the query's own conditions and order. Without
    // an order this may be planned otherwise than the query (over a covering index), so it
    // stands in for idSql only where both plans walk the same way.
    QString idOnlySql;
    QStringList selectItems;
    QString fromClause;
    bool isCrosstab = false;
    Crosstab crosstab;
};

// Answers whether a column of the query's tables (`qualifier` names the table when the SQL
// text does) holds text that compares without regard to case through its own collation: a
// Like pattern's fixed beginning may then use the column's index.
using CaseBlindColumn = std::function<bool(const QStringList &tables, const QString &qualifier,
                                           const QString &column)>;

TranslatedQuery TranslateJetSql(const QString &jetSql, bool addRowid,
                                const CaseBlindColumn &caseBlind = {});

}
