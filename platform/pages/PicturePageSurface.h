#pragma once
#include "platform/pages/PageSurface.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPicture>
#include <vector>

// Preview pages of a fixed size, drawn in twips, that a window plays back at screen scale. Needs
// no printer. A long report has thousands of pages of which the user looks at a few: each page
// keeps a compact list of what was drawn on it (texts with an index into a small font table,
// lines, boxes), and becomes a picture only when it is asked for.
class PicturePageSurface : public PageSurface {
public:
    explicit PicturePageSurface(QSizeF pageTwips);

    double scaleWidth() const override { return m_size.width(); }
    double height() const override { return m_size.height(); }

    int pictureCount() const override { return int(m_pages.size()); }
    // The page painted into a picture, each call afresh.
    QPicture picture(int index) const override;

    // One screen pixel, the unit of the draw width on the preview.
    static constexpr double TwipsPerPixel = 15.0;

protected:
    void drawText(double x, double y, const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2) override;
    void startNextPage() override;
    void finishDocument() override;

private:
    // 32 bytes a command: a report page is mostly texts. Lines and boxes keep the rest of their
    // drawing beside the commands.
    struct Command {
        enum class Kind : quint8 { Text, Line, Box };
        Kind kind = Kind::Text;
        quint32 detail = 0;    // a text's index into m_fonts; a line's or box's into its shapes
        quint32 foreColor = 0; // index into m_colors
        quint32 textStart = 0; // a text's UTF-8 bytes run from here to the next command's start
        QPointF from;          // a text's baseline start
    };
    struct Shape {
        QPointF to;
        double penWidth = 0;
        quint32 fillColor = 0; // boxes
    };
    struct Page {
        std::vector<Command> commands;
        std::vector<Shape> shapes;
        QByteArray text; // compressed once the page is done
    };

    Command &add(Command::Kind kind, QPointF from);
    void addShape(Command::Kind kind, QPointF from, Shape shape);
    quint32 fontIndex(const QFont &font);
    quint32 colorIndex(const QColor &color);
    void endPage();

    QSizeF m_size;
    std::vector<Page> m_pages;
    std::vector<QFont> m_fonts;
    std::vector<QColor> m_colors;
    quint32 m_lastFont = 0;
    quint32 m_lastColor = 0;
    bool m_finished = false; // every page packed
};
