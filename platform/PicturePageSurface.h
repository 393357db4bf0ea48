#pragma once
#include "platform/PainterPageSurface.h"

#include <QPicture>
#include <memory>
#include <vector>

// Preview pages: each page is one picture of a fixed size, drawn in twips, that a window plays
// back at screen scale. Needs no printer.
class PicturePageSurface : public PainterPageSurface {
public:
    explicit PicturePageSurface(QSizeF pageTwips);
    ~PicturePageSurface() override;

    double scaleWidth() const override { return m_size.width(); }
    double height() const override { return m_size.height(); }

    int pictureCount() const override { return int(m_pages.size()); }
    QPicture picture(int index) const override;

    // One screen pixel, the unit of the draw width on the preview.
    static constexpr double TwipsPerPixel = 15.0;

protected:
    QPainter *pagePainter() override;
    double penWidth() const override { return drawWidth() * TwipsPerPixel; }
    void startNextPage() override;
    void finishDocument() override;

private:
    void beginPage();
    void endPage();

    QSizeF m_size;
    std::vector<std::unique_ptr<QPicture>> m_pages;
};
