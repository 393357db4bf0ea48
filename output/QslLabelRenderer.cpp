#include "output/QslLabelRenderer.h"

#include "platform/pages/PageSurface.h"

#include <QStringList>

namespace {

constexpr int kPortrait = 1;
constexpr int kPaperA4 = 9;

// Inside a label, in twips: the space kept free along its edges, the space between the call
// and its QSL route, and the space between the blocks of lines.
constexpr double kPadding = 115;
constexpr double kViaGap = 120;
constexpr double kBlockGap = 60;
constexpr double kCellGap = 60;

// The QSO's data row: caption and share of the label's inner width.
struct DataColumn {
    const char *caption;
    double share;
    QString QslLabel::*value;
};
const DataColumn kDataColumns[] = {
    {"Datum", 0.22, &QslLabel::datum},
    {"UTC", 0.13, &QslLabel::zeit},
    {"Frequenz", 0.21, &QslLabel::frequenz},
    {"Band", 0.13, &QslLabel::band},
    {"Betriebsart", 0.18, &QslLabel::betriebsart},
    {"RST", 0.13, &QslLabel::rapport},
};

// The longest start of the text that fits the width in the surface's current font.
QString CutToWidth(const PageSurface &surface, const QString &text, double width)
{
    if (width <= 0)
        return QString();
    if (surface.textWidth(text) <= width)
        return text;
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (surface.textWidth(text.left(middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.left(fits);
}

// Writes the lines of one label from top to bottom, never below the label's lower edge.
class LabelWriter {
public:
    LabelWriter(PageSurface &surface, const QRectF &rect)
        : m_surface(surface), m_left(rect.left() + kPadding), m_right(rect.right() - kPadding),
          m_bottom(rect.bottom() - kPadding), m_y(rect.top() + kPadding)
    {
    }

    void font(double points, bool bold = false)
    {
        m_surface.setFontName(QString::fromLatin1(QslLabelRenderer::FontName));
        m_surface.setFontSize(points);
        m_surface.setFontBold(bold);
    }
    double lineHeight() const { return m_surface.textHeight(QStringLiteral("X")); }
    bool fits(double height) const { return m_y + height <= m_bottom; }

    // Draws a text at x (cut to end before `right`) with its top at y.
    void text(double x, double y, const QString &value, double right)
    {
        const QString cut = CutToWidth(m_surface, value, right - x);
        if (cut.isEmpty())
            return;
        m_surface.setCurrentX(x);
        m_surface.setCurrentY(y);
        m_surface.print(cut);
    }

    // One line across the label in the given font; false (nothing drawn) when it does not fit.
    bool line(const QString &value, double points, bool bold = false)
    {
        font(points, bold);
        const double height = lineHeight();
        if (!fits(height))
            return false;
        text(m_left, m_y, value, m_right);
        m_y += height;
        return true;
    }

    void gap(double height) { m_y += height; }

    PageSurface &m_surface;
    const double m_left;
    const double m_right;
    const double m_bottom;
    double m_y;
};

QString JoinNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.isEmpty())
            kept << part;
    return kept.join(separator);
}

} // namespace

QRectF QslLabelRenderer::LabelRect(int index, const LabelMargins &margins)
{
    const double width = (SheetWidth - margins.links - margins.rechts - margins.trennungH)
                          / double(Columns);
    const double height = (SheetHeight - margins.oben - margins.unten
                           - (Rows - 1) * margins.trennungV)
                          / double(Rows);
    const int column = index % Columns;
    const int row = index / Columns;
    const double x = margins.links + column * (width + margins.trennungH);
    const double y = margins.oben + row * (height + margins.trennungV);
    return QRectF(ToTwips(x), ToTwips(y), ToTwips(width), ToTwips(height));
}

void QslLabelRenderer::Draw(PageSurface &surface, const QList<QslLabel> &labels,
                            const LabelMargins &margins)
{
    surface.setOrientation(kPortrait);
    surface.setPaperSize(kPaperA4);
    surface.setFullPage(true);
    surface.beginDocument();
    const qsizetype count = qMin<qsizetype>(labels.size(), Columns * Rows);
    for (qsizetype i = 0; i < count; ++i)
        DrawLabel(surface, labels[i], LabelRect(int(i), margins));
    surface.endDocument();
}

void QslLabelRenderer::DrawLabel(PageSurface &surface, const QslLabel &label, const QRectF &rect)
{
    LabelWriter w(surface, rect);

    // The call in large letters; its QSL route smaller on the same line, bottoms aligned.
    w.font(14, true);
    const double callHeight = w.lineHeight();
    if (!w.fits(callHeight))
        return;
    const double top = w.m_y;
    w.text(w.m_left, top, label.callRuft, w.m_right);
    const double viaLeft = w.m_left + surface.textWidth(CutToWidth(surface, label.callRuft,
                                                                   w.m_right - w.m_left))
                           + kViaGap;
    const QString via = JoinNonEmpty({label.txtVia, label.qslVia}, QStringLiteral(" "));
    w.font(10);
    w.text(viaLeft, top + callHeight - w.lineHeight(), via, w.m_right);
    w.gap(callHeight);

    if (!w.line(QStringLiteral("In Qso mit : ") + label.callVerkehrtMit, 8))
        return;
    w.gap(kBlockGap);

    // The QSO's data: captions over their values, each cut to its column.
    w.font(7);
    const double captionHeight = w.lineHeight();
    w.font(9);
    const double valueHeight = w.lineHeight();
    if (!w.fits(captionHeight + valueHeight))
        return;
    double x = w.m_left;
    const double inner = w.m_right - w.m_left;
    for (const DataColumn &column : kDataColumns) {
        const double right = qMin(x + column.share * inner - kCellGap, w.m_right);
        w.font(7);
        w.text(x, w.m_y, QString::fromLatin1(column.caption), right);
        w.font(9);
        w.text(x, w.m_y + captionHeight, label.*column.value, right);
        x += column.share * inner;
    }
    w.gap(captionHeight + valueHeight + kBlockGap);

    if (!w.line(label.bemerkung1, 8))
        return;
    w.line(JoinNonEmpty({label.eigenesCall, label.eigeneStation, label.eigeneAntenne},
                        QStringLiteral(" - ")),
           7);
}
