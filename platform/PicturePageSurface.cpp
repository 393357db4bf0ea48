#include "platform/PicturePageSurface.h"

PicturePageSurface::PicturePageSurface(QSizeF pageTwips)
    : PainterPageSurface(Qt::FlatCap), m_size(pageTwips)
{
    beginPage();
}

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

QPainter *PicturePageSurface::pagePainter()
{
    return m_painter.isActive() ? &m_painter : nullptr;
}

void PicturePageSurface::startNextPage()
{
    endPage();
    beginPage();
}

void PicturePageSurface::finishDocument() { endPage(); }
