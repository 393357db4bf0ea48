#include "frequencylist/FrequenzlisteReport.h"

#include "frequencylist/FrequenzText.h"
#include "output/ReportRun.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

namespace {
void WriteHeadings(clsOutput &out)
{
    out.setFontSize(8);
    out.setFontBold(true);
    out.ClearLine();
    out.AddToLine(QStringLiteral("Station"), 20, AlignLeft);
    out.AddToLine(QStringLiteral("Frequenz"), 12, AlignRight);
    out.AddToLine(QStringLiteral("  "));
    out.AddToLine(QStringLiteral("Betriebsart"), 12, AlignLeft);
    out.AddToLine(QStringLiteral("Modus"), 12, AlignLeft);
    out.AddToLine(QStringLiteral("Kanal"), 12, AlignLeft);
    out.OutputLine();
    out.ClearLine();
    out.OutputLine();
    out.setFontBold(false);
}

// A service starts a new group when it differs from the current one regardless of letter
// case (the query orders such services together); a missing service never does.
bool NewGroup(const DbValue &dienst, const QString &group)
{
    return !dienst.isNull() && dienst.toString().compare(group, Qt::CaseInsensitive) != 0;
}
}

bool OutputFrequenzliste(const QString &outputType, const QString &file)
{
    ReportRun run(outputType, file);
    try {
        Database db = OpenDatabase(Settings().RunPathDB(), false, true);
        Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT * From tblFrequenzliste ORDER BY Dienst, Frequenz;"), dbOpenDynaset);
        if (!run.Begin())
            return run.End();
        clsOutput &out = run.Out();

        out.setFontSize(14);
        out.setFontBold(true);
        out.ClearLine();
        out.AddToLine(QStringLiteral("Frequenzliste"));
        out.OutputLine();
        out.setFontSize(8);
        out.setFontBold(false);
        out.ClearLine();
        out.OutputLine();
        out.setTable(QStringLiteral("Start"));
        WriteHeadings(out);

        QString group;
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        while (!rs.Eof() && run.Writing()) {
            const DbValue dienst = rs.Fields("Dienst").Value();
            if (NewGroup(dienst, group)) {
                group = dienst.toString();
                out.ClearLine();
                out.setFontSize(12);
                out.AddToLine(QStringLiteral("Dienst : "), 9, AlignLeft);
                out.AddToLine(group, 35, AlignLeft);
                out.OutputLine();
                out.setFontSize(3);
                out.ClearLine();
                out.OutputLine();
                out.setFontSize(8);
            }
            const DbValue frequenz = rs.Fields("Frequenz").Value();
            out.ClearLine();
            out.AddToLine(rs.Fields("Station").toStringOrEmpty(), 20, AlignLeft);
            out.AddToLine((frequenz.isNull() ? QString() : FrequenzText(frequenz.toDouble()))
                              + QStringLiteral(" KHz"),
                          12, AlignRight);
            out.AddToLine(QStringLiteral("  "));
            out.AddToLine(rs.Fields("Betriebsart").toStringOrEmpty(), 12, AlignLeft);
            out.AddToLine(rs.Fields("Modus").toStringOrEmpty(), 12, AlignLeft);
            out.AddToLine(rs.Fields("Kanal").toStringOrEmpty(), 12, AlignLeft);
            out.OutputLine();

            rs.MoveNext();
            if (rs.Eof() || NewGroup(rs.Fields("Dienst").Value(), group)) {
                out.setFontSize(3);
                out.ClearLine();
                out.OutputLine();
                out.PrintLine();
                out.OutputLine();
                out.setFontSize(8);
            }
            run.BreakPageIfFull([&out] { WriteHeadings(out); });
        }
        run.CompleteTable();
    } catch (const std::exception &error) {
        ShowErrorBox(error, Settings().AppName());
    }
    return run.End();
}
