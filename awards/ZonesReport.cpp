#include "awards/ZonesReport.h"

#include "awards/QsoKey.h"
#include "awards/ReportCells.h"
#include "awards/ReportRowOrder.h"
#include "output/QsoReportColumns.h"
#include "output/ReportRun.h"
#include "platform/db/Database.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using ReportColumn = QsoReportColumn;
constexpr const auto &kColumns = kQsoReportColumns;

// The name of a zone's block: its number in two bytes, highest first, so names sort as numbers.
std::string BlockName(int zone)
{
    return {char(zone >> 8), char(zone & 0xFF)};
}

// Ends the walk over the rows early.
struct StopReading {};

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The rows of the statement in the order of the table, each kept as its line's cells and put
// in its block by zone number (a text that is no zone of the kind is in none), each block by
// the zone's text as the engine orders it ("07" before "7"), then by date and time; the zone
// of each text is read once. A field that cannot be shown (a date that is none) ends the walk
// and is left in `cellError`, so that it fails the report after its output has begun, as the
// query's own errors fail it before.
std::vector<ReportRowOrder::Block> ReadZoneRows(Database &db, const QString &statement,
                                                const ZoneKind &kind, KeptReportRows &kept,
                                                std::exception_ptr &cellError)
{
    ReportRowOrder order;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> zoneOfText;
    std::string key;
    int zoneColumn = -1, dayColumn = -1, timeColumn = -1;
    try {
        db.ReadRows(statement, [&](const DbRowView &row) {
            if (zoneColumn < 0) {
                zoneColumn = row.ColumnOf("Zone");
                dayColumn = row.ColumnOf("Datum");
                timeColumn = row.ColumnOf("Zeit");
            }
            // A zone that is no text (a number) as its text.
            const bool isText = row.IsText(zoneColumn);
            const QByteArray other =
                isText ? QByteArray() : row.Value(zoneColumn).toString().toUtf8();
            const QUtf8StringView zoneText = isText ? row.Text(zoneColumn) : QUtf8StringView(other);
            const std::string_view text(zoneText.data(), size_t(zoneText.size()));
            auto known = zoneOfText.find(text);
            if (known == zoneOfText.end())
                known = zoneOfText
                            .emplace(text, ZoneNumber(zoneText.toString(), kind.count).value_or(0))
                            .first;
            const int zone = known->second;
            if (zone == 0)
                return;
            key.clear();
            AppendOrderKey(key, row, zoneColumn, true);
            AppendOrderKey(key, row, dayColumn, false);
            AppendOrderKey(key, row, timeColumn, false);
            qint64 number = 0;
            try {
                number = kept.Add(row);
            } catch (...) {
                cellError = std::current_exception();
                throw StopReading();
            }
            order.Add(BlockName(zone), key, number);
        });
    } catch (const StopReading &) {
    }
    return order.Blocks();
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

        QList<const char *> fields;
        for (const ReportColumn &column : kColumns)
            fields << column.field;
        KeptReportRows kept(fields);
        std::exception_ptr cellError;
        const std::vector<ReportRowOrder::Block> blocks =
            ReadZoneRows(db, Statement(kind, filters), kind, kept, cellError);

        if (!run.Begin())
            return run.End();
        clsOutput &out = run.Out();
        const auto heading = [&out] { writeHeading(out); };
        // Every line of the blocks is followed by the page test, so none runs into the foot.
        const auto line = [&] {
            out.OutputLine();
            run.BreakPageIfFull(heading);
        };

        WriteAwardReportTitle(out, QString::fromUtf8(kind.title), filters.ReportLines());
        heading();
        if (cellError)
            std::rethrow_exception(cellError);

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
                    const char *cells = kept.Row(*row);
                    out.ClearLine();
                    for (const ReportColumn &column : kColumns)
                        out.AddUtf8ToLine(ReportRows::Next(cells), column.width, AlignLeft);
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
        if (!run.Writing())
            return run.End();
        run.CompleteTable();
    } catch (const std::exception &error) {
        ShowErrorBox(error, Settings().AppName());
    }
    return run.End();
}
