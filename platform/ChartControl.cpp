#include "platform/ChartControl.h"

#include "platform/Errors.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFontMetrics>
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
// What the axes and margins take from the widget's size (an estimate, for the depth and for
// how many labels fit).
constexpr int kFrameWidth = 90;
constexpr int kFrameHeight = 60;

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

// Steps: each value held across its slot, the change at the boundary between two places.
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

// One line, area or step series of one data column; `depth` makes the darker copy drawn
// behind the front.
QAbstractSeries *MakeSeries(Kind kind, const std::vector<SlotValues> &places, bool grouped,
                            const QColor &colour, bool threeD, bool depth)
{
    const QColor shade = colour.darker(170);
    if (kind == Kind::Area) {
        auto *upper = new QLineSeries;
        upper->replace(LinePoints(places, false));
        auto *series = new QAreaSeries(upper);
        series->setPen(QPen(depth ? shade : colour.darker(120), 1));
        series->setBrush(depth ? QBrush(shade) : threeD ? ShadedBrush(colour, kind) : QBrush(colour));
        return series;
    }
    auto *series = new QLineSeries;
    series->replace(kind == Kind::Step ? StepPoints(places) : LinePoints(places, grouped));
    series->setPen(QPen(depth ? shade : colour, threeD ? 3 : 2));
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
    if (m_rebuildPending)
        rebuild();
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
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, &ChartControl::refresh, Qt::QueuedConnection);
}

void ChartControl::rebuild()
{
    m_rebuildPending = false;
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes()) {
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

    // The value axis: from 0 (or below, for negative values) to the highest value.
    double low = 0.0, high = 0.0;
    for (const std::vector<double> &column : m_values)
        for (double v : column) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    if (low == high)
        high = low + 1.0;
    auto *valueAxis = new QValueAxis;
    valueAxis->setRange(low, high);
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));

    // The row axis, in places: labels of a subset of rows that fits the width, each at the
    // slot of its row. The axis keys its labels by text, so a repeated label gets invisible
    // characters to stay apart.
    auto *rowAxis = new QCategoryAxis;
    rowAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    rowAxis->setRange(-0.5, m_slots - 0.5);
    rowAxis->setGridLineVisible(false);
    const QFontMetrics metrics(rowAxis->labelsFont());
    int labelWidth = 1;
    for (const QString &text : m_labels)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(text));
    const int room = std::max(1, (width() - kFrameWidth) / (labelWidth + 12));
    const int stride = std::max(1, (rows + room - 1) / room);
    QStringList used;
    for (int r = 0; r < rows; r += stride) {
        const double at = double(r / rowsPerSlot);
        if (!m_axisLabels.empty() && at <= m_axisLabels.back().second)
            continue;
        QString text = m_labels[size_t(r)];
        m_axisLabels.emplace_back(text, at);
        while (used.contains(text))
            text += QChar(0x200B);
        used << text;
        rowAxis->append(text, at);
    }

    m_chart->addAxis(rowAxis, Qt::AlignBottom);
    m_chart->addAxis(valueAxis, Qt::AlignLeft);

    const Kind kind = KindOf(m_type);
    const bool threeD = isThreeDimensional();
    QValueAxis *depthRows = nullptr, *depthValues = nullptr;
    if (threeD) {
        // The copy behind the front is drawn on hidden axes shifted by the depth, so it shows
        // up and to the right of the front.
        const double plotWidth = std::max(50, width() - kFrameWidth);
        const double plotHeight = std::max(50, height() - kFrameHeight);
        const double dx = kDepthPixels * m_slots / plotWidth;
        const double dy = kDepthPixels * (valueAxis->max() - valueAxis->min()) / plotHeight;
        depthRows = new QValueAxis;
        depthRows->setRange(rowAxis->min() - dx, rowAxis->max() - dx);
        depthValues = new QValueAxis;
        depthValues->setRange(valueAxis->min() - dy, valueAxis->max() - dy);
        for (QValueAxis *axis : {depthRows, depthValues})
            axis->setVisible(false);
        m_chart->addAxis(depthRows, Qt::AlignBottom);
        m_chart->addAxis(depthValues, Qt::AlignLeft);
    }

    auto place = [&](QAbstractSeries *series, bool depth) {
        m_chart->addSeries(series);
        series->attachAxis(depth ? static_cast<QAbstractAxis *>(depthRows) : rowAxis);
        series->attachAxis(depth ? depthValues : valueAxis);
        if (!depth && !m_front)
            m_front = series;
    };
    std::vector<std::vector<SlotValues>> places;
    for (const std::vector<double> &column : m_values)
        places.push_back(Slots(column, rowsPerSlot));
    if (kind == Kind::Bar) {
        // All data columns in one bar series, so their bars stand side by side.
        for (bool depth : {true, false}) {
            if (depth && !threeD)
                continue;
            auto *series = new QBarSeries;
            for (size_t c = 0; c < places.size(); ++c) {
                const QColor colour = ColumnColour(int(c));
                series->append(MakeBarSet(places[c], depth    ? QBrush(colour.darker(170))
                                                    : threeD ? ShadedBrush(colour, kind)
                                                             : QBrush(colour)));
            }
            place(series, depth);
        }
    } else {
        for (size_t c = 0; c < places.size(); ++c) {
            const QColor colour = ColumnColour(int(c));
            if (threeD)
                place(MakeSeries(kind, places[c], grouped, colour, true, true), true);
            place(MakeSeries(kind, places[c], grouped, colour, threeD, false), false);
        }
    }
    m_chart->legend()->setVisible(m_showLegend);
}
