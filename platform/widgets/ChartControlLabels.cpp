#include "platform/widgets/ChartControlLabels.h"

#include <QSet>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>

namespace ChartLabels {
namespace {
// How the library measures and places labels (see the header).
constexpr double kTextMargin = 0.5;
constexpr double kLabelPadding = 4.0;
constexpr double kAxisShare = 0.4;
// Between neighbouring labels; and the library places labels at whole pixels.
constexpr double kLabelGap = 2.0;
constexpr double kRounding = 1.0;
// Labels are not made smaller than this, nor by more than two steps.
constexpr double kSmallestPointSize = 7.0;
constexpr int kSmallerSteps = 2;

// The styles to try, the most readable first: one line in the chart's font, then smaller; two
// lines in the chart's font, then smaller; turned, in the chart's font, then smaller.
std::vector<Style> Styles(const QFont &chartFont)
{
    std::vector<QFont> fonts{chartFont};
    for (int step = 1; step <= kSmallerSteps; ++step) {
        QFont smaller = chartFont;
        if (chartFont.pointSizeF() > 0) {
            if (chartFont.pointSizeF() - step < kSmallestPointSize)
                break;
            smaller.setPointSizeF(chartFont.pointSizeF() - step);
        } else {
            // A font set in pixels: steps of a point at 96 dots per inch.
            const int pixels = chartFont.pixelSize() - qRound(step * 96.0 / 72.0);
            if (pixels < qRound(kSmallestPointSize * 96.0 / 72.0))
                break;
            smaller.setPixelSize(pixels);
        }
        fonts.push_back(smaller);
    }
    std::vector<Style> styles;
    for (bool twoLines : {false, true})
        for (const QFont &font : fonts)
            styles.push_back({font, twoLines, false});
    for (const QFont &font : fonts)
        styles.push_back({font, false, true});
    return styles;
}

// Keeps a label apart from an equal one without being seen.
constexpr QChar kInvisible(0x200B);

// A label as the markup the library takes, written as `style` says, with `apart` at the end
// of its last line: after the closing tag of a label in two lines, it would make a third.
QString Markup(const QString &text, const Style &style, const QString &apart)
{
    if (style.twoLines) {
        qsizetype best = -1;
        for (qsizetype i = 1; i + 1 < text.size(); ++i)
            if (text[i] == QLatin1Char(' ')
                && (best < 0 || std::abs(2 * i - text.size()) < std::abs(2 * best - text.size())))
                best = i;
        if (best > 0)
            return QStringLiteral("<div align=\"center\">") + text.left(best).toHtmlEscaped()
                   + QStringLiteral("<br>") + text.mid(best + 1).toHtmlEscaped() + apart
                   + QStringLiteral("</div>");
    }
    return text.toHtmlEscaped() + apart;
}

// Every row from the first, every 2nd, 3rd, 4th, 5th, 6th, 8th, 10th, 12th, 15th, 20th, 25th,
// 30th, 40th, 50th, 60th, 80th, 100th, ... up to one that labels the first row only.
std::vector<int> Strides(int rows)
{
    std::vector<int> strides{2, 3, 4, 5, 6, 8};
    static const int steps[] = {10, 12, 15, 20, 25, 30, 40, 50, 60, 80};
    for (qint64 power = 1; strides.back() < rows; power *= 10)
        for (int step : steps)
            if (strides.back() < rows)
                strides.push_back(int(std::min<qint64>(step * power, rows)));
    return strides;
}

class Planner {
public:
    Planner(const std::vector<QString> &labels, int rowsPerSlot, const QFont &chartFont,
            const Room &room, const std::function<double(int)> &middle)
        : m_labels(labels), m_rowsPerSlot(rowsPerSlot), m_styles(Styles(chartFont)),
          m_room(room), m_middle(middle),
          // Nothing is narrower than a turned line in the smallest font: a number of labels
          // with less room each is passed by without measuring them.
          m_narrowest(Size(QString(), m_styles.back()).width())
    {
    }

    Plan plan()
    {
        const std::vector<int> all = rows(1);
        for (size_t s = 0; s < m_styles.size(); ++s)
            if (fits(all, s))
                return {all, m_styles[s], height(all, s)};
        Plan best{{}, m_styles.front(), 0};
        const std::vector<int> strides = Strides(int(m_labels.size()));
        for (size_t s = 0; s < m_styles.size(); ++s) {
            for (int stride : strides) {
                const std::vector<int> some = rows(stride);
                if (some.size() * 2 < best.rows.size() * 3)
                    break;   // larger strides label fewer still
                if (fits(some, s)) {
                    best = {some, m_styles[s], height(some, s)};
                    break;
                }
            }
        }
        return best;
    }

private:
    // Every `stride`th row from the first, one in a slot.
    std::vector<int> rows(int stride) const
    {
        std::vector<int> rows;
        int lastSlot = -1;
        for (int r = 0; r < int(m_labels.size()); r += stride)
            if (r / m_rowsPerSlot > lastSlot) {
                rows.push_back(r);
                lastSlot = r / m_rowsPerSlot;
            }
        return rows;
    }

    QSizeF size(int row, size_t style)
    {
        const auto key = std::make_pair(row, style);
        auto found = m_sizes.find(key);
        if (found == m_sizes.end())
            found = m_sizes.emplace(key, Size(m_labels[size_t(row)], m_styles[style])).first;
        return found->second;
    }

    double height(const std::vector<int> &rows, size_t style)
    {
        double highest = 0;
        for (int row : rows)
            highest = std::max(highest, size(row, style).height());
        return highest;
    }

    bool fits(const std::vector<int> &rows, size_t style)
    {
        const double share =
            m_room.width / double(rows.size() + 1) - 2 * kLabelPadding - kRounding;
        if (share < m_narrowest)
            return false;
        double previousRight = kRounding - m_room.left;
        for (int row : rows) {
            const QSizeF label = size(row, style);
            const double x = m_middle(row);
            if (label.width() > share || label.height() > m_room.labelHeight
                || x - label.width() / 2 < previousRight
                || x + label.width() / 2 > m_room.width + m_room.right - kRounding)
                return false;
            previousRight = x + label.width() / 2 + kLabelGap;
        }
        return true;
    }

    const std::vector<QString> &m_labels;
    const int m_rowsPerSlot;
    const std::vector<Style> m_styles;
    const Room m_room;
    const std::function<double(int)> &m_middle;
    const double m_narrowest;
    std::map<std::pair<int, size_t>, QSizeF> m_sizes;
};
}

bool Room::near(const Room &other) const
{
    return std::abs(width - other.width) < 0.5 && std::abs(left - other.left) < 0.5
           && std::abs(right - other.right) < 0.5
           && std::abs(labelHeight - other.labelHeight) < 0.5;
}

Plan PlanLabels(const std::vector<QString> &labels, int rowsPerSlot, const QFont &chartFont,
                const Room &room, const std::function<double(int)> &middle)
{
    return Planner(labels, rowsPerSlot, chartFont, room, middle).plan();
}

QStringList Markups(const std::vector<QString> &labels, const Plan &plan)
{
    QStringList markups;
    QSet<QString> used;
    for (int row : plan.rows) {
        QString apart;
        QString markup = Markup(labels[size_t(row)], plan.style, apart);
        while (used.contains(markup)) {
            apart += kInvisible;
            markup = Markup(labels[size_t(row)], plan.style, apart);
        }
        used.insert(markup);
        markups << markup;
    }
    return markups;
}

QSizeF Size(const QString &text, const Style &style)
{
    QTextDocument document;
    document.setDocumentMargin(kTextMargin);
    document.setDefaultFont(style.font);
    document.setHtml(Markup(text, style, QString()));
    const QSizeF size = document.size();
    return style.turned ? size.transposed() : size;
}

double LabelHeight(double axesHeight)
{
    // The library gives the axes whole pixels, and the axis a pixel beyond its labels.
    return std::floor(kAxisShare * axesHeight) - kLabelPadding - 1;
}
}
