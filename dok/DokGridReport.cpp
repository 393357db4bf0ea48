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

    if (!run.Begin())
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
    heading();
    // Without any DOK the report ends here, unfinished.
    if (grid.rows.empty())
        return;

    run.StartProgress(qint64(grid.rows.size()));
    qint64 done = 0;
    for (const DokGridOverview::Row &row : grid.rows) {
        if (!run.Writing())
            return;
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
    if (!run.Writing())
        return;
    run.CompleteTable();
}
