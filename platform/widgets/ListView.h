#pragma once
#include "platform/widgets/ListViewModel.h"

#include <QTreeView>

// The list view of every window that lists rows: a report-style list over a ListViewModel.
// Columns have a caption, a width in twips (0 hides the column) and an alignment; rows have a
// key and cells. A click on a column heading sorts by that column (see headingClick).
class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    ListViewModel *rows() const { return m_model; }

    // Columns; a width of 0 twips hides the column.
    int addColumn(const QString &caption, int widthTwips,
                  Qt::Alignment alignment = Qt::AlignLeft);
    void clearColumns();
    int columnCount() const { return m_model->columns(); }
    const ListColumn &column(int position) const { return m_model->column(position); }

    // Rows (positions in the order shown).
    int addRow(const QString &key, const QString &text) { return m_model->addRow(key, text); }
    int addRow(ListRow row) { return m_model->addRow(std::move(row)); }
    void appendRows(const std::vector<ListRow> &rows) { m_model->appendRows(rows); }
    // Rows built in the compact form (the lists of a whole logbook).
    void appendRows(ListRows rows) { m_model->appendRows(std::move(rows)); }
    void clearRows() { m_model->clearRows(); }
    // Empties the list as a new one is: headings hidden, no columns, no rows, no grid lines
    // (the sort state stays).
    void clearAll();
    int rowCount() const { return m_model->rows(); }
    QString rowKey(int row) const { return m_model->key(row); }
    QString cell(int row, int position) const { return m_model->cell(row, position); }
    void setCell(int row, int position, const QString &text)
    {
        m_model->setCell(row, position, text);
    }

    // Look.
    void setHeadersVisible(bool visible) { setHeaderHidden(!visible); }
    bool headersVisible() const { return !isHeaderHidden(); }
    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }

    // Sort state of the list: off until the first heading click; it stays in force when the
    // list is emptied and filled again.
    void setSorted(bool on) { m_model->setSorted(on); }
    bool sorted() const { return m_model->sorted(); }
    void setSortKey(int position) { m_model->setSortKey(position); }
    int sortKey() const { return m_model->sortKey(); }
    void setSortOrder(Qt::SortOrder order) { m_model->setSortOrder(order); }
    Qt::SortOrder sortOrder() const { return m_model->sortOrder(); }

    // The heading-click rule of every list: sort by the clicked column, ascending, and reverse
    // the order when the same heading is clicked again. The memory of the heading last
    // clicked starts at the first column, so a first click there sorts descending. A heading
    // whose text does not sort right ("Datum", and the counts and shares a window names)
    // sorts by the hidden column just before it ("yyyymmdd", zero-padded numbers).
    void headingClick(int position);
    int lastHeading() const { return m_lastHeading; }
    // The headings that sort by the column on their left; "Datum" unless the list sets others.
    void setSortByLeftColumn(const QStringList &headings) { m_sortByLeft = headings; }
    QStringList sortByLeftColumn() const { return m_sortByLeft; }
    // Switches the rule for "Datum" off (or on again); the other headings stay as they are.
    void setDateSortRule(bool on);
    bool dateSortRule() const { return m_sortByLeft.contains(QLatin1String("Datum")); }

    // Widens the column at `position` until its heading and every cell stand whole, and
    // takes the width it gains from the column at `donor` as far as that one's heading and
    // cells still stand whole; what the donor cannot give widens the list's rows.
    void fitColumn(int position, int donor);

    // The row selected, or -1.
    int selectedRow() const;
    void selectRow(int row);

signals:
    // A row was clicked (its position in the order shown).
    void itemClick(int row);
    // The list was double-clicked, on a row or elsewhere.
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyColumnLayout(int position);
    // The width the column needs for its heading and its widest cell, in pixels.
    int neededWidth(int position) const;

    ListViewModel *m_model;
    bool m_gridLines = false;
    QStringList m_sortByLeft{QStringLiteral("Datum")};
    int m_lastHeading = 0;
};
