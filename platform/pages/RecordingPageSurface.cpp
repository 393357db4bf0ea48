#include "platform/pages/RecordingPageSurface.h"

void RecordingPageSurface::setOrientation(int orientation)
{
    PageSurface::setOrientation(orientation);
    m_orientation = orientation;
}

void RecordingPageSurface::setPaperSize(int paperSize)
{
    PageSurface::setPaperSize(paperSize);
    m_paperSize = paperSize;
}

void RecordingPageSurface::beginDocument()
{
    if (m_failOnBegin)
        throw PageDeviceError(482, "Druckerfehler: Es ist kein Drucker eingerichtet.");
    m_begun = true;
}

double RecordingPageSurface::textWidth(const QString &text) const
{
    qsizetype widest = 0;
    for (const QString &part : text.split('\n'))
        widest = qMax(widest, part.size());
    return double(widest) * fontSize() * CharWidthPerPoint;
}

PageRecord RecordingPageSurface::record(PageRecord::Kind kind) const
{
    PageRecord r;
    r.kind = kind;
    r.page = page();
    r.fontName = fontName();
    r.fontSize = fontSize();
    r.fontBold = fontBold();
    r.color = foreColor();
    r.fillColor = fillColor();
    r.drawWidth = drawWidth();
    return r;
}

void RecordingPageSurface::drawText(double x, double y, const QString &text)
{
    PageRecord r = record(PageRecord::Text);
    r.x = x;
    r.y = y;
    r.text = text;
    m_records << r;
}

void RecordingPageSurface::drawLine(double x1, double y1, double x2, double y2)
{
    recordCorners(PageRecord::Line, x1, y1, x2, y2);
}

void RecordingPageSurface::drawBox(double x1, double y1, double x2, double y2)
{
    recordCorners(PageRecord::Box, x1, y1, x2, y2);
}

void RecordingPageSurface::recordCorners(PageRecord::Kind kind, double x1, double y1, double x2,
                                         double y2)
{
    PageRecord r = record(kind);
    r.x = x1;
    r.y = y1;
    r.x2 = x2;
    r.y2 = y2;
    m_records << r;
}

void RecordingPageSurface::startNextPage() { m_records << record(PageRecord::NewPage); }

void RecordingPageSurface::finishDocument()
{
    m_records << record(PageRecord::EndDocument);
    m_ended = true;
}

QList<PageRecord> RecordingPageSurface::records(PageRecord::Kind kind) const
{
    QList<PageRecord> found;
    for (const PageRecord &r : m_records)
        if (r.kind == kind)
            found << r;
    return found;
}

QStringList RecordingPageSurface::texts() const
{
    QStringList found;
    for (const PageRecord &r : m_records)
        if (r.kind == PageRecord::Text)
            found << r.text;
    return found;
}
