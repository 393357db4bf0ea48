#include "platform/pages/PainterPageSurface.h"

#include <QFontMetricsF>

void PaintPageText(QPainter &painter, const QFont &font, const QColor &color, QPointF baseline,
                   const QString &text)
{
    if (painter.font() != font)
        painter.setFont(font);
    if (painter.pen() != QPen(color))
        painter.setPen(color);
    painter.drawText(baseline, text);
}

void PaintPageLine(QPainter &painter, const QColor &color, double penWidth,
                   Qt::PenCapStyle lineCap, QPointF from, QPointF to)
{
    painter.setPen(QPen(color, penWidth, Qt::SolidLine, lineCap));
    painter.drawLine(from, to);
}

void PaintPageBox(QPainter &painter, const QColor &color, double penWidth, const QColor &fill,
                  QPointF corner1, QPointF corner2)
{
    painter.setPen(QPen(color, penWidth));
    painter.setBrush(fill);
    painter.drawRect(QRectF(corner1, corner2).normalized());
    painter.setBrush(Qt::NoBrush);
}

void PainterPageSurface::drawText(double x, double y, const QString &text)
{
    if (QPainter *p = pagePainter())
        PaintPageText(*p, twipsFont(), foreColor(), QPointF(x, y + twipsMetrics().ascent()), text);
}

void PainterPageSurface::drawLine(double x1, double y1, double x2, double y2)
{
    if (QPainter *p = pagePainter())
        PaintPageLine(*p, foreColor(), penWidth(), m_lineCap, QPointF(x1, y1), QPointF(x2, y2));
}

void PainterPageSurface::drawBox(double x1, double y1, double x2, double y2)
{
    if (QPainter *p = pagePainter())
        PaintPageBox(*p, foreColor(), penWidth(), fillColor(), QPointF(x1, y1), QPointF(x2, y2));
}
