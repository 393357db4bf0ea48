#include "statistics/QsoStatistik.h"

#include "platform/db/Db.h"
#include "platform/db/StoredDateTime.h"
#include "statistics/StatistikFormat.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <map>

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

// The condition of every evaluation: the QSOs of the period.
QString PeriodCondition(const QString &datumVon, const QString &datumBis)
{
    return QStringLiteral(" FROM tblLogbuch WHERE (((tblLogbuch.Datum) Between ") + datumVon
           + QStringLiteral(" And ") + datumBis + QStringLiteral("));");
}

qint64 GroupQso(const Recordset &rs) { return rs.Fields("QSO").Value().toLongLongOrZero(); }

// The groups as the evaluation's own query gives them.
std::vector<GroupCount> CountByQuery(Database &db, int auswertung, const QString &datumVon,
                                     const QString &datumBis)
{
    Recordset rs = db.OpenRecordset(Sql(auswertung, datumVon, datumBis), dbOpenDynaset);
    std::vector<GroupCount> groups;
    for (; !rs.Eof(); rs.MoveNext())
        groups.push_back({GroupQso(rs), rs.Fields(0).Value(),
                          auswertung == ProBand ? rs.Fields("Band").toStringOrEmpty() : QString()});
    return groups;
}

// The period of a day's text as the query's Format names it (week "yyyy/ww", month
// "yyyy/mm", quarter "yyyy/q", year "yyyy"); false when the text names no day.
bool PeriodLabel(int auswertung, const QString &stored, QString *label)
{
    QDate date;
    QTime time;
    if (!ReadStoredDateTime(stored, &date, &time))
        return false;
    switch (auswertung) {
    case ProWoche:
        *label = FormatStoredDateTime(date, time, QStringLiteral("yyyy")) + u'/'
                 + FormatStoredDateTime(date, time, QStringLiteral("ww")).rightJustified(2, u'0');
        break;
    case ProMonat: *label = FormatStoredDateTime(date, time, QStringLiteral("yyyy\\/mm")); break;
    case ProQuartal: *label = FormatStoredDateTime(date, time, QStringLiteral("yyyy\\/q")); break;
    default: *label = FormatStoredDateTime(date, time, QStringLiteral("yyyy"));
    }
    return true;
}

// Week, month, quarter, year: the QSOs of each day counted in one walk, each day's period
// made once, the periods in the order of their texts. A day's text that names no day is
// left to the query, whose Format keeps such texts as they stand.
std::vector<GroupCount> CountPeriods(Database &db, int auswertung, const QString &datumVon,
                                     const QString &datumBis)
{
    QHash<QString, qint64> days;   // a logbook holds far fewer days than QSOs
    {
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Datum")
                                            + PeriodCondition(datumVon, datumBis),
                                        dbOpenDynaset);
        for (; !rs.Eof(); rs.MoveNext()) {
            const DbValue datum = rs.Fields(0).Value();
            if (datum.type() != DbValue::Type::Date && datum.type() != DbValue::Type::DateTime
                && datum.type() != DbValue::Type::Text)
                return CountByQuery(db, auswertung, datumVon, datumBis);
            ++days[datum.storedText()];
        }
    }
    std::map<QString, qint64> periods;
    QString label;
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        if (!PeriodLabel(auswertung, day.key(), &label))
            return CountByQuery(db, auswertung, datumVon, datumBis);
        periods[label] += day.value();
    }
    std::vector<GroupCount> groups;
    groups.reserve(periods.size());
    for (auto &[text, qso] : periods)
        groups.push_back({qso, DbValue(text), QString()});
    return groups;
}

// A text as the NOCASE collation compares it: A-Z folded, then byte by byte.
QByteArray CaseBlindKey(const QString &text)
{
    QByteArray key = text.toUtf8();
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

// Band order as the query sorts it: Null first, numbers by value, then texts.
bool SortsBefore(const DbValue &a, const DbValue &b)
{
    const auto rank = [](const DbValue &v) {
        switch (v.type()) {
        case DbValue::Type::Null: return 0;
        case DbValue::Type::Bool:
        case DbValue::Type::Int:
        case DbValue::Type::Double: return 1;
        default: return 2;
        }
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    if (rank(a) == 1)
        return a.toDouble() < b.toDouble();
    return rank(a) == 2 && CaseBlindKey(a.storedText()) < CaseBlindKey(b.storedText());
}

// Bands: the QSOs of each frequency text counted in one walk, then joined with the frequency
// list as the query joins them (without regard to case; a frequency that is not in the list
// is left out). A frequency written in several ways is one group under the way its first QSO
// in the walk writes it, as the query shows it; groups come in the order of the list's sort
// numbers, groups of the same number in the order of their frequencies.
std::vector<GroupCount> CountBands(Database &db, const QString &datumVon, const QString &datumBis)
{
    struct Written {
        QString text;
        qint64 qso = 0;
    };
    std::vector<Written> written;   // in the order of their first QSO
    {
        QHash<QString, size_t> known;
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Frequenz")
                                            + PeriodCondition(datumVon, datumBis),
                                        dbOpenDynaset);
        for (; !rs.Eof(); rs.MoveNext()) {
            const DbValue frequenz = rs.Fields(0).Value();
            if (frequenz.isNull())
                continue;
            if (frequenz.type() != DbValue::Type::Text)
                return CountByQuery(db, ProBand, datumVon, datumBis);
            auto at = known.constFind(frequenz.storedText());
            if (at == known.constEnd()) {
                at = known.insert(frequenz.storedText(), written.size());
                written.push_back({frequenz.storedText(), 0});
            }
            ++written[*at].qso;
        }
    }
    struct Band {
        DbValue band;
        DbValue order;
    };
    std::map<QByteArray, Band> bands;
    {
        Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Frequenz, Band, Sortiertfolge FROM tblFrequenzen"), dbOpenDynaset);
        for (; !rs.Eof(); rs.MoveNext()) {
            const DbValue frequenz = rs.Fields(0).Value();
            if (!frequenz.isNull())
                bands.emplace(CaseBlindKey(frequenz.toString()),
                              Band{rs.Fields(1).Value(), rs.Fields(2).Value()});
        }
    }
    struct Joined {
        GroupCount group;
        DbValue order;
    };
    std::map<QByteArray, Joined> joined;   // in the order of the frequencies
    for (const Written &w : written) {
        QByteArray key = CaseBlindKey(w.text);
        const auto band = bands.find(key);
        if (band == bands.end())
            continue;
        auto [at, added] = joined.try_emplace(std::move(key));
        if (added)
            at->second = {{0, DbValue(w.text), band->second.band.toStringOrEmpty()},
                          band->second.order};
        at->second.group.qso += w.qso;
    }
    std::vector<Joined> ordered;
    ordered.reserve(joined.size());
    for (auto &entry : joined)
        ordered.push_back(std::move(entry.second));
    std::stable_sort(ordered.begin(), ordered.end(), [](const Joined &a, const Joined &b) {
        return SortsBefore(a.order, b.order);
    });
    std::vector<GroupCount> groups;
    groups.reserve(ordered.size());
    for (Joined &j : ordered)
        groups.push_back(std::move(j.group));
    return groups;
}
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

std::vector<GroupCount> Count(const QString &pathDB, int auswertung, const QString &datumVon,
                              const QString &datumBis)
{
    if (!Valid(auswertung))
        return {};
    Database db = OpenDatabase(pathDB, false, true);
    switch (auswertung) {
    case ProBand: return CountBands(db, datumVon, datumBis);
    case ProWoche:
    case ProMonat:
    case ProQuartal:
    case ProJahr: return CountPeriods(db, auswertung, datumVon, datumBis);
    default: return CountByQuery(db, auswertung, datumVon, datumBis);
    }
}

Group ReadGroup(int auswertung, const GroupCount &count, double total)
{
    Group group;
    group.qso = count.qso;
    QStringList &cells = group.row.cells;
    switch (auswertung) {
    case ProBand: {
        const QString frequenz = count.value.toStringOrEmpty();
        const QString &band = count.band;
        cells << frequenz << band;
        group.row.key = QStringLiteral("SW") + band;
        group.chartLabel = frequenz;
        break;
    }
    case ProBetriebsart: {
        const QString mode = count.value.toStringOrEmpty();
        cells << mode;
        group.row.key = QStringLiteral("SW") + mode;
        group.chartLabel = mode;
        break;
    }
    case ProDatum: {
        const DbValue &value = count.value;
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
        const QString label = count.value.toStringOrEmpty();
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
