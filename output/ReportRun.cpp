#include "output/ReportRun.h"

namespace {
// The page set-up that every report of the program prints and previews with.
constexpr int kPaperA4 = 9;
constexpr int kMarginSide = 1000;
constexpr int kMarginTop = 1000;
constexpr int kMarginBottom = 1500;
const char *const kReportFont = "Courier New";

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

bool ReportRun::Begin(int paperOrientation)
{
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
    return Writing();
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
