#include "logbooklist/SelectionRows.h"

#include "logbook/clsQslAbAn.h"
#include "platform/db/DbEngine.h"

#include <algorithm>

namespace {
int column(const Recordset &rs, const char *name)
{
    const QStringList names = rs.FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    rs.Fields(name); // raises the engine's error for an unknown field
    return -1;
}

// Two texts joined by one blank, without blanks at either end; made in `buffer`, whose room
// serves the next row again.
QStringView joined(QString &buffer, const QString &first, const QString &second)
{
    buffer.resize(0);
    buffer.append(first).append(u' ').append(second);
    qsizetype begin = 0;
    qsizetype end = buffer.size();
    while (begin < end && buffer[begin] == u' ')
        ++begin;
    while (end > begin && buffer[end - 1] == u' ')
        --end;
    return QStringView(buffer).sliced(begin, end - begin);
}
}

SelectionRows::SelectionRows(const QString &pathDB, const QString &sql, const clsQslAbAn &codes)
    : m_db(OpenDatabase(pathDB, false, true)), m_rs(m_db.OpenRecordset(sql, dbOpenDynaset)),
      m_codes(codes)
{
    m_index = column(m_rs, "IndexLogbuch");
    m_call = column(m_rs, "CallRuft");
    m_via = column(m_rs, "QslVia");
    m_datum = column(m_rs, "Datum");
    m_zeit = column(m_rs, "Zeit");
    m_frequenz = column(m_rs, "Frequenz");
    m_betriebsart = column(m_rs, "Betriebsart");
    m_rapport = column(m_rs, "Rapport");
    m_worked = column(m_rs, "CallVerkehrtMit");
    m_qslAb = column(m_rs, "QslAb");
    m_qslAn = column(m_rs, "QslAn");
    m_datumQslAb = column(m_rs, "DatumQslAb");
    m_datumQslAn = column(m_rs, "DatumQslAn");
    m_op = column(m_rs, "CallRuftOp");
    m_qth = column(m_rs, "CallRuftQth");
    m_bemerkung1 = column(m_rs, "Bemerkung1");
    m_bemerkung2 = column(m_rs, "Bemerkung2");
    m_dok = column(m_rs, "Dok");
    m_locator = column(m_rs, "Locator");
    m_cqZone = column(m_rs, "CqZone");
    m_ituZone = column(m_rs, "ItuZone");
    m_rowTexts.resize(size_t(m_rs.FieldCount()));
    m_read.resize(m_rowTexts.size());
    if (m_rs.RecordCount() > 0)
        m_rs.MoveFirst();
}

const QString &SelectionRows::text(int column)
{
    QString &text = m_rowTexts[size_t(column)];
    if (!m_read[size_t(column)]) {
        text = value(column).toStringOrEmpty();
        m_read[size_t(column)] = true;
    }
    return text;
}

LargeVector<qint64> SelectionRows::Numbers(const QString &sql)
{
    return m_db.ReadNumbers(sql);
}

void SelectionRows::Close()
{
    m_rs.Close();
    m_db.Close();
}

int SelectionRows::plainColumn(int field) const
{
    switch (field) {
    case ofRufzeichen: return m_call;
    case ofQslVia: return m_via;
    case ofFrequenz: return m_frequenz;
    case ofBetriebsart: return m_betriebsart;
    case ofRst: return m_rapport;
    case ofInQsoMit: return m_worked;
    case ofOpName: return m_op;
    case ofQth: return m_qth;
    case ofBemerkung1: return m_bemerkung1;
    case ofBemerkung2: return m_bemerkung2;
    case ofDok: return m_dok;
    case ofLocator: return m_locator;
    case ofCqZone: return m_cqZone;
    case ofItuZone: return m_ituZone;
    default: return -1;
    }
}

QString SelectionRows::Cell(int field)
{
    if (const int column = plainColumn(field); column >= 0)
        return text(column);
    switch (field) {
    case ofDatum: return m_texts.Day(value(m_datum)).second;
    case ofZeit: return m_texts.Time(value(m_zeit));
    case ofQslStatus:
        return m_codes.GetQslStatus(text(m_qslAb), text(m_qslAn), value(m_datumQslAb),
                                    value(m_datumQslAn));
    default: return joinedCell(field).toString();
    }
}

QStringView SelectionRows::joinedCell(int field)
{
    switch (field) {
    case ofOpNameQth: return joined(m_joined, text(m_op), text(m_qth));
    case ofBemerkung12: return joined(m_joined, text(m_bemerkung1), text(m_bemerkung2));
    default: return {};
    }
}

void SelectionRows::AddRowTo(ListRows &rows, const OutputFieldFlags &flags)
{
    const qint64 number = value(m_index).toLongLong();
    rows.BeginRow(u"IL", number);
    rows.AddNumber(number);
    for (int field = 0; field < OutputFieldCount; ++field) {
        if (!flags[size_t(field)])
            continue;
        if (field == ofDatum)
            m_texts.AddDay(rows, value(m_datum));
        else if (field == ofZeit)
            m_texts.AddTime(rows, value(m_zeit));
        else if (const int column = plainColumn(field); column >= 0)
            rows.AddText(text(column));
        else if (field == ofQslStatus)
            rows.AddText(Cell(field));
        else
            rows.AddText(joinedCell(field));
    }
    rows.EndRow();
}
