#include "platform/widgets/FlexGrid.h"

#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/VbColor.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>

// The cells that scroll are the model's; the fixed row and column are the two headers.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : qMax(0, m_grid->m_rows - m_grid->m_fixedRows);
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : qMax(0, m_grid->m_cols - m_grid->m_fixedCols);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        return cellData(index.row() + m_grid->m_fixedRows, index.column() + m_grid->m_fixedCols,
                        role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (m_grid->m_fixedRows == 0)
                return {};
            return cellData(0, section + m_grid->m_fixedCols, role);
        }
        if (m_grid->m_fixedCols == 0)
            return {};
        return cellData(section + m_grid->m_fixedRows, 0, role);
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    QVariant cellData(int row, int col, int role) const
    {
        const FlexGrid::Cell *c = m_grid->cell(row, col);
        if (!c)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return c->text;
        case Qt::BackgroundRole:
            if (c->back)
                return VbColorToQColor(*c->back, m_grid->palette());
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_grid->CellAlignment(row, col));
        default:
            return {};
        }
    }

    FlexGrid *m_grid;
};

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent), m_model(new FlexGridModel(this)), m_corner(new QLabel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
    }
    verticalHeader()->setDefaultSectionSize(Twips(240));
    m_corner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_corner->setAutoFillBackground(true);
    m_corner->setBackgroundRole(QPalette::Button);
    m_corner->setIndent(2);
    refresh();
}

FlexGrid::~FlexGrid() = default;

const FlexGrid::Cell *FlexGrid::cell(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return nullptr;
    return &m_cells[size_t(row) * size_t(m_cols) + size_t(col)];
}

FlexGrid::Cell *FlexGrid::cell(int row, int col)
{
    return const_cast<Cell *>(std::as_const(*this).cell(row, col));
}

void FlexGrid::resizeGrid(int rows, int cols)
{
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    std::vector<Cell> cells(size_t(rows) * size_t(cols));
    for (int r = 0; r < qMin(rows, m_rows); ++r)
        for (int c = 0; c < qMin(cols, m_cols); ++c)
            cells[size_t(r) * size_t(cols) + size_t(c)] = std::move(*cell(r, c));
    m_cells = std::move(cells);
    m_rows = rows;
    m_cols = cols;
    m_colWidths.resize(size_t(cols), -1);
    m_colAlignments.resize(size_t(cols), Qt::AlignLeft);
    m_rowHeights.resize(size_t(rows), -1);
    m_fixedRows = qMin(m_fixedRows, rows);
    m_fixedCols = qMin(m_fixedCols, cols);
    m_row = qMin(m_row, qMax(0, rows - 1));
    m_col = qMin(m_col, qMax(0, cols - 1));
    refresh();
}

void FlexGrid::setRows(int rows) { resizeGrid(rows, m_cols); }
void FlexGrid::setCols(int cols) { resizeGrid(m_rows, cols); }

void FlexGrid::setFixedRows(int rows)
{
    m_fixedRows = qBound(0, rows, qMin(1, m_rows));
    refresh();
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = qBound(0, cols, qMin(1, m_cols));
    refresh();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c ? c->text : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (Cell *c = cell(row, col)) {
        c->text = text;
        refresh();
    }
}

int FlexGrid::ColWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_colWidths[size_t(col)] : -1;
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colWidths[size_t(col)] = twips;
    refresh();
}

int FlexGrid::RowHeight(int row) const
{
    return row >= 0 && row < m_rows ? m_rowHeights[size_t(row)] : -1;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= m_rows)
        return;
    m_rowHeights[size_t(row)] = twips;
    refresh();
}

std::optional<qint32> FlexGrid::CellBackColor(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c ? c->back : std::nullopt;
}

void FlexGrid::setCellBackColor(int row, int col, qint32 value)
{
    if (Cell *c = cell(row, col)) {
        c->back = value;
        refresh();
    }
}

Qt::Alignment FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < m_cols ? m_colAlignments[size_t(col)] : Qt::AlignLeft;
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colAlignments[size_t(col)] = alignment;
    refresh();
}

void FlexGrid::setRedraw(bool on)
{
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on && m_dirty)
        refresh();
}

void FlexGrid::setCurrentCell(int row, int col)
{
    m_row = qBound(0, row, qMax(0, m_rows - 1));
    m_col = qBound(0, col, qMax(0, m_cols - 1));
    // The fixed cells are not part of the scrolling area; a current cell there scrolls it to
    // its start.
    const int r = m_row - m_fixedRows, c = m_col - m_fixedCols;
    if (r >= 0 && c >= 0 && r < m_model->rowCount() && c < m_model->columnCount())
        scrollTo(m_model->index(r, c));
    else
        scrollToTop();
    if (c < 0)
        horizontalScrollBar()->setValue(0);
}

void FlexGrid::Clear()
{
    for (Cell &c : m_cells)
        c = Cell();
    refresh();
}

void FlexGrid::refresh()
{
    if (!m_redraw) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    m_model->reset();
    horizontalHeader()->setVisible(m_fixedRows > 0);
    verticalHeader()->setVisible(m_fixedCols > 0);
    applySizes();
    m_corner->setText(m_fixedRows > 0 && m_fixedCols > 0 ? TextMatrix(0, 0) : QString());
    placeCorner();
}

void FlexGrid::applySizes()
{
    const int defaultHeight = Twips(240);
    for (int c = m_fixedCols; c < m_cols; ++c) {
        const int twips = m_colWidths[size_t(c)];
        setColumnWidth(c - m_fixedCols, twips < 0 ? Twips(975) : Twips(twips));
    }
    for (int r = m_fixedRows; r < m_rows; ++r) {
        const int twips = m_rowHeights[size_t(r)];
        QTableView::setRowHeight(r - m_fixedRows, twips < 0 ? defaultHeight : Twips(twips));
    }
    if (m_fixedCols > 0) {
        const int twips = m_colWidths[0];
        verticalHeader()->setFixedWidth(twips < 0 ? Twips(975) : Twips(twips));
    }
    if (m_fixedRows > 0) {
        const int twips = m_rowHeights[0];
        horizontalHeader()->setFixedHeight(twips < 0 ? defaultHeight : Twips(twips));
    }
}

void FlexGrid::updateGeometries()
{
    QTableView::updateGeometries();
    placeCorner();
}

void FlexGrid::placeCorner()
{
    const bool shown = m_fixedRows > 0 && m_fixedCols > 0;
    m_corner->setVisible(shown);
    if (!shown)
        return;
    const int frame = frameWidth();
    m_corner->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
    m_corner->raise();
}

Qt::Alignment FlexGrid::CellAlignment(int row, int col) const
{
    const Cell *c = cell(row, col);
    Qt::Alignment alignment = c && c->align ? *c->align : ColAlignment(col);
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    return alignment;
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (Cell *c = cell(row, col)) {
        c->align = alignment;
        refresh();
    }
}

QString FlexGrid::Clip() const
{
    int top = -1, left = -1, bottom = -1, right = -1;
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    for (const QModelIndex &index : selected) {
        const int r = index.row() + m_fixedRows, c = index.column() + m_fixedCols;
        top = top < 0 ? r : qMin(top, r);
        left = left < 0 ? c : qMin(left, c);
        bottom = qMax(bottom, r);
        right = qMax(right, c);
    }
    if (selected.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return QString();
        top = bottom = current.row() + m_fixedRows;
        left = right = current.column() + m_fixedCols;
    }
    QStringList rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells << TextMatrix(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QStringLiteral("\r\n"));
}

int FlexGrid::ColTextWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        return 0;
    // The item view leaves a margin on both sides of a text and one pixel for the grid line;
    // a heading cell has the header's margins and its frame.
    const int cellMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int headingMargin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 1;
    int widest = 0;
    for (int r = 0; r < m_rows; ++r) {
        const int margin = r < m_fixedRows ? headingMargin : cellMargin;
        widest = qMax(widest, fontMetrics().horizontalAdvance(TextMatrix(r, col)) + 2 * margin + 1);
    }
    return ToTwips(widest);
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    emit KeyDown(event->key(),
                 event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // The view would put the current cell on the clipboard by itself.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
