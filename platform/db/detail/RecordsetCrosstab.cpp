#include "platform/db/detail/RecordsetImpl.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <sqlite3.h>

// The cross-tab form: the grouped rows of the query become one row per row heading, with one
// column per pivot value (sorted; a Null pivot value gives the column "<>").
namespace dbdetail {

void RecordsetImpl::loadCrosstab(const TranslatedQuery &q)
{
    Stmt stmt = conn->prepare(q.sql);
    const Crosstab &ct = q.crosstab;
    const int rowCols = ct.rowColumns;
    std::vector<ColKind> rowKinds;
    for (int i = 0; i < rowCols; ++i) {
        ResultColumn col;
        col.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        col.lowerLatin1 = LowerLatin1(col.name);
        col.kind = KindOfDeclType(sqlite3_column_decltype(stmt, i));
        rowKinds.push_back(col.kind);
        columns.push_back(col);
    }
    const ColKind pivotKind = KindOfDeclType(sqlite3_column_decltype(stmt, ct.pivotColumn));

    struct Row { std::vector<DbValue> heads; std::map<QString, DbValue> cells; };
    std::vector<Row> rows;
    QHash<QString, int> rowIndex;
    // Pivot headings: key (lower case) -> shown text and sort value.
    struct Heading { QString text; DbValue sortValue; bool isNull = false; };
    QHash<QString, Heading> headings;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<DbValue> heads;
        QString key;
        for (int i = 0; i < rowCols; ++i) {
            heads.push_back(Connection::read(stmt, i, rowKinds[size_t(i)]));
            key += heads.back().debugText().toLower() + QChar(0x1f);
        }
        int r;
        if (auto it = rowIndex.constFind(key); it != rowIndex.constEnd()) {
            r = it.value();
        } else {
            r = int(rows.size());
            rowIndex.insert(key, r);
            rows.push_back({heads, {}});
        }
        const DbValue pivot = Connection::read(stmt, ct.pivotColumn, pivotKind);
        Heading h;
        if (pivot.isNull()) {
            h.text = QStringLiteral("<>");
            h.isNull = true;
        } else {
            h.text = pivot.toString();
            h.sortValue = pivot;
        }
        const QString hkey = h.isNull ? QStringLiteral("\x01<>") : h.text.toLower();
        if (!headings.contains(hkey))
            headings.insert(hkey, h);
        rows[size_t(r)].cells[hkey] = Connection::read(stmt, ct.valueColumn, ColKind::Plain);
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        conn->raise(rc, q.sql);
    }

    QStringList keys;
    if (!ct.fixedColumns.isEmpty()) {
        for (const QString &c : ct.fixedColumns) {
            keys << c.toLower();
            if (!headings.contains(c.toLower()))
                headings.insert(c.toLower(), Heading{c, {}, false});
        }
    } else {
        keys = headings.keys();
        // One order over every kind of pivot value (std::sort needs a strict weak order):
        // the Null column first, then numbers by value, then days, then texts without case.
        const auto rank = [](const Heading &h) {
            if (h.isNull) return 0;
            switch (h.sortValue.type()) {
            case DbValue::Type::Int:
            case DbValue::Type::Double:
            case DbValue::Type::Bool: return 1;
            case DbValue::Type::Date:
            case DbValue::Type::DateTime:
            case DbValue::Type::Time: return 2;
            default: return 3;
            }
        };
        std::sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
            const Heading &ha = headings[a];
            const Heading &hb = headings[b];
            const int ra = rank(ha), rb = rank(hb);
            if (ra != rb) return ra < rb;
            if (ra == 1) return ha.sortValue.toDouble() < hb.sortValue.toDouble();
            if (ra == 2) return ha.sortValue.storedText() < hb.sortValue.storedText();
            return ha.text.compare(hb.text, Qt::CaseInsensitive) < 0;
        });
    }
    for (const QString &k : keys) {
        ResultColumn col;
        col.name = headings[k].text;
        col.lowerLatin1 = LowerLatin1(col.name);
        col.kind = ColKind::Plain;
        columns.push_back(col);
    }
    m_store.reset(int(columns.size()));
    for (const Row &row : rows) {
        std::vector<DbValue> values = row.heads;
        for (const QString &k : keys) {
            auto it = row.cells.find(k);
            values.push_back(it == row.cells.end() ? DbValue() : it->second);
        }
        appendRow(values, 0);
    }
    m_loaded = true;
    m_pos = nextLive(0);
}

}
