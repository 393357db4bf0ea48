#include "platform/PicturePageSurface.h"

#include <QFontMetricsF>

PicturePageSurface::PicturePageSurface(QSizeF pageTwips) : m_size(pageTwips) { beginPage(); }

PicturePageSurface::~PicturePageSurface() { endPage(); }

void PicturePageSurface::beginPage()
{
    m_pages.push_back(std::make_unique<QPicture>());
    m_painter.begin(m_pages.back().get());
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

void PicturePageSurface::endPage()
{
    if (!m_painter.isActive())
        return;
    m_painter.end();
    m_pages.back()->setBoundingRect(QRect(0, 0, qRound(m_size.width()), qRound(m_size.height())));
}

QPicture PicturePageSurface::picture(int index) const
{
    if (index < 0 || index >= int(m_pages.size()))
        return QPicture();
    return *m_pages[size_t(index)];
}

void PicturePageSurface::drawText(double x, double y, const QString &text)
{
    if (!m_painter.isActive())
        return;
    const QFont font = twipsFont();
    m_painter.setFont(font);
    m_painter.setPen(foreColor());
    m_painter.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), text);
}

void PicturePageSurface::drawLine(double x1, double y1, double x2, double y2)
{
    if (!m_painter.isActive())
        return;
    m_painter.setPen(QPen(foreColor(), drawWidth() * TwipsPerPixel, Qt::SolidLine, Qt::FlatCap));
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PicturePageSurface::drawBox(double x1, double y1, double x2, double y2)
{
    if (!m_painter.isActive())
        return;
    m_painter.setPen(QPen(foreColor(), drawWidth() * TwipsPerPixel));
    m_painter.setBrush(fillColor());
    m_painter.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    m_painter.setBrush(Qt::NoBrush);
}

void PicturePageSurface::startNextPage()
{
    endPage();
    beginPage();
}

void PicturePageSurface::finishDocument() { endPage(); }
