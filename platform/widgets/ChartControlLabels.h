#pragma once
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The labels of a chart's row axis: which rows get one, and how they are written so that the
// chart library draws each whole. The library takes a label as markup and measures it as a
// text document with a margin of half a pixel; it cuts short (to "...") a label wider than its
// share of the axis, the axis's width divided by one more than the number of labels, less a
// padding of 4 pixels on each side, or taller than the axis, which takes at most 2/5 of the
// chart's height, less the padding. Labels are planned so that none is cut short, none
// reaches out of the chart and none touches its neighbour.
namespace ChartLabels {

// The room the labels have, in pixels: the plot's width, how far labels may reach beyond its
// left and right edge inside the chart, and how tall they may be.
struct Room {
    double width = 0;
    double left = 0;
    double right = 0;
    double labelHeight = 0;
    bool near(const Room &other) const;
};

// How the labels are written.
struct Style {
    QFont font;
    bool twoLines = false;   // broken at the space nearest the middle
    bool turned = false;     // reading upwards
};

struct Plan {
    std::vector<int> rows;   // the rows labelled, from 0
    Style style;
    double height = 0;       // of the highest label as drawn
};

// The rows labelled and their style. Every row, in the first style all fit in, trying one
// line, smaller (by up to two points, not below 7), two lines, turned; else, for each style,
// every so many rows from the first (every 2nd, 3rd, 4th, 5th, 6th, 8th, 10th, 12th, 15th,
// 20th, 25th, ...), as many as fit; of these, a style further down the list only where it
// labels half as many rows again as the one before it. Where not even one label fits, none.
// Rows share a slot `rowsPerSlot` at a time; `middle` gives a row's (from 0) place on the
// axis in pixels from the plot's left edge; `chartFont` is the font the chart gives its labels.
Plan PlanLabels(const std::vector<QString> &labels, int rowsPerSlot, const QFont &chartFont,
                const Room &room, const std::function<double(int)> &middle);

// The labels of the plan's rows as the markup the library takes, written in the plan's style.
// The library keys an axis's labels by their markup, so equal labels are kept apart by
// invisible characters inside their last line, which change neither their look nor their size.
QStringList Markups(const std::vector<QString> &labels, const Plan &plan);
// A label's size as the library measures and draws it.
QSizeF Size(const QString &text, const Style &style);
// How tall labels may be where the axes have `axesHeight` pixels of the chart's height.
double LabelHeight(double axesHeight);

}
