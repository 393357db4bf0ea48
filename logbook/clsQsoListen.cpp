#include "logbook/clsQsoListen.h"

#include "logbook/clsQslAbAn.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/ListView.h"
#include "platform/db/Db.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"

#include <QRegularExpression>
#include <array>
#include <vector>

namespace {
// A text value inside SQL text: in single quotes, every inner quote doubled.
QString literal(const QString &value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// The year filter as bare digits; anything that is not a whole number is refused.
QString yearDigits(const QString &year)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString trimmed = year.trimmed();
    if (!digits.match(trimmed).hasMatch())
        throw MurvexError(13, QStringLiteral("Typen unverträglich (das Jahr \"%1\" ist keine "
                                             "ganze Zahl)").arg(year));
    return QString::number(trimmed.toInt());
}

struct Column {
    const char *caption;
    int width;
};

constexpr std::array<Column, 7> kSharedColumns{{
    {"Rufzeichen", 1300},
    {"Qsl via", 900},
    {"DatumSort", 0},
    {"Datum", 1000},
    {"Zeit", 600},
    {"Frequenz", 950},
    {"Betriebsart", 950},
}};

// The further cells of a list type after the shared ones.
enum class Extra { None, QslStatus, Rst, RstWorked1200, RstWorked1300 };

Extra extraFor(const QString &listType)
{
    if (listType == QLatin1String("QsoZumCall"))
        return Extra::QslStatus;
    if (listType == QLatin1String("QsoZumLocator"))
        return Extra::Rst;
    if (listType == QLatin1String("QsoZumDok"))
        return Extra::RstWorked1200;
    if (listType == QStringLiteral("QsoSpäterBearbeiten") ||
        listType == QLatin1String("QslNochZuErstellen"))
        return Extra::RstWorked1300;
    return Extra::None;
}

void addColumns(ListView &list, Extra extra)
{
    for (const Column &column : kSharedColumns)
        list.addColumn(QString::fromUtf8(column.caption), column.width);
    switch (extra) {
    case Extra::QslStatus:
        list.addColumn(QStringLiteral("Qsl-Status"), 1900);
        break;
    case Extra::Rst:
        list.addColumn(QStringLiteral("RST"), 550);
        break;
    case Extra::RstWorked1200:
    case Extra::RstWorked1300:
        list.addColumn(QStringLiteral("RST"), 550);
        list.addColumn(QStringLiteral("In Qso mit"), extra == Extra::RstWorked1200 ? 1200 : 1300);
        break;
    case Extra::None:
        break;
    }
}

// The date cells "yyyymmdd" and "dd.mm.yyyy". A day the store hands over in its own form
// "yyyy-mm-dd" is cut apart directly (lists of a whole logbook format millions of them); any
// other value goes through the date conversion.
void appendDateCells(QStringList &cells, const DbValue &value)
{
    const QString &stored = value.storedText();
    if (value.type() == DbValue::Type::Date && stored.size() == 10 && stored[4] == u'-' &&
        stored[7] == u'-') {
        const QStringView s(stored);
        QString sortable;
        sortable.reserve(8);
        sortable.append(s.mid(0, 4)).append(s.mid(5, 2)).append(s.mid(8, 2));
        QString shown;
        shown.reserve(10);
        shown.append(s.mid(8, 2)).append(u'.').append(s.mid(5, 2)).append(u'.').append(s.mid(0, 4));
        cells.append(sortable);
        cells.append(shown);
        return;
    }
    const QDate day = value.toDate();
    cells.append(day.toString(QStringLiteral("yyyyMMdd")));
    cells.append(day.toString(QStringLiteral("dd.MM.yyyy")));
}

// The time cell "hh:nn", cut from the stored "hh:mm:ss" where it can be.
QString timeCell(const DbValue &value)
{
    const QString &stored = value.storedText();
    if (value.type() == DbValue::Type::Time && stored.size() == 8 && stored[2] == u':')
        return stored.left(5);
    return value.toTime().toString(QStringLiteral("HH:mm"));
}

// The field positions of the result, looked up once per run.
struct Fields {
    int index, call, via, datum, zeit, frequenz, betriebsart, qslAn, rapport, worked;
};

int fieldIndex(const Recordset &rs, const QString &name)
{
    const QStringList names = rs.FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // Unknown name: let the recordset raise its own error.
    rs.Fields(name);
    return -1;
}

ListRow readRow(const Recordset &rs, const Fields &f, Extra extra)
{
    ListRow row;
    row.key = QStringLiteral("IL") + QString::number(rs.Fields(f.index).toLongLong());
    row.cells.reserve(9);
    row.cells.append(rs.Fields(f.call).toString());
    row.cells.append(rs.Fields(f.via).toStringOrEmpty());
    appendDateCells(row.cells, rs.Fields(f.datum).Value());
    row.cells.append(timeCell(rs.Fields(f.zeit).Value()));
    row.cells.append(rs.Fields(f.frequenz).toString());
    row.cells.append(rs.Fields(f.betriebsart).toString());
    switch (extra) {
    case Extra::QslStatus:
        row.cells.append(QslCodes().GetTextQslAn(rs.Fields(f.qslAn).toStringOrEmpty()));
        break;
    case Extra::Rst:
        row.cells.append(rs.Fields(f.rapport).toString());
        break;
    case Extra::RstWorked1200:
    case Extra::RstWorked1300:
        row.cells.append(rs.Fields(f.rapport).toString());
        row.cells.append(rs.Fields(f.worked).toString());
        break;
    case Extra::None:
        break;
    }
    return row;
}
}

QString clsQsoListen::Statement() const
{
    if (m_listType == QLatin1String("QsoZumCall")) {
        const QString key = m_searchExtended ? GetBaseCall(m_searchCall) : m_searchCall;
        QString column;
        if (m_searchExtended)
            column = m_searchWorkedCall ? "CallVerkehrtMitSelect" : "CallSelect";
        else
            column = m_searchWorkedCall ? "CallVerkehrtMit" : "CallRuft";
        if (m_searchPrefix)
            return "SELECT * From tblLogbuch WHERE ((" + column + " Like " +
                   literal(key + "*") + "));";
        return "SELECT * From tblLogbuch WHERE ((" + column + "=" + literal(key) + "));";
    }
    if (m_listType == QStringLiteral("QsoSpäterBearbeiten"))
        return "SELECT * FROM tblLogbuch WHERE QslAb='S' ORDER BY CallRuft, Datum, Zeit;";
    if (m_listType == QLatin1String("QslNochZuErstellen"))
        return "SELECT * FROM tblLogbuch WHERE QslAb='N' ORDER BY CallRuft, Datum, Zeit;";

    QString sql = "SELECT * From tblLogbuch ";
    if (m_listType == QLatin1String("QsoZumLocator")) {
        sql += "WHERE (((Left([CallRuft],1))='D') AND ((Left([Locator],4))=" +
               literal(m_selMittelfeld);
    } else if (m_listType == QLatin1String("QsoZumDok")) {
        sql += "WHERE (((Left([CallRuft],1))='D') AND ((DOK)=" + literal(m_selDok);
    } else if (m_listType == QLatin1String("QsoZurZone")) {
        if (m_selZoneType == QLatin1String("Itu"))
            sql += "WHERE (((ItuZone)=" + literal(QString::number(m_selZone));
        else if (m_selZoneType == QLatin1String("Cq"))
            sql += "WHERE (((CqZone)=" + literal(QString::number(m_selZone));
        else
            throw MurvexError(5, QStringLiteral("Unbekannte Zonenart \"%1\"").arg(m_selZoneType));
    } else {
        throw MurvexError(5, QStringLiteral("Unbekannte Listenart \"%1\"").arg(m_listType));
    }
    if (!m_selFrequenz.isEmpty())
        sql += ") AND (Frequenz=" + literal(m_selFrequenz);
    if (!m_selBetriebsart.isEmpty())
        sql += ") AND (Betriebsart=" + literal(m_selBetriebsart);
    if (!m_selJahr.isEmpty())
        sql += ") AND ((Format(Datum,'yyyy'))=" + yearDigits(m_selJahr);
    return sql + "));";
}

void clsQsoListen::LoadListView(ListView *tmpListView)
{
    std::vector<ListRow> rows;
    bool filling = false;
    try {
        if (!tmpListView)
            throw MurvexError(91, QStringLiteral("Objektvariable nicht festgelegt"));
        ListView &list = *tmpListView;
        const QString sql = Statement();
        const Extra extra = extraFor(m_listType);
        Database db = OpenDatabase(m_pathDB, false, true);
        Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);

        list.setHeadersVisible(false);
        list.clearColumns();
        list.clearRows();
        list.setGridLines(false);

        if (rs.RecordCount() <= 0) {
            if (m_showInfoWhenBlank) {
                list.addColumn(QStringLiteral("Hinweis zum Suchergebnis"), 4000);
                list.addRow(QString(), QString::fromUtf8(kNothingFound));
            }
            m_searchResultCount = 0;
            return;
        }

        rs.MoveFirst();
        list.setHeadersVisible(true);
        list.setGridLines(m_gridInLists);
        addColumns(list, extra);

        Fields f{};
        f.index = fieldIndex(rs, "IndexLogbuch");
        f.call = fieldIndex(rs, "CallRuft");
        f.via = fieldIndex(rs, "QslVia");
        f.datum = fieldIndex(rs, "Datum");
        f.zeit = fieldIndex(rs, "Zeit");
        f.frequenz = fieldIndex(rs, "Frequenz");
        f.betriebsart = fieldIndex(rs, "Betriebsart");
        if (extra == Extra::QslStatus)
            f.qslAn = fieldIndex(rs, "QslAn");
        if (extra != Extra::None && extra != Extra::QslStatus)
            f.rapport = fieldIndex(rs, "Rapport");
        if (extra == Extra::RstWorked1200 || extra == Extra::RstWorked1300)
            f.worked = fieldIndex(rs, "CallVerkehrtMit");

        // The dynaset read its rows when it opened: walk exactly that many.
        const long total = rs.RecordCount();
        filling = true;
        rows.reserve(size_t(total));
        for (long i = 0; i < total; ++i) {
            if (i > 0)
                rs.MoveNext();
            rows.push_back(readRow(rs, f, extra));
        }
        filling = false;
        const qint32 count = qint32(rows.size());
        list.appendRows(std::move(rows));
        m_searchResultCount = count;
    } catch (const std::exception &error) {
        // Rows read before the failure stay in the list.
        if (filling && tmpListView)
            tmpListView->appendRows(std::move(rows));
        ShowErrorBox(error, QStringLiteral("clsQsoListen - LoadListView"));
    }
}
