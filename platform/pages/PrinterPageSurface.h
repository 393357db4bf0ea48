#pragma once
#include "platform/pages/PainterPageSurface.h"

#include <memory>

class QPrinter;

// Pages on a printer: the system's default printer without a dialog, or a printer the caller set
// up (a PDF file, for example). Twips are mapped to the printer's resolution; the origin is the
// top-left corner of the printable area.
class PrinterPageSurface : public PainterPageSurface {
public:
    PrinterPageSurface();
    explicit PrinterPageSurface(std::unique_ptr<QPrinter> printer);
    ~PrinterPageSurface() override;

    void setOrientation(int orientation) override;
    void setPaperSize(int paperSize) override;
    void setFullPage(bool fullPage) override;
    void beginDocument() override;

    double scaleWidth() const override;
    double height() const override;

protected:
    // Starts the document on first use.
    QPainter *pagePainter() override { return &painter(); }
    double penWidth() const override;
    void startNextPage() override;
    void finishDocument() override;

private:
    QPainter &painter();

    std::unique_ptr<QPrinter> m_printer;
    bool m_done = false;
};
