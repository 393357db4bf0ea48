#include "awards/ZonesReport.h"

#include "awards/QsoKey.h"
#include "awards/ReportCells.h"
#include "awards/ReportRowOrder.h"
#include "output/QsoReportColumns.h"
#include "output/ReportRun.h"
#include "platform/ErrorBox.h"
#include "platform/db/Db.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QHash>
#include <array>
#include <string>

namespace {

using ReportColumn = QsoReportColumn;
constexpr const auto &kColumns = kQsoReportColumns;

// The name of a zone's block: its number in two bytes, highest first, so names sort as numbers.
std::string BlockName(int zone)
{
    return {char(zone >> 8), char(zone & 0xFF)};
}

} // namespace

QString ZonesReport::Statement(const ZoneKind &kind, const AwardFilters &filters)
{
    // Only the fields of the QSO line, in the order of the table: the rows are put in the
    // report's order in memory (see Output).
    const QString field = QString::fromLatin1(kind.field);
    QString columns;
    for (const ReportColumn &column : kColumns)
        columns += QString::fromLatin1(column.field) + QStringLiteral(", ");
    return "SELECT " + columns + "[" + field + "] AS Zone FROM tblLogbuch WHERE [" + field
           + "] <> ''" + filters.SqlConditions() + ";";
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
        ReportCells cells(rs, fields);
        const QStringList names = rs.FieldNames();
        const int zoneColumn = int(names.indexOf(QStringLiteral("Zone")));
        const int dayColumn = int(names.indexOf(QStringLiteral("Datum")));
        const int timeColumn = int(names.indexOf(QStringLiteral("Zeit")));

        // The blocks by zone number (a text that is no zone of the kind is in none), each by
        // the zone's text as the engine orders it ("07" before "7"), then by date and time,
        // in one walk; the zone of each text is read once.
        ReportRowOrder order;
        order.Reserve(size_t(qMax(0L, rs.RecordCount())));
        QHash<QString, int> zoneOfText;
        std::string key;
        for (; !rs.Eof(); rs.MoveNext()) {
            const DbValue zoneText = rs.Fields(zoneColumn).Value();
            const QString text = zoneText.toString();
            auto known = zoneOfText.constFind(text);
            if (known == zoneOfText.constEnd())
                known = zoneOfText.insert(text, ZoneNumber(text, kind.count).value_or(0));
            const int zone = *known;
            if (zone == 0)
                continue;
            key.clear();
            AppendOrderKey(key, zoneText, true);
            AppendOrderKey(key, rs.Fields(dayColumn).Value(), false);
            AppendOrderKey(key, rs.Fields(timeColumn).Value(), false);
            order.Add(BlockName(zone), key, rs.Bookmark());
        }
        const std::vector<ReportRowOrder::Block> blocks = order.Blocks();

        clsOutput &out = run.Out();
        const auto heading = [&out] { writeHeading(out); };
        // Every line of the blocks is followed by the page test, so none runs into the foot.
        const auto line = [&] {
            out.OutputLine();
            run.BreakPageIfFull(heading);
        };

        WriteAwardReportTitle(out, QString::fromUtf8(kind.title), filters.ReportLines());
        heading();

        auto block = blocks.begin();
        for (int zone = 1; zone <= kind.count && run.Writing(); ++zone) {
            run.Progress(zone);
            out.AddToLine(QString::fromUtf8(kind.label), 12, AlignLeft);
            out.AddToLine(QStringLiteral(" ") + QString::number(zone), 3, AlignRight);
            line();
            out.setFontSize(3);
            line();
            out.setFontSize(8);
            if (block != blocks.end() && block->name == BlockName(zone)) {
                for (auto row = block->rows.begin(); row != block->rows.end() && run.Writing();
                     ++row) {
                    rs.SetBookmark(*row);
                    out.ClearLine();
                    for (size_t i = 0; i < kColumns.size(); ++i)
                        out.AddToLine(cells.Cell(int(i)), kColumns[i].width, AlignLeft);
                    line();
                }
                ++block;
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
