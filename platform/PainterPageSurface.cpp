#include "platform/PainterPageSurface.h"

#include <QFontMetricsF>

void PainterPageSurface::drawText(double x, double y, const QString &text)
{
    QPainter *p = pagePainter();
    if (!p)
        return;
    // Font and pen are set only when they change: a picture records every setting.
    const QFont &font = twipsFont();
    if (p->font() != font)
        p->setFont(font);
    if (p->pen() != QPen(foreColor()))
        p->setPen(foreColor());
    p->drawText(QPointF(x, y + twipsMetrics().ascent()), text);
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
