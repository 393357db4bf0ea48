#include "platform/widgets/ListViewModel.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <numeric>

namespace {
// The error a list raises for a row or cell position that does not exist.
[[noreturn]] void throwInvalidPosition()
{
    throw MurvexError(380, "Ungültiger Eigenschaftswert");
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
    int at = rows();
    if (m_sorted) {
        // The first place whose cell sorts after the new one: rows with equal cells keep the
        // order they came in.
        const QString text = m_sortKey >= 0 && m_sortKey < row.cells.size()
                                 ? row.cells.at(m_sortKey)
                                 : QString();
        const bool ascending = m_sortOrder == Qt::AscendingOrder;
        int low = 0, high = rows();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            const int order = m_collator.compare(text, m_rows.Cell(middle, m_sortKey));
            if (ascending ? order < 0 : order > 0)
                high = middle;
            else
                low = middle + 1;
        }
        at = low;
    }
    beginInsertRows(QModelIndex(), at, at);
    m_rows.Append(row);
    m_rows.MoveLastTo(at);
    endInsertRows();
    return at;
}

void ListViewModel::appendRows(const std::vector<ListRow> &rows)
{
    ListRows compact;
    for (const ListRow &row : rows)
        compact.Append(row);
    appendRows(std::move(compact));
}

void ListViewModel::appendRows(ListRows rows)
{
    if (rows.Size() == 0)
        return;
    const int first = this->rows();
    beginInsertRows(QModelIndex(), first, first + rows.Size() - 1);
    m_rows.Append(std::move(rows));
    endInsertRows();
    if (m_sorted)
        resort();
}

void ListViewModel::clearRows()
{
    if (m_rows.Size() == 0) {
        m_rows.Clear();
        return;
    }
    beginRemoveRows(QModelIndex(), 0, rows() - 1);
    m_rows.Clear();
    endRemoveRows();
}

ListRow ListViewModel::row(int index) const
{
    if (index < 0 || index >= rows())
        throwInvalidPosition();
    return m_rows.Row(index);
}

QString ListViewModel::key(int index) const
{
    if (index < 0 || index >= rows())
        throwInvalidPosition();
    return m_rows.Key(index);
}

QString ListViewModel::cell(int row, int position) const
{
    if (row < 0 || row >= rows())
        throwInvalidPosition();
    return m_rows.Cell(row, position);
}

void ListViewModel::setCell(int row, int position, const QString &text)
{
    if (row < 0 || row >= rows() || position < 0 || (position > 0 && position >= columns()))
        throwInvalidPosition();
    m_rows.SetCell(row, position, text);
    if (position < columns()) {
        const QModelIndex changed = index(row, position);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

int ListViewModel::findKey(const QString &key) const
{
    return m_rows.FindKey(key);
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

void ListViewModel::resort()
{
    const size_t n = size_t(m_rows.Size());
    if (n < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // A whole logbook shows few different texts in a column (days, bands, calls worked many
    // times): each different cell is ranked once with the locale's rules, then the rows are
    // placed by rank.
    std::vector<quint32> codes = m_rows.SortCodes(m_sortKey);
    std::vector<quint32> distinct = codes;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<quint32> rankOf(distinct.size());
    {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(distinct.size());
        for (quint32 code : distinct)
            keys.push_back(m_collator.sortKey(m_rows.CodeText(code)));
        std::vector<quint32> byKey(distinct.size());
        std::iota(byKey.begin(), byKey.end(), 0u);
        std::sort(byKey.begin(), byKey.end(),
                  [&keys](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
        // Texts the rules call equal ("DL1ABC", "dl1abc") share a rank.
        quint32 rank = 0;
        for (size_t i = 0; i < byKey.size(); ++i) {
            if (i > 0 && keys[byKey[i - 1]].compare(keys[byKey[i]]) != 0)
                ++rank;
            rankOf[byKey[i]] = rank;
        }
    }
    const quint32 ranks = distinct.empty() ? 0 : *std::max_element(rankOf.begin(), rankOf.end()) + 1;
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    for (quint32 &code : codes) {
        const quint32 rank =
            rankOf[size_t(std::lower_bound(distinct.begin(), distinct.end(), code) -
                          distinct.begin())];
        code = ascending ? rank : ranks - 1 - rank;
    }
    // Counting sort by rank: stable, so rows with equal cells keep their order either way.
    std::vector<int> order(n);
    {
        std::vector<size_t> start(size_t(ranks) + 1, 0);
        for (quint32 rank : codes)
            ++start[rank + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (size_t i = 0; i < n; ++i)
            order[start[codes[i]]++] = int(i);
    }
    m_rows.Reorder(order);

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
        return m_rows.Cell(index.row(), index.column());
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
