#include "platform/ListViewModel.h"

#include "platform/Errors.h"

#include <algorithm>
#include <numeric>

namespace {
// The error a list raises for a row or cell position that does not exist.
[[noreturn]] void throwInvalidPosition()
{
    throw MurvexError(380, "Ungültiger Eigenschaftswert");
}

const QString &cellOf(const ListRow &row, int position)
{
    static const QString empty;
    return position >= 0 && position < row.cells.size() ? row.cells.at(position) : empty;
}
}

ListViewModel::ListViewModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int ListViewModel::addColumn(const ListColumn &column)
{
    const int position = columns();
    beginInsertColumns(QModelIndex(), position, position);
    m_columns.push_back(column);
    endInsertColumns();
    return position;
}

void ListViewModel::clearColumns()
{
    if (m_columns.empty())
        return;
    beginRemoveColumns(QModelIndex(), 0, columns() - 1);
    m_columns.clear();
    endRemoveColumns();
}

int ListViewModel::addRow(const QString &key, const QString &text)
{
    return addRow(ListRow{key, QStringList{text}});
}

int ListViewModel::addRow(ListRow row)
{
    if (row.cells.isEmpty())
        row.cells.append(QString());
    const size_t at = m_sorted ? sortedPosition(row) : m_rows.size();
    beginInsertRows(QModelIndex(), int(at), int(at));
    m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), std::move(row));
    endInsertRows();
    return int(at);
}

void ListViewModel::appendRows(std::vector<ListRow> rows)
{
    if (rows.empty())
        return;
    for (ListRow &row : rows)
        if (row.cells.isEmpty())
            row.cells.append(QString());
    const int first = this->rows();
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    if (m_rows.empty())
        m_rows = std::move(rows);
    else
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
    endInsertRows();
    if (m_sorted)
        resort();
}

void ListViewModel::clearRows()
{
    if (m_rows.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, rows() - 1);
    m_rows.clear();
    endRemoveRows();
}

QString ListViewModel::cell(int row, int position) const
{
    if (row < 0 || row >= rows())
        throwInvalidPosition();
    return cellOf(m_rows[size_t(row)], position);
}

void ListViewModel::setCell(int row, int position, const QString &text)
{
    if (row < 0 || row >= rows() || position < 0 || (position > 0 && position >= columns()))
        throwInvalidPosition();
    QStringList &cells = m_rows[size_t(row)].cells;
    while (cells.size() <= position)
        cells.append(QString());
    cells[position] = text;
    if (position < columns()) {
        const QModelIndex changed = index(row, position);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

int ListViewModel::findKey(const QString &key) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return int(i);
    return -1;
}

void ListViewModel::setSorted(bool on)
{
    m_sorted = on;
    if (on)
        resort();
}

void ListViewModel::setSortKey(int position)
{
    m_sortKey = position;
    if (m_sorted)
        resort();
}

void ListViewModel::setSortOrder(Qt::SortOrder order)
{
    m_sortOrder = order;
    if (m_sorted)
        resort();
}

bool ListViewModel::lessThan(const ListRow &a, const ListRow &b) const
{
    const int order = m_collator.compare(cellOf(a, m_sortKey), cellOf(b, m_sortKey));
    return m_sortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

void ListViewModel::resort()
{
    const size_t n = m_rows.size();
    if (n < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // One collation key per row, so each comparison is a plain compare of two keys.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    for (const ListRow &row : m_rows)
        keys.push_back(m_collator.sortKey(cellOf(row, m_sortKey)));
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        return ascending ? c < 0 : c > 0;
    });
    std::vector<ListRow> sortedRows;
    sortedRows.reserve(n);
    for (int from : order)
        sortedRows.push_back(std::move(m_rows[size_t(from)]));
    m_rows.swap(sortedRows);

    // Selections and current items follow their rows.
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        std::vector<int> newRow(n);
        for (size_t to = 0; to < n; ++to)
            newRow[size_t(order[to])] = int(to);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &old : before)
            after.append(index(newRow[size_t(old.row())], old.column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

size_t ListViewModel::sortedPosition(const ListRow &row) const
{
    const auto at = std::upper_bound(
        m_rows.begin(), m_rows.end(), row,
        [this](const ListRow &a, const ListRow &b) { return lessThan(a, b); });
    return size_t(at - m_rows.begin());
}

int ListViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows();
}

int ListViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant ListViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows() || index.column() >= columns())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellOf(m_rows[size_t(index.row())], index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[size_t(index.column())].alignment |
                                   Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[size_t(section)].caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[size_t(section)].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
