#pragma once
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <climits>
#include <vector>

// The texts a widget draws (with its children), as Qt's painting hands them to the paint
// device: where each one runs and the part of the widget it can show in. A check built on it
// measures what the user sees, not how the widget was sized for it.
struct DrawnText {
    QString text;   // empty where it is drawn as glyphs without their characters
    QFont font;
    QRectF run;     // from the start to the end of its advance, ascent to descent, in the widget
    QRectF shown;   // the clip it is drawn under and the widget's own rectangle
    // Whether the text runs from its start to its end inside what is shown of it.
    bool whole() const
    {
        return run.left() >= shown.left() - 0.01 && run.right() <= shown.right() + 0.01;
    }
};

namespace drawntexts {
class Recorder final : public QPaintEngine {
public:
    Recorder(std::vector<DrawnText> &texts, const QRect &area)
        : QPaintEngine(QPaintEngine::AllFeatures), m_texts(texts), m_area(area)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &) override {}

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        const QTransform toDevice = painter()->deviceTransform();
        QRectF shown = m_area;
        if (painter()->hasClipping())
            shown &= toDevice.mapRect(painter()->clipBoundingRect());
        if (!systemClip().isEmpty())
            shown &= QRectF(systemClip().boundingRect());
        m_texts.push_back({item.text(), item.font(),
                           toDevice.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(),
                                                   item.ascent() + item.descent())),
                           shown});
    }

    // Nothing but the texts is kept.
    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
    }

private:
    std::vector<DrawnText> &m_texts;
    QRect m_area;
};

// A surface the size of the widget, with the widget's resolution, so that its fonts measure
// as on the screen.
class Surface final : public QPaintDevice {
public:
    Surface(const QWidget *widget, std::vector<DrawnText> &texts)
        : m_engine(texts, widget->rect()), m_size(widget->size()), m_dpiX(widget->logicalDpiX()),
          m_dpiY(widget->logicalDpiY())
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / (10 * m_dpiX);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * m_dpiY);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    mutable Recorder m_engine;
    QSize m_size;
    int m_dpiX;
    int m_dpiY;
};
}

inline std::vector<DrawnText> DrawnTexts(QWidget *widget)
{
    std::vector<DrawnText> texts;
    drawntexts::Surface surface(widget, texts);
    widget->render(&surface, QPoint(), QRegion(), QWidget::DrawChildren);
    return texts;
}
