#include "platform/pages/PageSurface.h"

#include "platform/pages/PicturePageSurface.h"
#include "platform/pages/PrinterPageSurface.h"

#include <QFontMetricsF>

namespace {
PageSurfaceFactory g_factory;

constexpr int kInvalidPropertyValue = 380;
}

QString PageFontFamily(const QString &name)
{
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return name;
}

void CheckPageOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        throw MurvexError(kInvalidPropertyValue, "Ungültiger Eigenschaftswert");
}

void CheckPaperSize(int paperSize)
{
    switch (paperSize) {
    case 1: case 5: case 8: case 9: case 11: return;
    default: throw MurvexError(kInvalidPropertyValue, "Ungültiger Eigenschaftswert");
    }
}

void PageSurface::setOrientation(int orientation) { CheckPageOrientation(orientation); }

void PageSurface::setPaperSize(int paperSize) { CheckPaperSize(paperSize); }

void PageSurface::setFontName(const QString &name)
{
    // An empty name keeps the face in use, as a printer object does.
    if (!name.isEmpty())
        m_fontName = name;
}

void PageSurface::setFontSize(double points)
{
    // The smallest size a device draws is one point.
    m_fontSize = points < 1 ? 1 : points;
}

QFont PageTwipsFont(const QString &name, double points, bool bold)
{
    QFont font(PageFontFamily(name));
    font.setPixelSize(qMax(1, qRound(points * 20)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const QFont &PageSurface::twipsFont() const
{
    if (!m_font || m_font->name != m_fontName || m_font->size != m_fontSize
        || m_font->bold != m_fontBold) {
        const QFont font = PageTwipsFont(m_fontName, m_fontSize, m_fontBold);
        m_font = FontCache{m_fontName, m_fontSize, m_fontBold, font, QFontMetricsF(font)};
    }
    return m_font->font;
}

const QFontMetricsF &PageSurface::twipsMetrics() const
{
    twipsFont();
    return *m_font->metrics;
}

double PageSurface::lineHeight() const { return twipsMetrics().lineSpacing(); }

double PageSurface::textWidth(const QString &text) const
{
    double widest = 0;
    const QFontMetricsF &metrics = twipsMetrics();
    for (const QStringView part : QStringView(text).split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(part.toString()));
    return widest;
}

double PageSurface::textHeight(const QString &text) const
{
    return lineHeight() * qMax<qsizetype>(1, text.count('\n') + 1);
}

void PageSurface::print(const QString &text)
{
    if (!text.isEmpty())
        drawText(m_x, m_y, text);
    m_x = 0;
    m_y += textHeight(text);
}

void PageSurface::line(double x1, double y1, double x2, double y2)
{
    drawLine(x1, y1, x2, y2);
    m_x = x2;
    m_y = y2;
}

void PageSurface::box(double x1, double y1, double x2, double y2)
{
    drawBox(x1, y1, x2, y2);
    m_x = x2;
    m_y = y2;
}

void PageSurface::newPage()
{
    startNextPage();
    ++m_page;
    m_x = 0;
    m_y = 0;
}

void PageSurface::endDocument() { finishDocument(); }

std::unique_ptr<PageSurface> CreatePageSurface(PageTarget target, QSizeF previewPageTwips)
{
    if (g_factory)
        return g_factory(target, previewPageTwips);
    if (target == PageTarget::Printer)
        return std::make_unique<PrinterPageSurface>();
    return std::make_unique<PicturePageSurface>(previewPageTwips);
}

void SetPageSurfaceFactory(PageSurfaceFactory factory) { g_factory = std::move(factory); }
