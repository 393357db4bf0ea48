#pragma once
#include <QTableView>
#include <QtGlobal>
#include <optional>
#include <vector>

class QLabel;
class FlexGridModel;

// A grid of text cells addressed by row and column from 0, as the evaluation windows fill it:
// Rows and Cols set its size, TextMatrix its texts, column widths and row heights are in
// twips, a cell's background is a stored colour value (VbColorToQColor). The first row and
// the first column can be fixed (FixedRows, FixedCols, 0 or 1): they stay in place when the
// grid scrolls and carry the headings. While Redraw is off, changes are collected and the grid
// is drawn once when it is switched on again.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    int Rows() const { return m_rows; }
    void setRows(int rows);
    int Cols() const { return m_cols; }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // Widths and heights in twips; -1 is the grid's default.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // The background of one cell as a stored colour value; none set: the grid's own colour
    // (the fixed colour in fixed rows and columns).
    std::optional<qint32> CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, qint32 value);
    // The alignment of the texts of a column (left when none is set).
    Qt::Alignment ColAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);

    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // The current cell.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void setCurrentCell(int row, int col);

    // Removes every text and colour; the size stays.
    void Clear();

    // The alignment of one cell; where none is set, its column's. Text without a vertical
    // alignment is centred vertically.
    Qt::Alignment CellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Qt::Alignment alignment);

    // The texts of the selected cells, taken as the rectangle from the first to the last
    // selected row and column (without a selection: the current cell): a tab between the
    // cells of a row, CR LF between rows, nothing after the last row. The user selects cells
    // only where the owner allows it (setSelectionMode(ContiguousSelection) gives rectangles).
    QString Clip() const;

    // The width in twips that the widest text of a column needs to show whole in the grid's
    // font, with the margins of its cell (a heading's in the fixed row).
    int ColTextWidth(int col) const;

signals:
    // A key pressed in the grid, with the state of Shift, Ctrl and Alt only. The grid copies
    // nothing on its own: what a copy key does is its owner's choice.
    void KeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class FlexGridModel;
    struct Cell {
        QString text;
        std::optional<qint32> back;
        std::optional<Qt::Alignment> align;
    };
    const Cell *cell(int row, int col) const;
    Cell *cell(int row, int col);
    void resizeGrid(int rows, int cols);
    // Tells the view that the whole grid changed (once Redraw is on).
    void refresh();
    void applySizes();
    void placeCorner();

    FlexGridModel *m_model;
    QLabel *m_corner;
    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::vector<Cell> m_cells;
    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
    std::vector<Qt::Alignment> m_colAlignments;
    bool m_redraw = true;
    bool m_dirty = false;
    int m_row = 0;
    int m_col = 0;
};
