#include "platform/pages/PrinterPageSurface.h"

#include <QPageSize>
#include <QPrinter>

namespace {
constexpr int kPrinterError = 482;

QPageSize::PageSizeId pageSizeId(int paperSize)
{
    switch (paperSize) {
    case 1: return QPageSize::Letter;
    case 5: return QPageSize::Legal;
    case 8: return QPageSize::A3;
    case 11: return QPageSize::A5;
    default: return QPageSize::A4;
    }
}
}

PrinterPageSurface::PrinterPageSurface()
    : PrinterPageSurface(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

PrinterPageSurface::PrinterPageSurface(std::unique_ptr<QPrinter> printer)
    : PainterPageSurface(Qt::RoundCap), m_printer(std::move(printer))
{
}

PrinterPageSurface::~PrinterPageSurface()
{
    // A run that never ended its document does not print half a job.
    if (m_painter.isActive()) {
        m_printer->abort();
        m_painter.end();
    }
}

void PrinterPageSurface::setOrientation(int orientation)
{
    PageSurface::setOrientation(orientation);
    m_printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
}

void PrinterPageSurface::setPaperSize(int paperSize)
{
    PageSurface::setPaperSize(paperSize);
    if (!m_printer->setPageSize(QPageSize(pageSizeId(paperSize))))
        throw MurvexError(380, "Ungültiger Eigenschaftswert");
}

void PrinterPageSurface::setFullPage(bool fullPage)
{
    PageSurface::setFullPage(fullPage);
    m_printer->setFullPage(fullPage);
}

void PrinterPageSurface::beginDocument() { painter(); }

QPainter &PrinterPageSurface::painter()
{
    if (m_painter.isActive())
        return m_painter;
    if (m_done)
        throw PageDeviceError(kPrinterError, "Druckerfehler: Das Dokument ist bereits beendet.");
    // Without an installed printer the default printer falls back to a PDF writer with no file.
    const bool noPrinter = m_printer->outputFormat() == QPrinter::NativeFormat
                               ? !m_printer->isValid()
                               : m_printer->outputFileName().isEmpty();
    if (noPrinter)
        throw PageDeviceError(kPrinterError, "Druckerfehler: Es ist kein Drucker eingerichtet.");
    if (!m_painter.begin(m_printer.get()))
        throw PageDeviceError(kPrinterError, "Druckerfehler: Der Drucker kann nicht drucken.");
    const double scale = m_printer->resolution() / 1440.0;
    m_painter.scale(scale, scale);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    return m_painter;
}

double PrinterPageSurface::penWidth() const
{
    return drawWidth() * 1440.0 / m_printer->resolution();
}

double PrinterPageSurface::scaleWidth() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).width() * 20;
}

double PrinterPageSurface::height() const
{
    return m_printer->pageLayout().fullRect(QPageLayout::Point).height() * 20;
}

void PrinterPageSurface::startNextPage()
{
    painter();
    if (!m_printer->newPage())
        throw PageDeviceError(kPrinterError, "Druckerfehler: Keine neue Seite möglich.");
}

void PrinterPageSurface::finishDocument()
{
    if (m_painter.isActive() && !m_painter.end())
        throw PageDeviceError(kPrinterError, "Druckerfehler: Das Dokument wurde nicht gedruckt.");
    m_done = true;
}
