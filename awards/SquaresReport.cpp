#include "awards/SquaresReport.h"

#include "awards/QsoKey.h"
#include "awards/ReportCells.h"
#include "awards/ReportRowOrder.h"
#include "output/QsoReportColumns.h"
#include "output/ReportRun.h"
#include "platform/core/KeySet.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <array>
#include <iterator>
#include <string>

namespace {

using ReportColumn = QsoReportColumn;
// The locator first, then the QSO line of every award report.
constexpr auto kColumns = [] {
    std::array<ReportColumn, kQsoReportColumns.size() + 1> columns{};
    columns[0] = {"Locator", 9, "Locator"};
    for (size_t i = 0; i < kQsoReportColumns.size(); ++i)
        columns[i + 1] = kQsoReportColumns[i];
    return columns;
}();

// The fields of the statement, all of which tell two QSOs apart together with the square, and
// which of them compare without regard to case in the logbook; the rows are ordered by call,
// date and time within their square.
constexpr const char *kKeyFields[] = {"CallRuft", "QslVia", "CallVerkehrtMit", "Datum", "Zeit",
                                      "Frequenz", "Betriebsart", "Rapport", "Locator"};
constexpr int kKeyFieldCount = int(std::size(kKeyFields));
constexpr bool kCaseBlind[kKeyFieldCount] = {true, true, true, false, false, true, true, true, true};
constexpr int kLocatorField = 8;
constexpr int kOrderFields[] = {0, 3, 4};

} // namespace

QString SquaresReport::Statement(const AwardFilters &filters)
{
    // The rows in the order of the table: they are put in the report's order in memory and
    // equal QSOs left out there (see Output), which on a large logbook is far quicker than the
    // engine's DISTINCT and ORDER BY. The plus before the call keeps the engine from walking
    // the call index instead, which would read every row from a page of its own.
    return QStringLiteral("SELECT CallRuft, QslVia, CallVerkehrtMit, Datum, Zeit, Frequenz, "
                          "Betriebsart, Rapport, Locator FROM tblLogbuch WHERE +CallRuft >= 'D' "
                          "AND +CallRuft < 'E' AND Locator <> ''")
           + filters.SqlConditions() + QStringLiteral(";");
}

void SquaresReport::writeHeading(clsOutput &out)
{
    out.setFontSize(8);
    out.setFontBold(true);
    for (const ReportColumn &column : kColumns)
        out.AddToLine(QString::fromLatin1(column.heading), column.width, AlignLeft);
    out.OutputLine();
    out.OutputLine();
    out.setFontBold(false);
}

bool SquaresReport::Output(const QString &typeCode, const QString &file,
                           const AwardFilters &filters, const QString &pathDB)
{
    ReportRun run(typeCode, file);
    try {
        Database db = OpenDatabase(pathDB, false, true);
        Recordset rs = db.OpenRecordset(Statement(filters), dbOpenDynaset);
        if (!run.Begin())
            return run.End();
        clsOutput &out = run.Out();
        const auto heading = [&out] { writeHeading(out); };
        // Every line is followed by the page test, so no line runs into the page foot.
        const auto line = [&] {
            out.OutputLine();
            run.BreakPageIfFull(heading);
        };
        const auto blockEnd = [&] {
            out.setFontSize(3);
            line();
            out.PrintLine();
            line();
            out.setFontSize(8);
        };

        WriteAwardReportTitle(out, QString::fromUtf8(Title), filters.ReportLines());
        heading();

        const long rows = rs.RecordCount();
        if (rows > 0)
            run.StartProgress(rows);

        // One walk: of equal QSOs the first read is kept, which is the first in the order of
        // the report as well (equal QSOs sort alike and keep the order they were read in);
        // each kept row goes to the block of its square, ordered by call, date and time.
        QList<int> columns;
        for (const char *field : kKeyFields)
            columns << int(rs.FieldNames().indexOf(QString::fromLatin1(field)));
        ReportRowOrder order;
        order.Reserve(size_t(qMax(0L, rows)));
        KeySet seen(size_t(qMax(0L, rows)));
        std::string key;
        std::string square;
        qint64 left = 0; // rows left out
        DbValue values[kKeyFieldCount];
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int field = 0; field < kKeyFieldCount; ++field)
                values[field] = rs.Fields(columns[field]).Value();
            const DbValue squareValue(values[kLocatorField].toString().left(4));
            key.clear();
            AppendQsoKey(key, squareValue, false);
            for (int field = 0; field < kKeyFieldCount; ++field)
                AppendQsoKey(key, values[field], kCaseBlind[field]);
            if (!seen.Insert(key)) {
                ++left;
                continue;
            }
            square.clear();
            AppendOrderKey(square, squareValue, true);
            key.clear();
            for (const int field : kOrderFields)
                AppendOrderKey(key, values[field], kCaseBlind[field]);
            order.Add(square, key, rs.Bookmark());
        }

        QList<const char *> fields;
        for (const ReportColumn &column : kColumns)
            fields << column.field;
        ReportCells cells(rs, fields);
        qint64 row = left;
        QString block;
        for (const ReportRowOrder::Block &squares : order.Blocks()) {
            for (const DbBookmark bookmark : squares.rows) {
                if (!run.Writing())
                    break;
                run.Progress(++row);
                rs.SetBookmark(bookmark);
                const QString locator = cells.Cell(0);
                const QString square = locator.left(4);
                if (square != block) {
                    if (!block.isNull())
                        blockEnd();
                    out.setFontSize(12);
                    out.AddToLine(QStringLiteral("Mittelfeld : "), 13, AlignLeft);
                    out.AddToLine(square, 5, AlignLeft);
                    line();
                    out.setFontSize(3);
                    line();
                    out.setFontSize(8);
                    block = square;
                }
                out.AddToLine(locator, kColumns[0].width, AlignLeft);
                for (size_t i = 1; i < kColumns.size(); ++i)
                    out.AddToLine(cells.Cell(int(i)), kColumns[i].width, AlignLeft);
                line();
            }
        }
        if (!block.isNull() && run.Writing())
            blockEnd();
        if (!run.Writing())
            return run.End();
        run.CompleteTable();
    } catch (const std::exception &error) {
        ShowErrorBox(error, Settings().AppName());
    }
    return run.End();
}
