#include "platform/widgets/ListView.h"

#include "platform/widgets/FormBuilder.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Draws the cell, then its right and bottom edge when the list shows grid lines.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const bool &gridLines, QObject *parent)
        : QStyledItemDelegate(parent), m_gridLines(gridLines) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_gridLines)
            return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

private:
    const bool &m_gridLines;
};
}

ListView::ListView(QWidget *parent) : QTreeView(parent), m_model(new ListViewModel(this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(m_gridLines, this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(header(), &QHeaderView::sectionClicked, this, &ListView::headingClick);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit itemClick(index.row());
    });
}

int ListView::addColumn(const QString &caption, int widthTwips, Qt::Alignment alignment)
{
    const int position = m_model->addColumn(ListColumn{caption, widthTwips, alignment});
    applyColumnLayout(position);
    return position;
}

void ListView::clearColumns()
{
    m_model->clearColumns();
}

void ListView::clearAll()
{
    setHeadersVisible(false);
    clearColumns();
    clearRows();
    setGridLines(false);
}

void ListView::applyColumnLayout(int position)
{
    const int width = m_model->column(position).widthTwips;
    setColumnHidden(position, width <= 0);
    if (width > 0)
        setColumnWidth(position, Twips(width));
}

void ListView::setGridLines(bool on)
{
    if (m_gridLines == on)
        return;
    m_gridLines = on;
    viewport()->update();
}

void ListView::headingClick(int position)
{
    int key = position;
    if (position > 0 && position < columnCount() &&
        m_sortByLeft.contains(column(position).caption))
        key = position - 1;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (position == m_lastHeading) {
        order = sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_lastHeading = position;
    }
    // Set the whole state before switching sorting on, so the rows are sorted once.
    m_model->setSorted(false);
    m_model->setSortKey(key);
    m_model->setSortOrder(order);
    m_model->setSorted(true);
}

void ListView::setDateSortRule(bool on)
{
    const QString date = QStringLiteral("Datum");
    m_sortByLeft.removeAll(date);
    if (on)
        m_sortByLeft.append(date);
}

int ListView::neededWidth(int position) const
{
    // The widest text decides; the delegate adds the cell's margins to it.
    const QFontMetrics metrics(font());
    int widestRow = -1;
    int widestText = -1;
    for (int row = 0; row < rowCount(); ++row) {
        const int width = metrics.horizontalAdvance(cell(row, position));
        if (width > widestText) {
            widestText = width;
            widestRow = row;
        }
    }
    int needed = header()->sectionSizeHint(position);
    if (widestRow >= 0)
        needed = qMax(needed, sizeHintForIndex(m_model->index(widestRow, position)).width());
    // Room for the grid line at the cell's right edge.
    return needed + 1;
}

void ListView::fitColumn(int position, int donor)
{
    if (position < 0 || position >= columnCount() || isColumnHidden(position))
        return;
    const int gain = neededWidth(position) - columnWidth(position);
    if (gain <= 0)
        return;
    if (donor >= 0 && donor < columnCount() && donor != position && !isColumnHidden(donor)) {
        const int spare = qMax(0, columnWidth(donor) - neededWidth(donor));
        setColumnWidth(donor, columnWidth(donor) - qMin(gain, spare));
    }
    setColumnWidth(position, columnWidth(position) + gain);
}

int ListView::selectedRow() const
{
    const QModelIndexList picked = selectionModel()->selectedRows();
    return picked.isEmpty() ? -1 : picked.first().row();
}

void ListView::selectRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit dblClick();
}
