#include "statistics/StundenStatistik.h"

#include "platform/db/Db.h"

#include <QHash>
#include <QLocale>

namespace StundenStatistik {

namespace {

bool HasText(const DbValue &value)
{
    switch (value.type()) {
    case DbValue::Type::Text:
    case DbValue::Type::Date:
    case DbValue::Type::Time:
    case DbValue::Type::DateTime: return true;
    default: return false;
    }
}

// The number Format(field,'w') or Format(field,'hh') gives a field's value in a query, by
// `part` from the day and time its text names. A value that names none stands as it is and
// counts only as a whole number of its own; otherwise -1.
template <typename Part>
int FormatNumber(const DbValue &value, Part part)
{
    bool ok = false;
    int number = -1;
    if (HasText(value)) {
        QDate date;
        QTime time;
        if (ReadStoredDateTime(value.storedText(), &date, &time))
            return part(date, time);
        number = value.storedText().toInt(&ok);
    } else if (!value.isNull()) {
        number = value.toString().toInt(&ok);
    }
    return ok ? number : -1;
}

int Weekday(const DbValue &datum)
{
    return FormatNumber(datum, [](const QDate &date, const QTime &) { return EngineWeekday(date); });
}

int Hour(const DbValue &zeit)
{
    return FormatNumber(zeit, [](const QDate &, const QTime &time) { return time.hour(); });
}

}

QString Sql(const QString &datumVon, const QString &datumBis, const QString &frequenz,
            const QString &betriebsart)
{
    QString where = QStringLiteral("(((Datum) Between ") + datumVon + QStringLiteral(" And ")
                    + datumBis + QLatin1Char(')');
    if (!frequenz.isEmpty())
        where += QStringLiteral(" AND ((Frequenz)=") + SqlLiteral(frequenz) + QLatin1Char(')');
    if (!betriebsart.isEmpty())
        where += QStringLiteral(" AND ((Betriebsart)=") + SqlLiteral(betriebsart) + QLatin1Char(')');
    where += QLatin1Char(')');
    return QStringLiteral("SELECT Datum, Zeit FROM tblLogbuch WHERE ") + where + QLatin1Char(';');
}

Table Count(const QString &pathDB, const QString &sql)
{
    Database db = OpenDatabase(pathDB, false, true);
    Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
    Table table;
    // A logbook holds far fewer days than QSOs: each day's text is read once.
    QHash<QString, int> weekdays;
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        const DbValue datum = rs.Fields(0).Value();
        int day;
        if (HasText(datum)) {
            auto known = weekdays.constFind(datum.storedText());
            if (known == weekdays.constEnd())
                known = weekdays.insert(datum.storedText(), Weekday(datum));
            day = *known;
        } else {
            day = Weekday(datum);
        }
        // A QSO without a weekday or hour (no time) is not counted.
        if (day < 1 || day > 7)
            continue;
        const int hour = Hour(rs.Fields(1).Value());
        if (hour < 0 || hour > 23)
            continue;
        ++table.n[size_t(hour)][size_t(day - 1)];
    }
    return table;
}

bool IsSumCell(int row, int col)
{
    return (col == kGridCols - 1 && row >= 1) || (row == kGridRows - 1 && col >= 1);
}

std::vector<QStringList> GridTexts(const Table *table)
{
    std::vector<QStringList> grid(kGridRows, QStringList(kGridCols, QString()));
    const QLocale locale;
    grid[0][0] = QStringLiteral("UTC");
    for (int c = 1; c <= 7; ++c) {
        // Column 1 is Sunday; Qt counts Monday 1 .. Sunday 7.
        const int day = c == 1 ? 7 : c - 1;
        grid[0][size_t(c)] = locale.dayName(day, QLocale::ShortFormat);
    }
    grid[0][kGridCols - 1] = QStringLiteral("Summe");
    for (int r = 1; r <= 24; ++r)
        grid[size_t(r)][0] = QStringLiteral("%1 - %2").arg(r - 1, 2, 10, QLatin1Char('0'))
                                 .arg(r, 2, 10, QLatin1Char('0'));
    grid[kGridRows - 1][0] = QStringLiteral("Summe");
    if (!table)
        return grid;

    std::array<qint64, 7> columnSums{};
    qint64 total = 0;
    for (int h = 0; h < 24; ++h) {
        qint64 rowSum = 0;
        for (int d = 0; d < 7; ++d) {
            const qint64 count = table->n[size_t(h)][size_t(d)];
            if (count != 0)
                grid[size_t(h + 1)][size_t(d + 1)] = QString::number(count);
            rowSum += count;
            columnSums[size_t(d)] += count;
        }
        grid[size_t(h + 1)][kGridCols - 1] = QString::number(rowSum);
        total += rowSum;
    }
    for (int d = 0; d < 7; ++d)
        grid[kGridRows - 1][size_t(d + 1)] = QString::number(columnSums[size_t(d)]);
    grid[kGridRows - 1][kGridCols - 1] = QString::number(total);
    return grid;
}

}
