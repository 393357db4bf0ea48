#pragma once
#include "platform/pages/PageSurface.h"

#include <QList>

// One drawing operation as the recorder saw it.
struct PageRecord {
    enum Kind { Text, Line, Box, NewPage, EndDocument } kind = Text;
    int page = 1;
    double x = 0, y = 0;   // text: top-left corner; line and box: first corner
    double x2 = 0, y2 = 0; // line and box: second corner
    QString text;
    QString fontName;
    double fontSize = 0;
    bool fontBold = false;
    QColor color;     // fore colour (text, line, box outline)
    QColor fillColor; // box
    int drawWidth = 0;
};

// A surface for tests: it draws nothing and records every operation with the page, position and
// font. Its metrics are fixed so positions can be worked out by hand: a character is
// 12 twips per point wide, a line 23 twips per point high (size 8: 96 x 184 twips).
class RecordingPageSurface : public PageSurface {
public:
    RecordingPageSurface(double scaleWidth, double height)
        : m_scaleWidth(scaleWidth), m_height(height) {}

    void setOrientation(int orientation) override;
    void setPaperSize(int paperSize) override;
    void beginDocument() override;

    double scaleWidth() const override { return m_scaleWidth; }
    double height() const override { return m_height; }
    double textWidth(const QString &text) const override;

    // Makes the document fail to start, as a missing printer does.
    void setFailOnBegin(bool fail) { m_failOnBegin = fail; }

    int orientation() const { return m_orientation; }
    int paperSize() const { return m_paperSize; }
    bool begun() const { return m_begun; }
    bool ended() const { return m_ended; }
    const QList<PageRecord> &records() const { return m_records; }
    QList<PageRecord> records(PageRecord::Kind kind) const;
    // The texts drawn, in order.
    QStringList texts() const;

    static constexpr double CharWidthPerPoint = 12;
    static constexpr double LineHeightPerPoint = 23;

protected:
    double lineHeight() const override { return fontSize() * LineHeightPerPoint; }
    void drawText(double x, double y, const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2) override;
    void startNextPage() override;
    void finishDocument() override;

private:
    PageRecord record(PageRecord::Kind kind) const;
    void recordCorners(PageRecord::Kind kind, double x1, double y1, double x2, double y2);

    double m_scaleWidth;
    double m_height;
    bool m_failOnBegin = false;
    int m_orientation = 0;
    int m_paperSize = 0;
    bool m_begun = false;
    bool m_ended = false;
    QList<PageRecord> m_records;
};
