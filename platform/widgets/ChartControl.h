#pragma once
#include "platform/widgets/ChartControlLabels.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

class QAbstractSeries;
class QChart;
class QChartView;

// The chart of the program: a grid of values (rows × data columns, each row with a label)
// drawn as bars, lines, areas or steps, flat or with a depth look. The caller sets the chart
// type by code, the numbers of data columns and rows, and then, row by row, makes a row
// current and sets its value and label (rows and columns counted from 1).
//
// Rows are placed by their position, so rows with equal labels stay apart. The values are
// kept as set; the drawing is rebuilt once after a series of changes (when control returns
// to the event loop, or at refresh()). A chart with more rows than it has room for draws, per
// slot of neighbouring rows, what drawing every row would show there (the highest bar, the
// lowest and highest point of a line).
//
// The row axis labels every row where the labels can be made to fit (smaller, in two lines,
// turned), else a regular subset of the rows, as many as fit (see ChartLabels::PlanLabels); no
// label is cut short, reaches out of the chart or touches another. A shown chart is measured
// once the chart library has laid it out, and its labels are planned again for the plot's
// real room.
class ChartControl : public QWidget {
    Q_OBJECT
public:
    // Chart types by code: even codes are the three-dimensional variant of the code above.
    enum ChartType {
        Bar3d = 0, Bar2d = 1, Line3d = 2, Line2d = 3,
        Area3d = 4, Area2d = 5, Step3d = 6, Step2d = 7,
    };

    explicit ChartControl(QWidget *parent = nullptr);
    ~ChartControl() override;

    // The chart type by code 0 to 7; another code is refused with error 380.
    void setChartType(int code);
    int chartType() const { return m_type; }
    bool isThreeDimensional() const { return m_type % 2 == 0; }

    // Data columns (one series each) and rows; values and labels of rows that stay are kept,
    // new ones are 0 and empty. Negative counts are refused with error 380.
    void setColumnCount(int count);
    int columnCount() const { return int(m_values.size()); }
    void setRowCount(int count);
    int rowCount() const { return int(m_labels.size()); }

    // The current row and data column (from 1); a position outside the grid is refused with
    // error 380.
    void setRow(int row);
    int row() const { return m_row; }
    void setColumn(int column);
    int column() const { return m_column; }

    // Value and label of the current row (the value in the current data column).
    void setData(double value);
    double data() const;
    void setRowLabel(const QString &label);
    QString rowLabel() const;

    // Reading any cell (rows and columns from 1).
    double value(int row, int column = 1) const;
    QString label(int row) const;

    void setShowLegend(bool on);
    bool showLegend() const { return m_showLegend; }

    // No rows any more: the chart is empty until rows are set again.
    void clear();

    // Puts the chart as a picture on the clipboard (its only content) and returns it.
    QImage EditCopy();

    // Draws the current values now instead of waiting for the event loop; a shown chart is
    // laid out as well, with its labels planned for the plot's real room.
    void refresh();
    // The chart and the front series of the first data column as drawn (after refresh), for
    // callers that look at the drawing itself; nullptr while no row is set.
    QChart *chart() const { return m_chart; }
    QAbstractSeries *series();
    // How many slots the drawing has (rows, or groups of neighbouring rows when there are
    // more rows than room), and the labels the axis shows with their slot.
    int slotCount();
    std::vector<std::pair<QString, double>> axisLabels();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void changed();
    void schedule();
    void rebuild(const ChartLabels::Room &room);
    void settle();
    void plotAreaChanged();
    ChartLabels::Room estimatedRoom() const;
    ChartLabels::Room laidOutRoom() const;
    double labelHeight(double chartHeight) const;
    void checkCell(int row, int column) const;

    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    int m_type = Bar2d;
    int m_row = 1;
    int m_column = 1;
    bool m_showLegend = true;
    std::vector<QString> m_labels;
    std::vector<std::vector<double>> m_values;   // [column][row]
    bool m_rebuildPending = false;
    QAbstractSeries *m_front = nullptr;
    std::vector<std::pair<QString, double>> m_axisLabels;
    int m_slots = 0;
    ChartLabels::Room m_room;          // what the drawing's labels were planned for
    bool m_settling = false;
    int m_replans = 0;        // drawings planned again since the last change of values or size
};
