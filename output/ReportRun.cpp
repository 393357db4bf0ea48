#include "output/ReportRun.h"

#include "platform/pages/PageSurface.h"

#include <QFontMetricsF>

namespace {
// The page set-up that every report of the program prints and previews with.
constexpr int kPaperA4 = 9;
constexpr int kMarginSide = 1000;
constexpr int kMarginTop = 1000;
constexpr int kMarginBottom = 1500;
const char *const kReportFont = "Courier New";

// The A4 sheet's width in twips, upright.
constexpr double kSheetWidthPortrait = 11906;
constexpr int kPortrait = 1;
constexpr int kLandscape = 2;

int Chars(const QList<int> &cells)
{
    int chars = 0;
    for (const int width : cells)
        chars += width;
    return chars;
}

int TableChars(const ReportTable &table)
{
    int chars = 0;
    for (const QList<int> &column : table.columns)
        chars += Chars(column);
    return chars;
}

// The columns after the key columns in blocks that each fit `room` characters together with
// the key columns (a column wider than that stands alone); each block as the cells it keeps.
QList<QList<bool>> Blocks(const ReportTable &table, int room)
{
    const int keys = qMin(table.keyColumns, int(table.columns.size()));
    int keyChars = 0;
    int keyCells = 0;
    for (int c = 0; c < keys; ++c) {
        keyChars += Chars(table.columns[c]);
        keyCells += int(table.columns[c].size());
    }
    QList<QList<bool>> blocks;
    QList<bool> block;
    int used = 0;
    int cell = keyCells;
    for (int c = keys; c < table.columns.size(); ++c) {
        const int chars = Chars(table.columns[c]);
        if (!block.isEmpty() && keyChars + used + chars > room) {
            blocks << block;
            block.clear();
        }
        if (block.isEmpty()) {
            block = QList<bool>(keyCells, true);
            used = 0;
        }
        block.resize(cell, false);
        block.append(QList<bool>(table.columns[c].size(), true));
        cell += int(table.columns[c].size());
        used += chars;
    }
    if (!block.isEmpty())
        blocks << block;
    return blocks;
}

int TypeOfCode(const QString &typeCode)
{
    bool ok = false;
    const int type = typeCode.toInt(&ok);
    return ok && type >= OutputText && type <= OutputCsv ? type : 0;
}
}

ReportRun::ReportRun(const QString &typeCode, const QString &file)
    : m_type(TypeOfCode(typeCode)), m_file(file)
{
}

ReportRun::~ReportRun() { End(); }

bool ReportRun::Begin(int paperOrientation, const ReportTable &table, Paper paper)
{
    m_table = table;
    const int chars = TableChars(table);
    if (IsPage() && chars > 0 && paperOrientation == kPortrait && paper == Paper::TurnForWideTable) {
        const QFontMetricsF metrics(
            PageTwipsFont(QString::fromLatin1(kReportFont), table.fontSize, true));
        const double width = chars * metrics.horizontalAdvance(QLatin1Char('X'));
        if (width > kSheetWidthPortrait - 2 * kMarginSide)
            paperOrientation = kLandscape;
    }
    m_out = std::make_unique<clsOutput>();
    clsOutput &out = *m_out;
    out.setOutputType(m_type);
    switch (m_type) {
    case OutputText:
    case OutputCsv:
        out.setOutputFile(m_file);
        break;
    case OutputHtml:
        out.setOutputFile(m_file);
        out.setFontName(QString::fromLatin1(kReportFont));
        break;
    case OutputPrinter:
    case OutputPreview:
        out.setPaperOrientation(paperOrientation);
        out.setPaperSize(kPaperA4);
        out.setMarginLeft(kMarginSide);
        out.setMarginRight(kMarginSide);
        out.setMarginTop(kMarginTop);
        out.setMarginBottom(kMarginBottom);
        out.setFontName(QString::fromLatin1(kReportFont));
        break;
    default:
        break;
    }
    out.setClearLineAfterOutput(true);
    out.BeginOutput();
    out.ClearLine();
    // The page the printer or preview really gives decides whether the table needs blocks.
    if (IsPage() && chars > 0 && Writing()) {
        const double charWidth = out.TextWidth(QStringLiteral("X"), table.fontSize);
        const int room = charWidth > 0 ? int(out.LineRoom() / charWidth) : chars;
        if (chars > room)
            m_blocks = Blocks(table, room);
    }
    return Writing();
}

bool ReportRun::WriteTable(const std::function<bool()> &writeTable)
{
    if (m_blocks.size() <= 1 || !m_out)
        return writeTable();
    bool whole = true;
    for (m_block = 0; m_block < m_blocks.size() && whole && Writing(); ++m_block) {
        if (m_block > 0) {
            // The next block below the last one, or on a new page where that one ended.
            m_out->setCellWindow({});
            m_out->OutputLine();
            if (m_out->PageFull()) {
                m_out->PageFoot();
                m_out->NewPage();
            }
        }
        m_out->setCellWindow(m_blocks[m_block]);
        whole = writeTable();
    }
    m_block = qMin(m_block, int(m_blocks.size()) - 1);
    m_out->setCellWindow({});
    return whole;
}

void ReportRun::StartProgress(qint64 rows)
{
    if (m_block > 0)
        return;
    m_progressRows = rows;
    m_progress.Start(rows * TableBlocks());
}

bool ReportRun::BreakPageIfFull(const std::function<void()> &writeHeading)
{
    if (!m_out || !m_out->PageFull())
        return false;
    m_out->PageFoot();
    m_out->NewPage();
    if (writeHeading)
        writeHeading();
    return true;
}

bool ReportRun::End()
{
    if (m_ended)
        return m_result;
    m_ended = true;
    m_progress.Hide();
    m_hourglass.restore();
    if (m_out)
        m_out->EndOutput();
    m_result = m_complete && Writing();
    return m_result;
}

void ReportRun::CompleteTable()
{
    m_out->setTable(QStringLiteral("Stop"));
    m_out->ListTrailer();
    m_out->PageFoot();
    Complete();
}
