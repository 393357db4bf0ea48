#pragma once
#include "platform/pages/PageSurface.h"

#include <QPainter>

// How report text, lines and boxes are painted in twips: the printer paints them as they come,
// the preview when it shows a page. Font and pen are set only when they change: a picture
// records every setting.
void PaintPageText(QPainter &painter, const QFont &font, const QColor &color, QPointF baseline,
                   const QString &text);
void PaintPageLine(QPainter &painter, const QColor &color, double penWidth,
                   Qt::PenCapStyle lineCap, QPointF from, QPointF to);
void PaintPageBox(QPainter &painter, const QColor &color, double penWidth, const QColor &fill,
                  QPointF corner1, QPointF corner2);

// A surface that draws with a QPainter whose units are twips: text, lines and boxes look the
// same on every such device. The device supplies the painter of the current page and the pen
// width for the current draw width.
class PainterPageSurface : public PageSurface {
protected:
    explicit PainterPageSurface(Qt::PenCapStyle lineCap) : m_lineCap(lineCap) {}

    // The painter of the current page, or nullptr when nothing is to be drawn.
    virtual QPainter *pagePainter() = 0;
    // The draw width as a pen width in twips.
    virtual double penWidth() const = 0;

    void drawText(double x, double y, const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2) override;

    QPainter m_painter;

private:
    Qt::PenCapStyle m_lineCap;
};
