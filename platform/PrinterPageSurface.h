#pragma once
#include "platform/PageSurface.h"

#include <QPainter>
#include <memory>

class QPrinter;

// Pages on a printer: the system's default printer without a dialog, or a printer the caller set
// up (a PDF file, for example). Twips are mapped to the printer's resolution; the origin is the
// top-left corner of the printable area.
class PrinterPageSurface : public PageSurface {
public:
    PrinterPageSurface();
    explicit PrinterPageSurface(std::unique_ptr<QPrinter> printer);
    ~PrinterPageSurface() override;

    void setOrientation(int orientation) override;
    void setPaperSize(int paperSize) override;
    void beginDocument() override;

    double scaleWidth() const override;
    double height() const override;

protected:
    void drawText(double x, double y, const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2) override;
    void startNextPage() override;
    void finishDocument() override;

private:
    QPainter &painter();
    double penWidth() const;

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    bool m_done = false;
};
