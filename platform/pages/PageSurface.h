#pragma once
#include "platform/core/Errors.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// A surface that report pages are drawn on, measured in twips (1440 per inch) from the top-left
// corner of its drawing area. It keeps a drawing position and a font the way a printer object
// does: printing a text draws it with its top-left corner at the position, then moves to the
// start of the next line. Three back ends: the printer, preview pages and a recorder for tests.
class PageSurface {
public:
    virtual ~PageSurface() = default;

    // Page set-up, before anything is drawn. Orientation 1 is portrait, 2 landscape; paper codes
    // follow the printer driver numbering (1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5). A value the
    // surface does not take is refused with a MurvexError.
    virtual void setOrientation(int orientation);
    virtual void setPaperSize(int paperSize);
    // Positions count from the corner of the sheet instead of the printable area's corner
    // (labels sit on the sheet where the sheet's maker put them). The preview and the recorder
    // count from the corner anyway.
    virtual void setFullPage(bool fullPage) { m_fullPage = fullPage; }
    bool fullPage() const { return m_fullPage; }
    // Starts the document; a device that cannot start throws PageDeviceError.
    virtual void beginDocument() {}

    // Width of the drawing area and the height that the page layout counts with (the sheet on
    // the printer, the page on the preview).
    virtual double scaleWidth() const = 0;
    virtual double height() const = 0;
    // Number of the page being drawn, 1 for the first.
    int page() const { return m_page; }

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }
    bool fontBold() const { return m_fontBold; }
    void setFontName(const QString &name);
    void setFontSize(double points);
    void setFontBold(bool bold) { m_fontBold = bold; }

    QColor foreColor() const { return m_foreColor; }
    QColor fillColor() const { return m_fillColor; }
    int drawWidth() const { return m_drawWidth; }
    void setForeColor(const QColor &color) { m_foreColor = color; }
    void setFillColor(const QColor &color) { m_fillColor = color; }
    // Line width in pixels of the device.
    void setDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }

    virtual double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;

    // Draws the text at the position; then x = 0 and y moves down one line of the current font.
    // An empty text only moves down.
    void print(const QString &text);
    // A line in the fore colour and draw width; the position ends at (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    // A box outlined in the fore colour and filled solid with the fill colour; the position ends
    // at (x2, y2).
    void box(double x1, double y1, double x2, double y2);
    // Starts the next page at the top-left corner.
    void newPage();
    // Ends the document (the printer prints it).
    void endDocument();

    // The drawn pages, where the back end keeps them as pictures (in twips).
    virtual int pictureCount() const { return 0; }
    virtual QPicture picture(int /*index*/) const { return QPicture(); }

protected:
    // The font for drawing in twips: the face stands in for the named one, the pixel size is the
    // point size in twips (20 per point). Made once per font set, as a report draws thousands
    // of lines in a few fonts.
    const QFont &twipsFont() const;
    const QFontMetricsF &twipsMetrics() const;
    virtual double lineHeight() const;

    virtual void drawText(double x, double y, const QString &text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2) = 0;
    virtual void startNextPage() = 0;
    virtual void finishDocument() = 0;

private:
    double m_x = 0;
    double m_y = 0;
    QString m_fontName = QStringLiteral("Courier New");
    double m_fontSize = 10;
    bool m_fontBold = false;
    QColor m_foreColor = Qt::black;
    QColor m_fillColor = Qt::black;
    int m_drawWidth = 1;
    int m_page = 1;
    bool m_fullPage = false;

    struct FontCache {
        QString name;
        double size = 0;
        bool bold = false;
        QFont font;
        std::optional<QFontMetricsF> metrics;
    };
    mutable std::optional<FontCache> m_font;
};

// The device behind a surface failed (no printer, the printer refused the job).
class PageDeviceError : public MurvexError {
public:
    using MurvexError::MurvexError;
};

// The face drawn for a font name: the metric-compatible free font where the named one is not
// part of this platform ("Courier New" is drawn as "Liberation Mono").
QString PageFontFamily(const QString &name);
// The font a surface draws a named font with, its pixel size the point size in twips.
QFont PageTwipsFont(const QString &name, double points, bool bold);

// Checks an orientation (1 or 2) and a paper code the surfaces know; throws MurvexError 380.
void CheckPageOrientation(int orientation);
void CheckPaperSize(int paperSize);

enum class PageTarget { Printer, Preview };

// The surface for a report run: the default printer (no dialog), or preview pages of the given
// size in twips. Tests install a factory that hands out recorders (or a printer writing a PDF).
std::unique_ptr<PageSurface> CreatePageSurface(PageTarget target, QSizeF previewPageTwips);
using PageSurfaceFactory =
    std::function<std::unique_ptr<PageSurface>(PageTarget target, QSizeF previewPageTwips)>;
void SetPageSurfaceFactory(PageSurfaceFactory factory);
