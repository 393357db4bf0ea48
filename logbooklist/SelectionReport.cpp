#include "logbooklist/SelectionReport.h"

#include "logbooklist/SelectionRows.h"
#include "output/ReportRun.h"

#include <QLocale>

namespace {
constexpr int kTitleSize = 14;
constexpr int kLineSize = 8;

void writeLine(clsOutput &out, const QString &text)
{
    out.AddToLine(text);
    out.OutputLine();
}

void writeHeading(clsOutput &out, const OutputFieldFlags &fields)
{
    out.setFontSize(kLineSize);
    out.setFontBold(true);
    for (int field = 0; field < OutputFieldCount; ++field) {
        if (!fields[size_t(field)])
            continue;
        const OutputFieldInfo &info = OutputFieldAt(field);
        out.AddToLine(QString::fromUtf8(info.reportHeader), info.reportWidth, info.reportAlignment);
    }
    out.OutputLine();
    out.OutputLine();
}

// The notes one line each; a last line break adds no empty line, empty notes give one.
QStringList noteLines(const QString &notes)
{
    QString text = notes;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The closing lines after the table: an empty line, the message, an empty line, the end of the
// list and the page foot.
void writeEnd(clsOutput &out, const QString &message)
{
    out.setTable(QStringLiteral("Stop"));
    out.ClearLine();
    out.OutputLine();
    writeLine(out, message);
    out.OutputLine();
    out.ListTrailer();
    out.PageFoot();
}
}

namespace SelectionReport {
ReportTable Table(const OutputFieldFlags &fields)
{
    ReportTable table;
    for (int field = 0; field < OutputFieldCount; ++field)
        if (fields[size_t(field)])
            table.columns.append(QList<int>{OutputFieldAt(field).reportWidth});
    table.keyColumns = 1;
    table.fontSize = kLineSize;
    return table;
}

void Write(ReportRun &run, SelectionRows &rows, const SelectionReportSetup &setup)
{
    clsOutput &out = run.Out();
    if (setup.printTitle) {
        out.setFontSize(kTitleSize);
        out.setFontBold(true);
        writeLine(out, setup.title.isEmpty() ? QStringLiteral("Logbuch - Liste") : setup.title);
    }
    // Every further line is 8 points and bold, on every page.
    out.setFontSize(kLineSize);
    out.setFontBold(true);
    out.OutputLine();

    if (setup.criteria == CriteriaLines::All || setup.criteria == CriteriaLines::OnlySet)
        for (const CriterionLine &line : setup.lines)
            if (setup.criteria == CriteriaLines::All || line.set)
                writeLine(out, line.text());
    if (setup.criteria != CriteriaLines::None)
        out.OutputLine();

    if (setup.printNotes)
        for (const QString &line : noteLines(setup.notes))
            writeLine(out, line);

    if (setup.newPageAfterCriteria) {
        out.PageFoot();
        out.NewPage();
    }

    out.setTable(QStringLiteral("Start"));
    const long count = rows.Count();
    qint64 written = 0;
    const bool whole = run.WriteTable([&] {
        writeHeading(out, setup.fields);
        if (count <= 0)
            return true;
        run.StartProgress(count);
        written = 0;
        for (rows.First(setup.fields); !rows.AtEnd() && run.Writing(); rows.Next()) {
            run.Progress(++written);
            out.ClearLine();
            for (int field = 0; field < OutputFieldCount; ++field) {
                if (!setup.fields[size_t(field)])
                    continue;
                const OutputFieldInfo &info = OutputFieldAt(field);
                out.AddUtf8ToLine(rows.Cell(field), info.reportWidth, info.reportAlignment);
            }
            out.OutputLine();
            run.BreakPageIfFull([&] { writeHeading(out, setup.fields); });
        }
        return run.Writing();
    });
    if (count <= 0) {
        writeEnd(out, QStringLiteral("Zu den angegebenen Kriterien wurden keine Qso's gefunden."));
        run.Complete();
        return;
    }
    if (!whole || !run.Writing())
        return;
    writeEnd(out, QStringLiteral("Zu den angegebenen Kriterien wurden ") + QLocale().toString(written)
                      + QStringLiteral(" Qso's gefunden."));
    run.Complete();
}
}
