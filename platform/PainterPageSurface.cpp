#include "platform/PainterPageSurface.h"

#include <QFontMetricsF>

void PainterPageSurface::drawText(double x, double y, const QString &text)
{
    QPainter *p = pagePainter();
    if (!p)
        return;
    const QFont font = twipsFont();
    p->setFont(font);
    p->setPen(foreColor());
    p->drawText(QPointF(x, y + QFontMetricsF(font).ascent()), text);
}

void PainterPageSurface::drawLine(double x1, double y1, double x2, double y2)
{
    QPainter *p = pagePainter();
    if (!p)
        return;
    p->setPen(QPen(foreColor(), penWidth(), Qt::SolidLine, m_lineCap));
    p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterPageSurface::drawBox(double x1, double y1, double x2, double y2)
{
    QPainter *p = pagePainter();
    if (!p)
        return;
    p->setPen(QPen(foreColor(), penWidth()));
    p->setBrush(fillColor());
    p->drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    p->setBrush(Qt::NoBrush);
}
