#include "awards/ZonesReport.h"

#include "awards/ReportCells.h"
#include "output/QsoReportColumns.h"
#include "output/ReportRun.h"
#include "platform/ErrorBox.h"
#include "platform/db/Db.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <array>

namespace {

using ReportColumn = QsoReportColumn;
constexpr const auto &kColumns = kQsoReportColumns;

} // namespace

QString ZonesReport::Statement(const ZoneKind &kind, const AwardFilters &filters)
{
    // Only the fields of the QSO line. The rows come by zone number, so the report is
    // written in one walk; the texts of one number ("07" and "7") in the order of the texts,
    // each by date and time.
    const QString field = QString::fromLatin1(kind.field);
    QString columns;
    for (const ReportColumn &column : kColumns)
        columns += QString::fromLatin1(column.field) + QStringLiteral(", ");
    return "SELECT " + columns + "[" + field + "] AS Zone FROM tblLogbuch WHERE [" + field
           + "] <> ''" + filters.SqlConditions() + " ORDER BY Val([" + field + "]), [" + field
           + "], Datum, Zeit;";
}

void ZonesReport::writeHeading(clsOutput &out)
{
    out.setFontSize(8);
    out.setFontBold(true);
    for (const ReportColumn &column : kColumns)
        out.AddToLine(QString::fromLatin1(column.heading), column.width, AlignLeft);
    out.OutputLine();
    out.OutputLine();
    out.setFontBold(false);
}

bool ZonesReport::Output(const QString &typeCode, const QString &file, const ZoneKind &kind,
                         const AwardFilters &filters, const QString &pathDB)
{
    ReportRun run(typeCode, file);
    try {
        run.StartProgress(kind.count);
        Database db = OpenDatabase(pathDB, false, true);
        Recordset rs = db.OpenRecordset(Statement(kind, filters), dbOpenDynaset);

        if (!run.Begin())
            return run.End();
        QList<const char *> fields;
        for (const ReportColumn &column : kColumns)
            fields << column.field;
        fields << "Zone";
        ReportCells cells(rs, fields);
        const int zoneCell = int(kColumns.size());
        // The zone of the current row, 0 for a text that is no zone of the kind; the texts
        // repeat from row to row, so each is read once in a run.
        QString zoneText;
        int zoneOfText = 0;
        const auto rowZone = [&] {
            const QString text = cells.Cell(zoneCell);
            if (text != zoneText || zoneText.isNull()) {
                zoneText = text;
                zoneOfText = ZoneNumber(text, kind.count).value_or(0);
            }
            return zoneOfText;
        };

        clsOutput &out = run.Out();
        const auto heading = [&out] { writeHeading(out); };
        // Every line of the blocks is followed by the page test, so none runs into the foot.
        const auto line = [&] {
            out.OutputLine();
            run.BreakPageIfFull(heading);
        };

        WriteAwardReportTitle(out, QString::fromUtf8(kind.title), filters.ReportLines());
        heading();

        for (int zone = 1; zone <= kind.count && run.Writing(); ++zone) {
            run.Progress(zone);
            out.AddToLine(QString::fromUtf8(kind.label), 12, AlignLeft);
            out.AddToLine(QStringLiteral(" ") + QString::number(zone), 3, AlignRight);
            line();
            out.setFontSize(3);
            line();
            out.setFontSize(8);
            // The rows before this zone are no zone of the kind (below 1, or not whole).
            for (; !rs.Eof() && run.Writing(); rs.MoveNext()) {
                const int rowsZone = rowZone();
                if (rowsZone > zone)
                    break;
                if (rowsZone < zone)
                    continue;
                out.ClearLine();
                for (size_t i = 0; i < kColumns.size(); ++i)
                    out.AddToLine(cells.Cell(int(i)), kColumns[i].width, AlignLeft);
                line();
            }
            out.setFontSize(3);
            line();
            out.PrintLine();
            run.BreakPageIfFull(heading);
            line();
            out.setFontSize(8);
        }
        rs.Close();
        if (!run.Writing())
            return run.End();
        run.CompleteTable();
    } catch (const std::exception &error) {
        ShowErrorBox(error, Settings().AppName());
    }
    return run.End();
}
