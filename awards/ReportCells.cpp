#include "awards/ReportCells.h"

#include "output/clsOutput.h"
#include "platform/db/Database.h"
#include "platform/db/Db.h"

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

qint64 KeptReportRows::Add(const DbRowView &row)
{
    if (m_columns.isEmpty())
        for (const char *field : m_fields)
            m_columns << row.ColumnOf(field);
    m_rows.BeginRow();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const int column = m_columns[i];
        switch (m_forms[i]) {
        case Form::Day:
            m_texts.AddDay(m_rows, row, column);
            break;
        case Form::Time:
            m_texts.AddTime(m_rows, row, column);
            break;
        case Form::Text:
            if (row.IsText(column))
                m_rows.AddUtf8(row.Text(column));
            else
                m_rows.AddText(row.Value(column).toStringOrEmpty());
            break;
        }
    }
    return m_rows.EndRow();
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
