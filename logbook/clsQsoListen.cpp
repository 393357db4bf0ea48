#include "logbook/clsQsoListen.h"

#include "logbook/clsQslAbAn.h"
#include "logbook/DokNumber.h"
#include "logbook/QsoCellTexts.h"
#include "platform/core/Errors.h"
#include "platform/db/Db.h"
#include "platform/db/DbErrors.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ListView.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <vector>

namespace {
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

// Turns the rows of one result, as the engine hands them over, into list rows in the list's
// compact form: days and times are kept as values and the repeating texts once.
class RowReader {
public:
    explicit RowReader(Extra extra) : m_extra(extra) {}

    // Adds the row. A failure leaves the row unfinished, and an unfinished row is not part of
    // the list.
    void read(const DbRowView &row, ListRows &rows)
    {
        if (m_index < 0)
            findColumns(row);
        rows.BeginRow(u"IL", row.Integer(m_index));
        addText(rows, row, m_call);
        addTextOrEmpty(rows, row, m_via);
        // Date and time are required here: a Null ends the fill.
        m_texts.AddDay(rows, row, required(row, m_datum));
        m_texts.AddTime(rows, row, required(row, m_zeit));
        addText(rows, row, m_frequenz);
        addText(rows, row, m_betriebsart);
        switch (m_extra) {
        case Extra::QslStatus:
            rows.AddText(qslAnText(textOrEmpty(row, m_qslAn)));
            break;
        case Extra::Rst:
            addText(rows, row, m_rapport);
            break;
        case Extra::RstWorked1200:
        case Extra::RstWorked1300:
            addText(rows, row, m_rapport);
            addText(rows, row, m_worked);
            break;
        case Extra::None:
            break;
        }
        rows.EndRow();
    }

private:
    void findColumns(const DbRowView &row)
    {
        m_call = row.RequiredColumn("CallRuft");
        m_via = row.RequiredColumn("QslVia");
        m_datum = row.RequiredColumn("Datum");
        m_zeit = row.RequiredColumn("Zeit");
        m_frequenz = row.RequiredColumn("Frequenz");
        m_betriebsart = row.RequiredColumn("Betriebsart");
        if (m_extra == Extra::QslStatus)
            m_qslAn = row.RequiredColumn("QslAn");
        if (m_extra != Extra::None && m_extra != Extra::QslStatus)
            m_rapport = row.RequiredColumn("Rapport");
        if (m_extra == Extra::RstWorked1200 || m_extra == Extra::RstWorked1300)
            m_worked = row.RequiredColumn("CallVerkehrtMit");
        m_index = row.RequiredColumn("IndexLogbuch");
    }

    static int required(const DbRowView &row, int column)
    {
        if (row.IsNull(column))
            DbError::Raise(DbError::InvalidUseOfNull);
        return column;
    }

    // The field as text, valid until the next field is read; Null fails as a field's text does.
    QStringView text(const DbRowView &row, int column)
    {
        if (row.IsText(column))
            row.TextInto(column, m_buffer);
        else
            m_buffer = row.Value(column).toString();
        return m_buffer;
    }

    // The field as a cell: a stored text as the engine hands it over.
    void addText(ListRows &rows, const DbRowView &row, int column)
    {
        if (row.IsText(column))
            rows.AddUtf8(row.Text(column));
        else
            rows.AddText(text(row, column));
    }

    void addTextOrEmpty(ListRows &rows, const DbRowView &row, int column)
    {
        if (row.IsNull(column))
            rows.AddText(QStringView());
        else
            addText(rows, row, column);
    }

    QStringView textOrEmpty(const DbRowView &row, int column)
    {
        if (row.IsNull(column))
            return {};
        return text(row, column);
    }

    const QString &qslAnText(QStringView letter)
    {
        // Rows in a row mostly share their letter.
        if (!m_hasQslAnText || letter != m_qslAnLetter) {
            m_hasQslAnText = true;
            m_qslAnLetter = letter.toString();
            auto it = m_qslAnTexts.constFind(m_qslAnLetter);
            if (it == m_qslAnTexts.constEnd())
                it = m_qslAnTexts.insert(m_qslAnLetter, QslCodes().GetTextQslAn(m_qslAnLetter));
            m_qslAnText = *it;
        }
        return m_qslAnText;
    }

    Extra m_extra;
    int m_index = -1, m_call = -1, m_via = -1, m_datum = -1, m_zeit = -1, m_frequenz = -1,
        m_betriebsart = -1, m_qslAn = -1, m_rapport = -1, m_worked = -1;
    QsoCellTexts m_texts;
    QString m_buffer;
    QHash<QString, QString> m_qslAnTexts;
    QString m_qslAnLetter, m_qslAnText;
    bool m_hasQslAnText = false;
};
}

QString clsQsoListen::ListStatement() const
{
    // The call list runs at every call typed and often over most of the logbook: it reads
    // only the fields its rows show, so the engine hands over no more. The other lists are
    // short and keep every field.
    if (m_listType == QLatin1String("QsoZumCall"))
        return callStatement(QStringLiteral(
            "IndexLogbuch, CallRuft, QslVia, Datum, Zeit, Frequenz, Betriebsart, QslAn"));
    return Statement();
}

QString clsQsoListen::callStatement(const QString &columns) const
{
    const QString key = m_searchExtended ? GetBaseCall(m_searchCall) : m_searchCall;
    QString column;
    if (m_searchExtended)
        column = m_searchWorkedCall ? "CallVerkehrtMitSelect" : "CallSelect";
    else
        column = m_searchWorkedCall ? "CallVerkehrtMit" : "CallRuft";
    const QString head = "SELECT " + columns + " From tblLogbuch WHERE ((" + column;
    if (m_searchPrefix)
        return head + " Like " + SqlLiteral(key + "*") + "));";
    return head + "=" + SqlLiteral(key) + "));";
}

QString clsQsoListen::Statement() const
{
    if (m_listType == QLatin1String("QsoZumCall"))
        return callStatement(QStringLiteral("*"));
    if (m_listType == QStringLiteral("QsoSpäterBearbeiten"))
        return "SELECT * FROM tblLogbuch WHERE QslAb='S' ORDER BY CallRuft, Datum, Zeit;";
    if (m_listType == QLatin1String("QslNochZuErstellen"))
        return "SELECT * FROM tblLogbuch WHERE QslAb='N' ORDER BY CallRuft, Datum, Zeit;";

    QString sql = "SELECT * From tblLogbuch ";
    if (m_listType == QLatin1String("QsoZumLocator")) {
        sql += "WHERE (((Left([CallRuft],1))='D') AND ((Left([Locator],4))=" +
               SqlLiteral(m_selMittelfeld);
    } else if (m_listType == QLatin1String("QsoZumDok")) {
        // Every spelling of the DOK counts: its letter in any case and its number as the DOK
        // award reads it ("B-07", "B-7" and "b-07" are one DOK).
        const int number = DokNumber(m_selDok);
        const QString dok = number > 0 && m_selDok.size() >= 2 && m_selDok[1] == u'-'
                                ? DokNumberCondition(m_selDok[0], number)
                                : QStringLiteral("(1=0)");
        sql += "WHERE (((Left([CallRuft],1))='D') AND (" + dok;
    } else if (m_listType == QLatin1String("QsoZurZone")) {
        // A zone text counts by its number, so "05", " 5" and "5a" are all zone 5.
        if (m_selZoneType == QLatin1String("Itu"))
            sql += "WHERE (((Val([ItuZone]))=" + QString::number(m_selZone);
        else if (m_selZoneType == QLatin1String("Cq"))
            sql += "WHERE (((Val([CqZone]))=" + QString::number(m_selZone);
        else
            throw MurvexError(5, QStringLiteral("Unbekannte Zonenart \"%1\"").arg(m_selZoneType));
    } else {
        throw MurvexError(5, QStringLiteral("Unbekannte Listenart \"%1\"").arg(m_listType));
    }
    if (!m_selFrequenz.isEmpty())
        sql += ") AND (Frequenz=" + SqlLiteral(m_selFrequenz);
    if (!m_selBetriebsart.isEmpty())
        sql += ") AND (Betriebsart=" + SqlLiteral(m_selBetriebsart);
    if (!m_selJahr.isEmpty())
        sql += ") AND ((Format(Datum,'yyyy'))=" + yearDigits(m_selJahr);
    return sql + "));";
}

void clsQsoListen::LoadListView(ListView *tmpListView)
{
    ListRows rows;
    bool reading = false;
    Extra extra = Extra::None;
    // The list gets its columns and the rows read; until then it shows what it showed.
    const auto show = [&](ListView &list) {
        list.clearAll();
        list.setHeadersVisible(true);
        list.setGridLines(m_gridInLists);
        addColumns(list, extra);
        list.appendRows(std::move(rows));
    };
    try {
        if (!tmpListView)
            throw MurvexError(91, QStringLiteral("Objektvariable nicht festgelegt"));
        ListView &list = *tmpListView;
        const QString sql = ListStatement();
        extra = extraFor(m_listType);
        Database db = OpenDatabase(m_pathDB, false, true);

        // The rows go straight from the engine into the list's rows: the call list runs at
        // every call typed, often over most of the logbook.
        RowReader reader(extra);
        db.ReadRows(sql, [&](const DbRowView &row) {
            reading = true;
            reader.read(row, rows);
        });
        reading = false;

        if (rows.Size() == 0) {
            list.clearAll();
            if (m_showInfoWhenBlank) {
                list.addColumn(QStringLiteral("Hinweis zum Suchergebnis"), 4000);
                list.addRow(QString(), QString::fromUtf8(kNothingFound));
            }
            m_searchResultCount = 0;
            return;
        }
        const qint32 count = qint32(rows.Size());
        show(list);
        m_searchResultCount = count;
    } catch (const std::exception &error) {
        // Rows read before the failure stay in the list.
        if (reading && tmpListView)
            show(*tmpListView);
        ShowErrorBox(error, QStringLiteral("clsQsoListen - LoadListView"));
    }
}
