#include "platform/widgets/ChartControl.h"

#include "platform/core/Errors.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// More rows than this are drawn in groups of neighbouring rows: a chart a few hundred pixels
// wide cannot show more, and the chart library slows down badly with thousands of items.
constexpr int kMaxSlots = 600;
// The depth of the three-dimensional look, in pixels.
constexpr double kDepthPixels = 6.0;
// The share of its slot that a row's bars take, side by side.
constexpr double kBarWidth = 0.5;
// What the axes and margins take from the widget's size: an estimate for a chart not shown,
// and for the height of the plot. Of the width, the value axis and the margin on the left
// leave at least kFrameLeft to labels reaching out of the plot, the margin on the right
// kFrameRight.
constexpr int kFrameWidth = 90;
constexpr int kFrameHeight = 60;
constexpr double kFrameLeft = 16;
constexpr double kFrameRight = 4;
// How often a shown chart is planned again for its laid-out plot before it keeps what it has.
constexpr int kReplans = 3;
// The room in pixels that the highest value (and a lowest one below zero) keeps from the end
// of the value axis, so the depth of the three-dimensional look and a line's pen are drawn
// whole. It is the same for every chart type, so a change of type keeps the scale.
constexpr double kRoomPixels = kDepthPixels + 2.0;

[[noreturn]] void throwInvalidValue()
{
    throw MurvexError(380, "Ungültiger Eigenschaftswert");
}

QColor ColumnColour(int column)
{
    static const QColor colours[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53),
                                     QColor(0xf6, 0xa6, 0x25), QColor(0x6d, 0x5f, 0xd5),
                                     QColor(0xbf, 0x59, 0x3e)};
    return colours[size_t(column) % std::size(colours)];
}

enum class Kind { Bar, Line, Area, Step };

// A readable scale on the value axis from `low` to `high` (0 among them): steps of 1, 2 or
// 5 times a power of ten, whole steps for whole values. Where the highest or lowest value
// would come nearer to an end than the room, the axis goes on by one step there; labels show
// as many decimals as the step has.
void SetValueScale(QValueAxis *axis, double low, double high, bool whole, double plotHeight)
{
    axis->setRange(low, low == high ? low + 1.0 : high);
    axis->applyNiceNumbers();
    double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    if (whole && step < 1.0)
        step = 1.0;
    qint64 first = qRound64(std::floor(low / step)), last = qRound64(std::ceil(high / step));
    if (last == first)
        ++last;
    for (int pass = 0; pass < 2; ++pass) {   // a step added at one end widens the other's room
        const double room = kRoomPixels * double(last - first) * step / plotHeight;
        if (high + room > double(last) * step)
            ++last;
        if (low < 0 && low - room < double(first) * step)
            --first;
    }
    axis->setRange(double(first) * step, double(last) * step);
    axis->setTickCount(int(last - first) + 1);
    const int decimals = step >= 1.0 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

Kind KindOf(int code)
{
    switch (code) {
    case ChartControl::Bar3d:
    case ChartControl::Bar2d: return Kind::Bar;
    case ChartControl::Line3d:
    case ChartControl::Line2d: return Kind::Line;
    case ChartControl::Area3d:
    case ChartControl::Area2d: return Kind::Area;
    default: return Kind::Step;
    }
}

// The rows of one slot, reduced to what a drawing of every row would show there.
struct SlotValues {
    double first;   // for lines: the extreme reached first
    double second;  // and the other one
    double widest;  // for bars, areas and steps: the value farthest from 0
};

std::vector<SlotValues> Slots(const std::vector<double> &values, int rowsPerSlot)
{
    std::vector<SlotValues> places;
    const size_t n = values.size();
    places.reserve(n / size_t(rowsPerSlot) + 1);
    for (size_t start = 0; start < n; start += size_t(rowsPerSlot)) {
        const size_t end = std::min(n, start + size_t(rowsPerSlot));
        size_t lo = start, hi = start, widest = start;
        for (size_t i = start; i < end; ++i) {
            if (values[i] < values[lo]) lo = i;
            if (values[i] > values[hi]) hi = i;
            if (std::fabs(values[i]) > std::fabs(values[widest])) widest = i;
        }
        places.push_back(lo <= hi ? SlotValues{values[lo], values[hi], values[widest]}
                                 : SlotValues{values[hi], values[lo], values[widest]});
    }
    return places;
}

QList<QPointF> LinePoints(const std::vector<SlotValues> &places, bool grouped)
{
    QList<QPointF> points;
    points.reserve(qsizetype(places.size()) * (grouped ? 2 : 1));
    for (size_t s = 0; s < places.size(); ++s) {
        if (grouped) {
            points << QPointF(double(s) - 0.25, places[s].first)
                   << QPointF(double(s) + 0.25, places[s].second);
        } else {
            points << QPointF(double(s), places[s].widest);
        }
    }
    return points;
}

// Steps: each value held across its slot, the change at the boundary between two slots.
QList<QPointF> StepPoints(const std::vector<SlotValues> &places)
{
    QList<QPointF> points;
    points.reserve(qsizetype(places.size()) * 2);
    for (size_t s = 0; s < places.size(); ++s)
        points << QPointF(double(s) - 0.5, places[s].widest)
               << QPointF(double(s) + 0.5, places[s].widest);
    return points;
}

QBrush ShadedBrush(const QColor &colour, Kind kind)
{
    QLinearGradient gradient = kind == Kind::Bar ? QLinearGradient(0, 0, 1, 0)
                                                 : QLinearGradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0.0, colour.lighter(150));
    gradient.setColorAt(0.45, colour);
    gradient.setColorAt(1.0, colour.darker(150));
    return QBrush(gradient);
}

QBarSet *MakeBarSet(const std::vector<SlotValues> &places, const QBrush &brush)
{
    auto *set = new QBarSet(QString());
    QList<qreal> values;
    values.reserve(qsizetype(places.size()));
    for (const SlotValues &slot : places)
        values << slot.widest;
    set->append(values);
    set->setPen(Qt::NoPen);
    set->setBrush(brush);
    return set;
}

// The points of a line, the upper edge of an area, or the steps of one data column.
QList<QPointF> FrontPoints(Kind kind, const std::vector<SlotValues> &places, bool grouped)
{
    switch (kind) {
    case Kind::Step: return StepPoints(places);
    case Kind::Area: return LinePoints(places, false);
    default: return LinePoints(places, grouped);
    }
}

QList<QPointF> Shifted(QList<QPointF> points, double dx, double dy)
{
    for (QPointF &p : points)
        p += QPointF(dx, dy);
    return points;
}

QLineSeries *LineOf(const QList<QPointF> &points)
{
    auto *line = new QLineSeries;
    line->replace(points);
    return line;
}

// An area between two lines (the lower one missing: down to zero). The area series does not
// take its lines over; they become its children, so they go with it when the chart is built
// anew.
QAreaSeries *AreaOf(const QList<QPointF> &upper, const QList<QPointF> *lower = nullptr)
{
    auto *area = new QAreaSeries;
    QLineSeries *upperLine = LineOf(upper);
    upperLine->setParent(area);
    area->setUpperSeries(upperLine);
    if (lower) {
        QLineSeries *lowerLine = LineOf(*lower);
        lowerLine->setParent(area);
        area->setLowerSeries(lowerLine);
    }
    return area;
}

// The front of a line, area or step chart of one data column.
QAbstractSeries *FrontSeries(Kind kind, const QList<QPointF> &points, const QColor &colour,
                             bool threeD)
{
    if (kind == Kind::Area) {
        auto *series = AreaOf(points);
        series->setPen(QPen(colour.darker(120), 1));
        series->setBrush(threeD ? ShadedBrush(colour, kind) : QBrush(colour));
        return series;
    }
    auto *series = LineOf(points);
    series->setPen(QPen(colour, 2));
    return series;
}

// The depth behind a line or steps: a ribbon between the line and its copy moved back by
// the depth. Behind an area: the area moved back, down to its moved base line.
QAbstractSeries *DepthSeries(Kind kind, const QList<QPointF> &points, const QColor &colour,
                             double dx, double dy)
{
    const QList<QPointF> back = Shifted(points, dx, dy);
    QList<QPointF> lower = points;
    if (kind == Kind::Area)
        for (qsizetype i = 0; i < lower.size(); ++i)
            lower[i] = QPointF(back[i].x(), dy);
    auto *series = AreaOf(back, &lower);
    const QColor shade = colour.darker(160);
    series->setPen(QPen(shade, 1));
    series->setBrush(ShadedBrush(shade, kind));
    return series;
}
}

ChartControl::ChartControl(QWidget *parent) : QWidget(parent)
{
    m_chart = new QChart;
    m_chart->legend()->setVisible(m_showLegend);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    // A layout of the chart that did not come from refresh (a new style, a font) is checked
    // against the room the labels were planned for.
    connect(m_chart, &QChart::plotAreaChanged, this, &ChartControl::plotAreaChanged,
            Qt::QueuedConnection);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_values.resize(1);
}

ChartControl::~ChartControl() = default;

void ChartControl::setChartType(int code)
{
    if (code < Bar3d || code > Step2d)
        throwInvalidValue();
    m_type = code;
    changed();
}

void ChartControl::setColumnCount(int count)
{
    if (count < 0)
        throwInvalidValue();
    m_values.resize(size_t(count), std::vector<double>(m_labels.size(), 0.0));
    m_column = std::clamp(m_column, 1, std::max(1, count));
    changed();
}

void ChartControl::setRowCount(int count)
{
    if (count < 0)
        throwInvalidValue();
    m_labels.resize(size_t(count));
    for (std::vector<double> &column : m_values)
        column.resize(size_t(count), 0.0);
    m_row = std::clamp(m_row, 1, std::max(1, count));
    changed();
}

void ChartControl::setRow(int row)
{
    if (row < 1 || row > rowCount())
        throwInvalidValue();
    m_row = row;
}

void ChartControl::setColumn(int column)
{
    if (column < 1 || column > columnCount())
        throwInvalidValue();
    m_column = column;
}

void ChartControl::checkCell(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount())
        throwInvalidValue();
}

void ChartControl::setData(double value)
{
    checkCell(m_row, m_column);
    m_values[size_t(m_column - 1)][size_t(m_row - 1)] = value;
    changed();
}

double ChartControl::data() const { return value(m_row, m_column); }

void ChartControl::setRowLabel(const QString &label)
{
    checkCell(m_row, 1);
    m_labels[size_t(m_row - 1)] = label;
    changed();
}

QString ChartControl::rowLabel() const { return label(m_row); }

double ChartControl::value(int row, int column) const
{
    checkCell(row, column);
    return m_values[size_t(column - 1)][size_t(row - 1)];
}

QString ChartControl::label(int row) const
{
    if (row < 1 || row > rowCount())
        throwInvalidValue();
    return m_labels[size_t(row - 1)];
}

void ChartControl::setShowLegend(bool on)
{
    m_showLegend = on;
    m_chart->legend()->setVisible(on);
}

void ChartControl::clear()
{
    setRowCount(0);
    m_row = 1;
}

QImage ChartControl::EditCopy()
{
    refresh();
    const QImage picture = m_view->grab().toImage();
    QGuiApplication::clipboard()->setImage(picture);
    return picture;
}

void ChartControl::refresh()
{
    if (!m_rebuildPending)
        return;
    // Shown, the drawing before this one tells the plot's width best.
    ChartLabels::Room room = estimatedRoom();
    if (isVisible() && !m_chart->axes().isEmpty()) {
        if (QGraphicsLayout *layout = m_chart->layout())
            layout->activate();
        const ChartLabels::Room laidOut = laidOutRoom();
        if (laidOut.width > 0)
            room = laidOut;
    }
    rebuild(room);
    settle();
}

// A shown chart is laid out now; where its plot came out wider or narrower than its labels
// were planned for, they are planned again for the plot's real room. The labels change the
// plot's height, not its width, so one more pass settles it; a few are allowed.
void ChartControl::settle()
{
    if (!isVisible() || m_slots == 0)
        return;
    m_settling = true;
    for (int pass = 0; pass < kReplans; ++pass) {
        if (QGraphicsLayout *layout = m_chart->layout())
            layout->activate();
        const ChartLabels::Room laidOut = laidOutRoom();
        if (laidOut.width <= 0 || laidOut.near(m_room))
            break;
        rebuild(laidOut);
    }
    m_settling = false;
}

void ChartControl::plotAreaChanged()
{
    if (m_settling || m_rebuildPending || !isVisible() || m_slots == 0 || m_replans >= kReplans)
        return;
    const ChartLabels::Room laidOut = laidOutRoom();
    if (laidOut.width > 0 && !laidOut.near(m_room)) {
        ++m_replans;
        schedule();
    }
}

ChartLabels::Room ChartControl::estimatedRoom() const
{
    return {double(std::max(50, width() - kFrameWidth)), kFrameLeft, kFrameRight,
            labelHeight(height())};
}

// The axes have the chart's height less the layout's and the chart's margins and the legend.
double ChartControl::labelHeight(double chartHeight) const
{
    double axes = chartHeight - m_chart->margins().top() - m_chart->margins().bottom();
    if (const QGraphicsLayout *layout = m_chart->layout()) {
        qreal left = 0, top = 0, right = 0, bottom = 0;
        layout->getContentsMargins(&left, &top, &right, &bottom);
        axes -= top + bottom;
    }
    if (m_chart->legend()->isVisible())
        axes -= m_chart->legend()->geometry().height();
    return ChartLabels::LabelHeight(axes);
}

ChartLabels::Room ChartControl::laidOutRoom() const
{
    const QRectF plot = m_chart->plotArea();
    const QRectF whole = m_chart->rect();
    if (plot.isEmpty() || whole.isEmpty())
        return {};
    return {plot.width(), std::max(0.0, plot.left() - whole.left()),
            std::max(0.0, whole.right() - plot.right()), labelHeight(whole.height())};
}

QAbstractSeries *ChartControl::series()
{
    refresh();
    return m_front;
}

int ChartControl::slotCount()
{
    refresh();
    return m_slots;
}

std::vector<std::pair<QString, double>> ChartControl::axisLabels()
{
    refresh();
    return m_axisLabels;
}

void ChartControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // How many labels fit and the depth depend on the size.
    changed();
}

void ChartControl::changed()
{
    m_replans = 0;
    schedule();
}

void ChartControl::schedule()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, &ChartControl::refresh, Qt::QueuedConnection);
}

void ChartControl::rebuild(const ChartLabels::Room &room)
{
    m_rebuildPending = false;
    m_room = room;
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes()) {
        // The library deletes an axis's drawing only when control returns to the event loop;
        // hidden, its labels are gone at once, not drawn beside the new ones.
        axis->hide();
        m_chart->removeAxis(axis);
        delete axis;
    }
    m_front = nullptr;
    m_axisLabels.clear();
    m_slots = 0;
    m_chart->legend()->setVisible(m_showLegend);

    const int rows = rowCount();
    if (rows == 0 || columnCount() == 0)
        return;
    const int rowsPerSlot = (rows + kMaxSlots - 1) / kMaxSlots;
    const bool grouped = rowsPerSlot > 1;
    m_slots = (rows + rowsPerSlot - 1) / rowsPerSlot;

    const Kind kind = KindOf(m_type);
    const bool threeD = isThreeDimensional();
    const double plotWidth = room.width;

    // The depth of the three-dimensional look across the rows, in slots.
    const double dx = kDepthPixels * m_slots / plotWidth;

    // The row axis, in slots, each label at the slot of its row. It ends half a slot after the
    // last one, or where the depth behind the last slot's drawing ends, if that is further
    // (steps reach the slot's edge; with many rows a slot is narrower than the depth).
    auto *rowAxis = new QCategoryAxis;
    rowAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    double reach = 0.0;   // how far the drawing reaches right of a slot's middle
    switch (kind) {
    case Kind::Bar: reach = kBarWidth / 2; break;
    case Kind::Line: reach = grouped ? 0.25 : 0.0; break;
    case Kind::Area: break;
    case Kind::Step: reach = 0.5; break;
    }
    const double rowEnd = std::max(m_slots - 0.5, m_slots - 1 + reach + (threeD ? dx : 0.0));
    rowAxis->setRange(-0.5, rowEnd);
    rowAxis->setGridLineVisible(false);
    // Added first, the axis takes the chart's font for its labels, the largest they get.
    m_chart->addAxis(rowAxis, Qt::AlignBottom);
    const QFont chartFont = rowAxis->labelsFont();
    const ChartLabels::Plan plan =
        ChartLabels::PlanLabels(m_labels, rowsPerSlot, chartFont, room, [&](int row) {
            return (double(row / rowsPerSlot) + 0.5) * plotWidth / (rowEnd + 0.5);
        });
    rowAxis->setLabelsFont(plan.style.font);
    rowAxis->setLabelsAngle(plan.style.turned ? -90 : 0);
    const QStringList markups = ChartLabels::Markups(m_labels, plan);
    for (size_t i = 0; i < plan.rows.size(); ++i) {
        const int r = plan.rows[i];
        const double at = double(r / rowsPerSlot);
        m_axisLabels.emplace_back(m_labels[size_t(r)], at);
        rowAxis->append(markups[qsizetype(i)], at);
    }

    // What the axes leave of the widget's height for the plot (an estimate), less what labels
    // taller than one line of the chart's font take.
    const double oneLine = ChartLabels::Size(QString(), {chartFont}).height();
    const double plotHeight =
        std::max(50.0, height() - kFrameHeight - std::max(0.0, plan.height - oneLine));

    // The value axis: from 0 (or below, for negative values) past the highest value.
    double low = 0.0, high = 0.0;
    bool whole = true;
    for (const std::vector<double> &column : m_values)
        for (double v : column) {
            low = std::min(low, v);
            high = std::max(high, v);
            whole = whole && v == std::floor(v);
        }
    auto *valueAxis = new QValueAxis;
    SetValueScale(valueAxis, low, high, whole, plotHeight);
    // The depth of the three-dimensional look upwards, in values.
    const double dy = kDepthPixels * (valueAxis->max() - valueAxis->min()) / plotHeight;

    m_chart->addAxis(valueAxis, Qt::AlignLeft);

    auto place = [&](QAbstractSeries *series, QAbstractAxis *rows, QAbstractAxis *values) {
        m_chart->addSeries(series);
        series->attachAxis(rows);
        series->attachAxis(values);
    };
    std::vector<std::vector<SlotValues>> places;
    for (const std::vector<double> &column : m_values)
        places.push_back(Slots(column, rowsPerSlot));

    if (kind == Kind::Bar) {
        auto *front = new QBarSeries;
        front->setBarWidth(kBarWidth);
        if (threeD) {
            // The bars' back faces, moved back by the depth: one shaded outline behind all
            // bars of a data column (a second bar series would take half of each bar's room).
            const double half = kBarWidth / 2 / double(places.size());
            for (size_t c = 0; c < places.size(); ++c) {
                const double offset = (double(c) + 0.5) * 2 * half - kBarWidth / 2;
                QList<QPointF> faces;
                faces.reserve(qsizetype(places[c].size()) * 4);
                for (size_t s = 0; s < places[c].size(); ++s) {
                    const double left = double(s) + offset - half + dx;
                    const double right = double(s) + offset + half + dx;
                    const double top = places[c][s].widest + dy;
                    faces << QPointF(left, dy) << QPointF(left, top) << QPointF(right, top)
                          << QPointF(right, dy);
                }
                const QList<QPointF> floor{{faces.first().x(), dy}, {faces.last().x(), dy}};
                auto *depth = AreaOf(faces, &floor);
                const QColor shade = ColumnColour(int(c)).darker(170);
                depth->setPen(QPen(shade, 1));
                depth->setBrush(shade);
                place(depth, rowAxis, valueAxis);
            }
        }
        // All data columns in one bar series, so their bars stand side by side.
        for (size_t c = 0; c < places.size(); ++c) {
            const QColor colour = ColumnColour(int(c));
            front->append(MakeBarSet(places[c], threeD ? ShadedBrush(colour, kind) : QBrush(colour)));
        }
        place(front, rowAxis, valueAxis);
        m_front = front;
    } else {
        for (size_t c = 0; c < places.size(); ++c) {
            const QColor colour = ColumnColour(int(c));
            const QList<QPointF> points = FrontPoints(kind, places[c], grouped);
            if (threeD)
                place(DepthSeries(kind, points, colour, dx, dy), rowAxis, valueAxis);
            QAbstractSeries *front = FrontSeries(kind, points, colour, threeD);
            place(front, rowAxis, valueAxis);
            if (!m_front)
                m_front = front;
        }
    }
    m_chart->legend()->setVisible(m_showLegend);
}
