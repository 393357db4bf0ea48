#include "awards/ReportCells.h"

#include "output/clsOutput.h"
#include "platform/TextDecoding.h"
#include "platform/db/Database.h"
#include "platform/db/Db.h"

#include <algorithm>
#include <cstring>

namespace {
// Pieces of the kept cells, in characters.
constexpr size_t kPieceUnits = size_t(2) << 20;
}

ReportCells::ReportCells(const Recordset &rs, const QList<const char *> &fields) : m_rs(rs)
{
    const QStringList names = rs.FieldNames();
    for (const char *field : fields) {
        const QString name = QString::fromLatin1(field);
        int column = -1;
        for (int i = 0; i < names.size() && column < 0; ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                column = i;
        if (column < 0)
            rs.Fields(name); // raises the engine's error for an unknown field
        m_columns << column;
        static const QStringList repeated = {"Frequenz", "Betriebsart", "Rapport"};
        m_forms << (name == QLatin1String("Datum")   ? Form::Day
                    : name == QLatin1String("Zeit")  ? Form::Time
                    : repeated.contains(name)         ? Form::Repeated
                                                      : Form::Text);
    }
}

QString ReportCells::Cell(int position)
{
    const DbValue value = m_rs.Fields(m_columns[position]).Value();
    switch (m_forms[position]) {
    case Form::Day:
        return m_texts.Day(value).second;
    case Form::Time:
        return m_texts.Time(value);
    case Form::Repeated:
        return value.isNull() ? QString() : m_texts.Shared(value.toString());
    case Form::Text:
        break;
    }
    return value.toStringOrEmpty();
}

KeptReportRows::KeptReportRows(const QList<const char *> &fields) : m_fields(fields)
{
    for (const char *field : fields) {
        const QLatin1String name(field);
        m_forms << (name == QLatin1String("Datum")  ? Form::Day
                    : name == QLatin1String("Zeit") ? Form::Time
                                                    : Form::Text);
    }
}

char16_t *KeptReportRows::grow(size_t units)
{
    // The buffer only grows, so a row costs no filling of new room.
    const size_t at = m_rowSize;
    m_rowSize += units;
    if (m_rowSize > m_row.size())
        m_row.resize(std::max(m_rowSize, 2 * m_row.size()));
    return m_row.data() + at;
}

char16_t *KeptReportRows::putLength(size_t length)
{
    char16_t *at = grow(length + (length < kLongCell ? 1 : 3));
    if (length < kLongCell) {
        *at++ = char16_t(length);
    } else {
        *at++ = kLongCell;
        *at++ = char16_t(length >> 16);
        *at++ = char16_t(length & 0xFFFF);
    }
    return at;
}

void KeptReportRows::put(QStringView text)
{
    std::copy_n(text.utf16(), text.size(), putLength(size_t(text.size())));
}

void KeptReportRows::putUtf8(QUtf8StringView text)
{
    // ASCII as it is; a text with another character as Qt decodes it.
    if (!IsAscii(text)) {
        put(text.toString());
        return;
    }
    char16_t *cell = putLength(size_t(text.size()));
    std::copy(text.begin(), text.end(), cell);
}

qint64 KeptReportRows::Add(const DbRowView &row)
{
    if (m_columns.isEmpty())
        for (const char *field : m_fields)
            m_columns << row.ColumnOf(field);
    m_rowSize = 0;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const int column = m_columns[i];
        const bool text = row.IsText(column);
        switch (m_forms[i]) {
        case Form::Day: {
            // "yyyy-mm-dd" as stored is turned round directly; any other value goes through
            // the date conversion.
            const QUtf8StringView stored = text ? row.Text(column) : QUtf8StringView();
            if (QsoCellTexts::IsStoredDay(stored)) {
                const char day[10] = {stored[8], stored[9], '.', stored[5], stored[6], '.',
                                      stored[0], stored[1], stored[2], stored[3]};
                putUtf8(QUtf8StringView(day, 10));
            } else {
                put(m_texts.Day(row.Value(column)).second);
            }
            break;
        }
        case Form::Time: {
            // "hh:mm:ss" as stored without its seconds.
            const QUtf8StringView stored = text ? row.Text(column) : QUtf8StringView();
            if (QsoCellTexts::IsStoredTime(stored))
                putUtf8(stored.first(5));
            else
                put(m_texts.Time(row.Value(column)));
            break;
        }
        case Form::Text:
            if (text)
                putUtf8(row.Text(column));
            else
                put(row.Value(column).toStringOrEmpty());
            break;
        }
    }
    // The row in one piece.
    if (m_rowSize > m_free) {
        m_free = std::max(kPieceUnits, m_rowSize);
        m_pieces.push_back(MakeLargeBlock(m_free * sizeof(char16_t)));
        m_next = reinterpret_cast<char16_t *>(m_pieces.back().get());
    }
    std::copy_n(m_row.cbegin(), m_rowSize, m_next);
    m_rows.push_back(m_next);
    m_next += m_rowSize;
    m_free -= m_rowSize;
    return qint64(m_rows.size()) - 1;
}

void WriteAwardReportTitle(clsOutput &out, const QString &title, const QStringList &filterLines)
{
    out.setFontSize(14);
    out.setFontBold(true);
    out.AddToLine(title);
    out.OutputLine();
    out.setFontSize(8);
    out.setFontBold(false);
    out.OutputLine();
    for (const QString &filterLine : filterLines) {
        out.AddToLine(filterLine);
        out.OutputLine();
    }
    out.OutputLine();
    out.setTable(QStringLiteral("Start"));
}
