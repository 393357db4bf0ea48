#include "statistics/QsoStatistik.h"

#include "platform/db/Recordset.h"
#include "statistics/StatistikFormat.h"

#include <QLocale>

namespace QsoStatistik {

namespace {
// Head and tail of each query; the two date literals go between them.
struct QueryText {
    const char *head;
    const char *tail;
};

const QueryText kQueries[] = {
    {"SELECT DISTINCTROW tblLogbuch.Frequenz, COUNT(tblLogbuch.IndexLogbuch) AS QSO, "
     "tblFrequenzen.Band, tblFrequenzen.Sortiertfolge FROM "
     "tblFrequenzen INNER JOIN tblLogbuch ON tblFrequenzen.Frequenz = tblLogbuch.Frequenz "
     "WHERE (((tblLogbuch.Datum) Between ",
     "GROUP BY tblLogbuch.Frequenz, tblFrequenzen.Band, tblFrequenzen.Sortiertfolge "
     "ORDER BY tblFrequenzen.Sortiertfolge;"},
    {"SELECT DISTINCTROW Betriebsart, COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
     "tblLogbuch WHERE (((tblLogbuch.Datum) Between ",
     "GROUP BY Betriebsart ORDER BY Betriebsart;"},
    {"SELECT DISTINCTROW Datum, COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
     "tblLogbuch WHERE (((tblLogbuch.Datum) Between ",
     "GROUP BY Datum ORDER BY Datum;"},
    {"SELECT DISTINCTROW Format(Datum,'yyyy') & '/' & Format(Format(Datum,'ww'),'00') AS Woche, "
     "COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
     "tblLogbuch WHERE (((tblLogbuch.Datum) Between ",
     "GROUP BY Format(Datum,'yyyy') & '/' & Format(Format(Datum,'ww'),'00') "
     "ORDER BY Format(Datum,'yyyy') & '/' & Format(Format(Datum,'ww'),'00');"},
    {"SELECT DISTINCTROW Format(Datum,'yyyy\\/mm') AS Monat, "
     "COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
     "tblLogbuch WHERE (((tblLogbuch.Datum) Between ",
     "GROUP BY Format(Datum,'yyyy\\/mm') ORDER BY Format(Datum,'yyyy\\/mm');"},
    {"SELECT DISTINCTROW Format(Datum,'yyyy\\/q') AS Quartal, "
     "COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
     "tblLogbuch WHERE (((tblLogbuch.Datum) Between ",
     "GROUP BY Format(Datum,'yyyy\\/q') ORDER BY Format(Datum,'yyyy\\/q');"},
    {"SELECT DISTINCTROW Format(Datum,'yyyy') AS Jahr, "
     "COUNT(tblLogbuch.IndexLogbuch) AS QSO FROM "
     "tblLogbuch WHERE (((tblLogbuch.Datum) Between ",
     "GROUP BY Format(Datum,'yyyy') ORDER BY Format(Datum,'yyyy');"},
};

// The group column of the period evaluations.
const char *const kPeriodColumns[] = {"Woche", "Monat", "Quartal", "Jahr"};

bool Valid(int auswertung) { return auswertung >= ProBand && auswertung <= ProJahr; }
}

QStringList AuswertungTexte()
{
    return {"Qso pro Band", "Qso pro Betriebsart", "Qso pro Datum", "Qso pro Woche",
            "Qso pro Monat", "Qso pro Quartal", "Qso pro Jahr"};
}

QStringList DiagrammTypTexte()
{
    return {"2D-Balken", "3D-Balken", "2D-Linie", "3D-Linie",
            "2D-Fläche", "3D-Fläche", "2D-Stufen", "3D-Stufen"};
}

int DiagrammTypCode(int position)
{
    // Each flat type has the code one above its three-dimensional variant.
    static const int codes[] = {1, 0, 3, 2, 5, 4, 7, 6};
    return position >= 0 && position < int(std::size(codes)) ? codes[position] : 1;
}

QString Sql(int auswertung, const QString &datumVon, const QString &datumBis)
{
    if (!Valid(auswertung))
        return QString();
    const QueryText &q = kQueries[auswertung];
    return QString::fromUtf8(q.head) + datumVon + QStringLiteral(" And ") + datumBis
           + QStringLiteral(")) ") + QString::fromUtf8(q.tail);
}

std::vector<ListColumn> Columns(int auswertung)
{
    std::vector<ListColumn> columns;
    switch (auswertung) {
    case ProBand:
        columns = {{"Frequenz", 900}, {"Band", 700}};
        break;
    case ProBetriebsart:
        columns = {{"Betriebsart", 1600}};
        break;
    case ProDatum:
        columns = {{"WT", 450}, {"DatumSort", 0}, {"Datum", 1150}};
        break;
    default:
        if (!Valid(auswertung))
            return columns;
        columns = {{kPeriodColumns[auswertung - ProWoche], 1600}};
    }
    columns.push_back({"AnzQso", 0});
    columns.push_back({"Qso's", 800, Qt::AlignRight});
    columns.push_back({"AntQso", 0});
    columns.push_back({"Ant.%", 600, Qt::AlignRight});
    return columns;
}

QStringList HeadingsSortedByLeftColumn() { return {"Datum", "Qso's", "Ant.%"}; }

qint64 GroupQso(const Recordset &rs) { return rs.Fields("QSO").Value().toLongLongOrZero(); }

Group ReadGroup(int auswertung, const Recordset &rs, double total)
{
    Group group;
    group.qso = GroupQso(rs);
    QStringList &cells = group.row.cells;
    switch (auswertung) {
    case ProBand: {
        const QString frequenz = rs.Fields("Frequenz").toStringOrEmpty();
        const QString band = rs.Fields("Band").toStringOrEmpty();
        cells << frequenz << band;
        group.row.key = QStringLiteral("SW") + band;
        group.chartLabel = frequenz;
        break;
    }
    case ProBetriebsart: {
        const QString mode = rs.Fields("Betriebsart").toStringOrEmpty();
        cells << mode;
        group.row.key = QStringLiteral("SW") + mode;
        group.chartLabel = mode;
        break;
    }
    case ProDatum: {
        const DbValue value = rs.Fields("Datum").Value();
        const QDate date = value.isNull() ? QDate() : value.toDate();
        const QLocale locale;
        const QString shortDate = locale.toString(date, QLocale::ShortFormat);
        cells << (date.isValid() ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) : QString())
              << date.toString(QStringLiteral("yyyyMMdd"))
              << date.toString(QStringLiteral("dd.MM.yyyy"));
        group.row.key = QStringLiteral("SW") + shortDate;
        group.chartLabel = shortDate;
        break;
    }
    default: {
        const QString label = rs.Fields(kPeriodColumns[auswertung - ProWoche]).toStringOrEmpty();
        cells << label;
        group.row.key = QStringLiteral("SW") + label;
        group.chartLabel = label;
    }
    }
    const double share = total != 0 ? 100.0 * double(group.qso) / total : 0.0;
    // The hidden sort columns hold ten digits, enough for any count of a logbook.
    cells << StatistikFormat::Padded(group.qso, 10) << StatistikFormat::Grouped(double(group.qso))
          << StatistikFormat::Decimal(share, 3, 1) << StatistikFormat::Decimal(share, 1, 1);
    return group;
}

}
