#pragma once
#include "output/clsOutput.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/ProgressBar.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// The steps that every report of the program shares, around what the report writes itself:
// the hourglass, one new output object per run set up for its output type, the main window's
// progress bar, and one clean-up that every outcome passes through. The report tells the run
// when it has written its last line; the run's result is True only then, and only when the
// output object never failed (a file or printer that could not be opened or written): once
// Failed() is true the report stops writing, the result is False and no export is opened.
//
// Output types are passed as their code text, "1" text file, "2" HTML file, "3" printer,
// "4" page preview, "5" semicolon-separated file; the export button gets the code from
// RunExportCommand (output/ExportCommand.h).
//
//   bool frmX::OutputReport(const QString &type, const QString &file)
//   {
//       ReportRun run(type, file);            // hourglass on; nothing is written yet
//       try {
//           if (nothingChosen)                // checks before any output: False, no file
//               return run.End();
//           Database db = OpenDatabase(Settings().RunPathDB(), false, true);
//           Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
//           run.Begin();                      // set-up by type, BeginOutput, ClearLine
//           clsOutput &out = run.Out();
//           out.setFontSize(14);
//           out.setFontBold(true);
//           out.AddToLine("Titel");
//           out.OutputLine();
//           ...
//           run.StartProgress(rs.RecordCount());
//           for (qint64 row = 1; !rs.Eof() && run.Writing(); ++row, rs.MoveNext()) {
//               run.Progress(row);
//               out.AddToLine(rs.Fields("CallRuft").toStringOrEmpty(), 14, AlignLeft);
//               out.OutputLine();
//               run.BreakPageIfFull([&] { writeHeading(out); });
//           }
//           out.ListTrailer();
//           out.PageFoot();
//           run.Complete();                   // written to its end
//       } catch (const std::exception &error) {
//           ShowErrorBox(error);              // titled with the application name
//       }
//       return run.End();                     // bar hidden, pointer back, EndOutput
//   }
// The table of a report as it stands on paper: its columns, each the widths of the cells
// that make it (in characters, as AddToLine gets them: a separator cell " " counts 1), the
// number of leading columns that name a row, and the font size of its lines.
struct ReportTable {
    QList<QList<int>> columns;
    int keyColumns = 1;
    int fontSize = 8;
};

class ReportRun {
public:
    // A run of output type `typeCode` into `file` (file types only). Shows the hourglass.
    explicit ReportRun(const QString &typeCode, const QString &file = QString());
    // Ends the run (End) when the report has not done so.
    ~ReportRun();
    ReportRun(const ReportRun &) = delete;
    ReportRun &operator=(const ReportRun &) = delete;

    // The output type as a number (0 for an unknown code).
    int Type() const { return m_type; }
    bool IsPage() const { return m_type == OutputPrinter || m_type == OutputPreview; }

    // Creates the output object and sets it up as every report does: files get the target
    // file (HTML also the font "Courier New"); printer and preview get A4 in the orientation
    // given (1 portrait, 2 landscape), margins of 1000 twips left, right and top and 1500 at
    // the bottom, and the font "Courier New". Then ClearLineAfterOutput, BeginOutput and
    // ClearLine. Returns Writing().
    //
    // No cell of a table is cut on paper: with `table` given, a table wider than the portrait
    // page prints in landscape (`paper` TurnForWideTable), and one wider than the page is
    // printed by WriteTable in blocks of its columns, one block below the other, each with
    // the key columns again. A report whose user chose the orientation passes AsChosen: the
    // sheet keeps that orientation and the table continues in blocks.
    enum class Paper { TurnForWideTable, AsChosen };
    bool Begin(int paperOrientation = 1, const ReportTable &table = {},
               Paper paper = Paper::TurnForWideTable);

    // Writes the table through `writeTable` (its heading and its rows; false when it stopped
    // early): once, or on pages too narrow for the table once per block of columns. Returns
    // false when a pass stopped early.
    bool WriteTable(const std::function<bool()> &writeTable);
    // The blocks the table is printed in (1 when it fits the page).
    int TableBlocks() const { return qMax(1, int(m_blocks.size())); }

    // The output object of the run; valid after Begin.
    clsOutput &Out() { return *m_out; }

    // True while the report may go on writing: the output has begun and has not failed.
    bool Writing() const { return m_out && !m_out->Failed(); }

    // After a line on printer or preview that filled the page: the page foot, a new page and
    // the report's heading again. True when the page was broken.
    bool BreakPageIfFull(const std::function<void()> &writeHeading);

    // The main window's progress bar for the rows of the run (range 0 .. rows); it is hidden
    // again by End.
    // Within WriteTable the bar runs once over all blocks.
    void StartProgress(qint64 rows);
    void Progress(qint64 row) { m_progress.Step(m_block * m_progressRows + row); }

    // The report has written its last line.
    void Complete() { m_complete = true; }

    // The end of a report that is one table: the table stopped, the list trailer and the
    // page foot written, and the run complete.
    void CompleteTable();

    // The clean-up of every run: progress bar hidden, normal pointer, EndOutput (a file is
    // closed, a print job ended, the preview shown modally until the user closes it). A
    // second call does nothing. True when the run was complete and the output never failed.
    bool End();

private:
    int m_type = 0;
    QString m_file;
    Hourglass m_hourglass;
    ProgressBarRun m_progress;
    std::unique_ptr<clsOutput> m_out;
    ReportTable m_table;
    QList<QList<bool>> m_blocks; // the cells of each block, where the table needs more than one
    int m_block = 0;
    qint64 m_progressRows = 0;
    bool m_complete = false;
    bool m_ended = false;
    bool m_result = false;
};
