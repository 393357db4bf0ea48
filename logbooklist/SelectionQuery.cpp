#include "logbooklist/SelectionQuery.h"

#include "platform/core/Errors.h"
#include "platform/db/SqlText.h"
#include "startup/modSQLDateTime.h"

#include <QStringList>

namespace {
enum class Kind { Date, Time };

QString literal(Kind kind, const QString &text)
{
    const QString value = kind == Kind::Date ? SQLDate(text) : SQLTime(text);
    if (value.isEmpty())
        throw MurvexError(13, QStringLiteral("Typen unverträglich"));
    return value;
}

void addRange(QStringList &conditions, const char *field, Kind kind, const SelectionRange &range)
{
    if (!range.only)
        return;
    const QString name = QLatin1String(field);
    if (range.toSet)
        conditions << "(" + name + " Between " + literal(kind, range.from) + " And "
                          + literal(kind, range.to) + ")";
    else
        conditions << "(" + name + " = " + literal(kind, range.from) + ")";
}

void addEqual(QStringList &conditions, const char *field, const QString &text)
{
    if (!text.isEmpty())
        conditions << "(" + QLatin1String(field) + " = " + SqlLiteral(text) + ")";
}

const QLatin1String kHead("SELECT * FROM tblLogbuch");
const QLatin1String kOrder(" ORDER BY CallRuft, Datum, Zeit;");

void addPattern(QStringList &conditions, const char *field, const QString &text)
{
    if (!text.isEmpty())
        conditions << "(" + QLatin1String(field) + " Like " + SqlLiteral(text) + ")";
}
}

namespace SelectionQuery {
bool AnySet(const SelectionCriteria &c)
{
    return !c.frequenz.isEmpty() || !c.betriebsart.isEmpty() || !c.cqZone.isEmpty()
           || !c.ituZone.isEmpty() || !c.dok.isEmpty() || !c.locator.isEmpty() || c.datum.only
           || c.zeit.only || c.qslAbSet || c.qslAbDatum.only || c.qslAnSet || c.qslAnDatum.only
           || !c.callRuftOp.isEmpty() || !c.callRuftQth.isEmpty() || !c.bemerkung1.isEmpty()
           || !c.bemerkung2.isEmpty();
}

QString Statement(const SelectionCriteria &c)
{
    // The conditions in the fixed order of the criteria.
    QStringList conditions;
    addEqual(conditions, "Frequenz", c.frequenz);
    addEqual(conditions, "Betriebsart", c.betriebsart);
    addEqual(conditions, "CqZone", c.cqZone);
    addEqual(conditions, "ItuZone", c.ituZone);
    addPattern(conditions, "Dok", c.dok);
    addPattern(conditions, "Locator", c.locator);
    addRange(conditions, "Datum", Kind::Date, c.datum);
    addRange(conditions, "Zeit", Kind::Time, c.zeit);
    // A status letter is a pattern of one character; the empty letter finds empty states.
    if (c.qslAbSet)
        conditions << "(QslAb Like " + SqlLiteral(c.qslAbLetter) + ")";
    addRange(conditions, "DatumQslAb", Kind::Date, c.qslAbDatum);
    if (c.qslAnSet)
        conditions << "(QslAn Like " + SqlLiteral(c.qslAnLetter) + ")";
    addRange(conditions, "DatumQslAn", Kind::Date, c.qslAnDatum);
    addPattern(conditions, "CallRuftOp", c.callRuftOp);
    addPattern(conditions, "CallRuftQth", c.callRuftQth);
    addPattern(conditions, "Bemerkung1", c.bemerkung1);
    addPattern(conditions, "Bemerkung2", c.bemerkung2);

    QString sql = kHead;
    if (!conditions.isEmpty())
        sql += " WHERE " + conditions.join(QLatin1String(" AND "));
    return sql + kOrder;
}

QString RowsInTableOrder(const QString &statement, const QStringList &columns)
{
    QString rows = statement.endsWith(kOrder) ? statement.chopped(kOrder.size()) + u';' : statement;
    if (rows.startsWith(kHead) && !columns.isEmpty())
        rows = "SELECT " + columns.join(QLatin1String(", ")) + " FROM tblLogbuch"
               + rows.mid(kHead.size());
    return rows;
}

QString NumbersInListOrder(const QString &statement)
{
    return statement.startsWith(kHead)
               ? QStringLiteral("SELECT IndexLogbuch FROM tblLogbuch") + statement.mid(kHead.size())
               : statement;
}
}
