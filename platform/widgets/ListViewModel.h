#pragma once
#include "platform/pages/ListRows.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QStringList>

#include <vector>

struct ListColumn {
    QString caption;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The rows and columns behind a ListView. Rows are kept in the compact form of ListRows (no
// object per row or cell; texts made when shown), so lists of a whole logbook fill and scroll
// quickly and stay small. While sorting is on, the rows stand in sort order, also rows added
// later; cells compare as text with the locale's rules, ignoring case, and rows with equal
// cells keep their order.
class ListViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListViewModel(QObject *parent = nullptr);

    // Columns.
    int addColumn(const ListColumn &column);
    void clearColumns();
    const ListColumn &column(int position) const { return m_columns.at(size_t(position)); }
    int columns() const { return int(m_columns.size()); }

    // Rows.
    // Adds a row and returns its position. While sorting is on, the row goes to its sorted
    // place at once; a cell changed later with setCell moves it only at the next sort.
    int addRow(const QString &key, const QString &text);
    int addRow(ListRow row);
    // Adds many rows at once (one notification for the view).
    void appendRows(const std::vector<ListRow> &rows);
    void appendRows(ListRows rows);
    void clearRows();
    int rows() const { return m_rows.Size(); }
    // A copy of the row at the position (which must exist).
    ListRow row(int index) const;
    QString key(int index) const;
    QString cell(int row, int position) const;
    // Sets a cell of a row; the position must name an existing column (or cell 0).
    void setCell(int row, int position, const QString &text);
    int findKey(const QString &key) const;

    // Sorting.
    void setSorted(bool on);
    bool sorted() const { return m_sorted; }
    void setSortKey(int position);
    int sortKey() const { return m_sortKey; }
    void setSortOrder(Qt::SortOrder order);
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void resort();

    std::vector<ListColumn> m_columns;
    ListRows m_rows;
    bool m_sorted = false;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QCollator m_collator;
};
