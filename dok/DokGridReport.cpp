#include "dok/DokGridReport.h"

#include "dok/DokGridOverview.h"
#include "output/ReportRun.h"

QString DokGridReport::Title() const
{
    return QString::fromUtf8("Dok-Stand - Gesamtübersicht nach ") +
           (m_kind == QLatin1String("F") ? QStringLiteral("Frequenz")
                                         : QStringLiteral("Betriebsart"));
}

void DokGridReport::Write(ReportRun &run, const QString &pathDB) const
{
    const DokGridOverview grid = DokGridOverview::Read(pathDB, m_kind, m_condition, m_year);
    const int width = m_kind == QLatin1String("F") ? 5 : 7;

    // The DOK names the row (a further block of columns repeats it); each frequency or mode
    // is a separator and its count.
    ReportTable table;
    table.columns = {{8}, {25}};
    table.keyColumns = 1;
    for (qsizetype c = 0; c < grid.columns.size(); ++c)
        table.columns.append(QList<int>{1, width});
    if (!run.Begin(1, table))
        return;
    clsOutput &out = run.Out();
    out.setFontSize(14);
    out.setFontBold(true);
    out.AddToLine(Title());
    out.OutputLine();
    out.setFontSize(8);
    out.setFontBold(true);
    out.OutputLine();
    out.AddToLine("Distrikt : " + m_caption);
    out.OutputLine();
    out.AddToLine("Zeitraum : " + (m_year.isEmpty() ? QStringLiteral("Kein Filter") : m_year));
    out.OutputLine();
    out.OutputLine();
    out.setTable(QStringLiteral("Start"));
    const auto heading = [&] {
        out.setFontSize(8);
        out.setFontBold(true);
        out.AddToLine(QStringLiteral("Dok"), 8, AlignLeft);
        out.AddToLine(QStringLiteral("Ortskenner"), 25, AlignLeft);
        for (const QString &entry : grid.columns) {
            out.AddToLine(QStringLiteral(" "));
            out.AddToLine(DokGridOverview::Heading(m_kind, entry), width, AlignRight);
        }
        out.OutputLine();
        out.OutputLine();
        out.setFontBold(true);
    };
    const bool whole = run.WriteTable([&] {
        heading();
        // Without any DOK the report ends here, unfinished.
        if (grid.rows.empty())
            return false;
        run.StartProgress(qint64(grid.rows.size()));
        qint64 done = 0;
        for (const DokGridOverview::Row &row : grid.rows) {
            if (!run.Writing())
                return false;
            run.Progress(++done);
            out.AddToLine(row.dok, 8, AlignLeft);
            out.AddToLine(row.name, 25, AlignLeft);
            for (const qint64 count : row.counts) {
                out.AddToLine(QStringLiteral(" "));
                out.AddToLine(count > 0 ? QString::number(count) : QStringLiteral(" "), width,
                              AlignRight);
            }
            out.OutputLine();
            run.BreakPageIfFull(heading);
        }
        return true;
    });
    if (!whole || !run.Writing())
        return;
    run.CompleteTable();
}
