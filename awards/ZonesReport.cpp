#include "awards/ZonesReport.h"

#include "awards/ReportCells.h"
#include "output/QsoReportColumns.h"
#include "output/ReportRun.h"
#include "platform/ErrorBox.h"
#include "platform/db/Db.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <array>
#include <vector>

namespace {

using ReportColumn = QsoReportColumn;
constexpr const auto &kColumns = kQsoReportColumns;
using QsoCells = std::array<QString, kColumns.size()>;

} // namespace

QString ZonesReport::Statement(const ZoneKind &kind, const AwardFilters &filters)
{
    const QString field = QString::fromLatin1(kind.field);
    return "SELECT tblLogbuch.*, [" + field + "] AS Zone FROM tblLogbuch WHERE [" + field
           + "] <> ''" + filters.SqlConditions() + " ORDER BY [" + field + "], Datum, Zeit;";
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

        // The rows once, each into the block of its zone, in the order of the query.
        std::vector<QsoCells> rows;
        std::vector<std::vector<size_t>> blocks(size_t(kind.count) + 1);
        if (!run.Begin())
            return run.End();
        QList<const char *> fields;
        for (const ReportColumn &column : kColumns)
            fields << column.field;
        fields << "Zone";
        ReportCells cells(rs, fields);
        const int zoneCell = int(kColumns.size());
        rows.reserve(size_t(qMax(0L, rs.RecordCount())));
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto zone = ZoneNumber(cells.Cell(zoneCell), kind.count);
            if (!zone)
                continue;
            QsoCells row;
            for (size_t i = 0; i < kColumns.size(); ++i)
                row[i] = cells.Cell(int(i));
            blocks[size_t(*zone)].push_back(rows.size());
            rows.push_back(std::move(row));
        }
        rs.Close();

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
            for (const size_t row : blocks[size_t(zone)]) {
                out.ClearLine();
                for (size_t i = 0; i < kColumns.size(); ++i)
                    out.AddToLine(rows[row][i], kColumns[i].width, AlignLeft);
                line();
            }
            out.setFontSize(3);
            line();
            out.PrintLine();
            run.BreakPageIfFull(heading);
            line();
            out.setFontSize(8);
        }
        if (!run.Writing())
            return run.End();
        run.CompleteTable();
    } catch (const std::exception &error) {
        ShowErrorBox(error, Settings().AppName());
    }
    return run.End();
}
