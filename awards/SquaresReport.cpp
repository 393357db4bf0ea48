#include "awards/SquaresReport.h"

#include "awards/QsoKey.h"
#include "awards/ReportCells.h"
#include "output/QsoReportColumns.h"
#include "output/ReportRun.h"
#include "platform/ErrorBox.h"
#include "platform/KeySet.h"
#include "platform/db/Db.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <array>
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

// The fields of the statement, all of which tell two QSOs apart, and which of them compare
// without regard to case in the logbook: the square, cut from the locator, keeps its case.
constexpr int kKeyFields = 10;
constexpr bool kCaseBlind[kKeyFields] = {false, true, true, true, false,
                                         false, true, true, true, true};

} // namespace

QString SquaresReport::Statement(const AwardFilters &filters)
{
    // Equal QSOs are left out while the rows are written (see Output): a walk with their keys
    // in memory is far quicker on large logbooks than the engine's DISTINCT.
    return QStringLiteral("SELECT Left([Locator],4) AS Mittelfeld, CallRuft, QslVia, "
                          "CallVerkehrtMit, Datum, Zeit, Frequenz, Betriebsart, Rapport, Locator "
                          "FROM tblLogbuch WHERE CallRuft >= 'D' AND CallRuft < 'E' AND "
                          "Locator <> ''")
           + filters.SqlConditions()
           + QStringLiteral(" ORDER BY Left([Locator],4), CallRuft, Datum, Zeit;");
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
        if (rows > 0) {
            run.StartProgress(rows);
            rs.MoveFirst();
        }
        QList<const char *> fields;
        for (const ReportColumn &column : kColumns)
            fields << column.field;
        fields << "Mittelfeld";
        ReportCells cells(rs, fields);
        const int squareCell = int(kColumns.size());
        qint64 row = 0;
        // Of equal QSOs the first in the order of the report is written.
        KeySet seen(size_t(qMax(0L, rows)));
        std::string key;
        const auto nextNew = [&] {
            for (; !rs.Eof(); rs.MoveNext()) {
                key.clear();
                for (int field = 0; field < kKeyFields; ++field)
                    AppendQsoKey(key, rs.Fields(field).Value(), kCaseBlind[field]);
                if (seen.Insert(key))
                    return;
                run.Progress(++row);
            }
        };
        QString block;
        for (nextNew(); !rs.Eof() && run.Writing();) {
            run.Progress(++row);
            const QString square = cells.Cell(squareCell);
            if (square != block) {
                out.setFontSize(12);
                out.AddToLine(QStringLiteral("Mittelfeld : "), 13, AlignLeft);
                out.AddToLine(square, 5, AlignLeft);
                line();
                out.setFontSize(3);
                line();
                out.setFontSize(8);
                block = square;
            }
            for (size_t i = 0; i < kColumns.size(); ++i)
                out.AddToLine(cells.Cell(int(i)), kColumns[i].width, AlignLeft);
            line();
            rs.MoveNext();
            nextNew();
            if (rs.Eof() || cells.Cell(squareCell) != block)
                blockEnd();
        }
        if (!run.Writing())
            return run.End();
        run.CompleteTable();
    } catch (const std::exception &error) {
        ShowErrorBox(error, Settings().AppName());
    }
    return run.End();
}
