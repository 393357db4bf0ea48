#include "statistics/StundenStatistikReport.h"

#include "output/ReportRun.h"
#include "platform/widgets/ErrorBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

namespace {
const QString kNoFilter = QStringLiteral("Kein Filter");

QString FilterText(const QString &text, const QString &noFilter)
{
    return text == noFilter ? kNoFilter : text;
}
}

bool OutputHourStatistics(const QString &outputType, const QString &file,
                          const std::vector<QStringList> &grid,
                          const StundenStatistikFilter &filter)
{
    ReportRun run(outputType, file);
    try {
        if (!run.Begin())
            return run.End();
        clsOutput &out = run.Out();
        out.setFontSize(14);
        out.setFontBold(true);
        out.AddToLine(QStringLiteral("Anzahl Qso pro Wochentag und Uhrzeit"));
        out.OutputLine();
        out.setFontSize(8);
        out.setFontBold(false);
        out.OutputLine();
        out.AddToLine(QStringLiteral("Zeitraum    : ")
                      + FilterText(filter.zeitraum, QStringLiteral(" Alle Daten")));
        out.OutputLine();
        out.AddToLine(QStringLiteral("Frequenz    : ") + FilterText(filter.frequenz, QString()));
        out.OutputLine();
        out.AddToLine(QStringLiteral("Betriebsart : ") + FilterText(filter.betriebsart, QString()));
        out.OutputLine();
        out.OutputLine();
        out.setTable(QStringLiteral("Start"));
        for (const QStringList &row : grid) {
            for (qsizetype c = 0; c < row.size(); ++c)
                out.AddToLine(row[c], 9, c == 0 ? AlignLeft : AlignRight);
            out.OutputLine();
        }
        run.CompleteTable();
    } catch (const std::exception &error) {
        ShowErrorBox(error, Settings().AppName());
    }
    return run.End();
}
