#include "platform/pages/PicturePageSurface.h"

#include "platform/pages/PainterPageSurface.h"

#include <QFontMetricsF>
#include <algorithm>

PicturePageSurface::PicturePageSurface(QSizeF pageTwips) : m_size(pageTwips)
{
    m_pages.emplace_back();
}

quint32 PicturePageSurface::fontIndex(const QFont &font)
{
    // A report switches between a few fonts: the last one is the usual hit.
    if (m_lastFont < m_fonts.size() && m_fonts[m_lastFont] == font)
        return m_lastFont;
    m_lastFont = quint32(std::find(m_fonts.begin(), m_fonts.end(), font) - m_fonts.begin());
    if (m_lastFont == m_fonts.size())
        m_fonts.push_back(font);
    return m_lastFont;
}

quint32 PicturePageSurface::colorIndex(const QColor &color)
{
    if (m_lastColor < m_colors.size() && m_colors[m_lastColor] == color)
        return m_lastColor;
    m_lastColor = quint32(std::find(m_colors.begin(), m_colors.end(), color) - m_colors.begin());
    if (m_lastColor == m_colors.size())
        m_colors.push_back(color);
    return m_lastColor;
}

PicturePageSurface::Command &PicturePageSurface::add(Command::Kind kind, QPointF from)
{
    Page &page = m_pages.back();
    Command &command = page.commands.emplace_back();
    command.kind = kind;
    command.foreColor = colorIndex(foreColor());
    command.textStart = quint32(page.text.size());
    command.from = from;
    return command;
}

void PicturePageSurface::drawText(double x, double y, const QString &text)
{
    if (m_finished)
        return;
    Command &command = add(Command::Kind::Text, QPointF(x, y + twipsMetrics().ascent()));
    command.detail = fontIndex(twipsFont());
    m_pages.back().text += text.toUtf8();
}

void PicturePageSurface::addShape(Command::Kind kind, QPointF from, Shape shape)
{
    if (m_finished)
        return; // a finished document takes no more drawing
    Page &page = m_pages.back();
    add(kind, from).detail = quint32(page.shapes.size());
    page.shapes.push_back(shape);
}

void PicturePageSurface::drawLine(double x1, double y1, double x2, double y2)
{
    addShape(Command::Kind::Line, QPointF(x1, y1),
             Shape{QPointF(x2, y2), drawWidth() * TwipsPerPixel, 0});
}

void PicturePageSurface::drawBox(double x1, double y1, double x2, double y2)
{
    addShape(Command::Kind::Box, QPointF(x1, y1),
             Shape{QPointF(x2, y2), drawWidth() * TwipsPerPixel, colorIndex(fillColor())});
}

void PicturePageSurface::endPage()
{
    // Pages are kept for the whole preview: no room held beyond what was drawn, and the text of
    // report lines, much alike, packed.
    Page &page = m_pages.back();
    page.commands.shrink_to_fit();
    page.shapes.shrink_to_fit();
    page.text = qCompress(page.text, 1);
}

void PicturePageSurface::startNextPage()
{
    if (!m_finished)
        endPage();
    m_finished = false;
    m_pages.emplace_back();
}

void PicturePageSurface::finishDocument()
{
    if (m_finished)
        return;
    endPage();
    m_finished = true;
}

QPicture PicturePageSurface::picture(int index) const
{
    QPicture picture;
    if (index < 0 || index >= int(m_pages.size()))
        return picture;
    const Page &page = m_pages[size_t(index)];
    // The page being drawn is not packed yet.
    const bool packed = index + 1 < int(m_pages.size()) || m_finished;
    const QByteArray text = packed ? qUncompress(page.text) : page.text;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (size_t i = 0; i < page.commands.size(); ++i) {
        const Command &command = page.commands[i];
        const QColor &fore = m_colors[command.foreColor];
        switch (command.kind) {
        case Command::Kind::Text: {
            const qsizetype end =
                i + 1 < page.commands.size() ? page.commands[i + 1].textStart : text.size();
            PaintPageText(painter, m_fonts[command.detail], fore, command.from,
                          QString::fromUtf8(text.constData() + command.textStart,
                                            end - qsizetype(command.textStart)));
            break;
        }
        case Command::Kind::Line: {
            const Shape &shape = page.shapes[command.detail];
            PaintPageLine(painter, fore, shape.penWidth, Qt::FlatCap, command.from, shape.to);
            break;
        }
        case Command::Kind::Box: {
            const Shape &shape = page.shapes[command.detail];
            PaintPageBox(painter, fore, shape.penWidth, m_colors[shape.fillColor], command.from,
                         shape.to);
            break;
        }
        }
    }
    painter.end();
    picture.setBoundingRect(QRect(0, 0, qRound(m_size.width()), qRound(m_size.height())));
    return picture;
}
