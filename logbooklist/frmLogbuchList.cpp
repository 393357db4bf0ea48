// The output fields and the result list of the logbook list: the field list, the flags taken
// from its ticks, the fill of the list from the query, and the list's click events.
#include "logbooklist/frmLogbuch.h"

#include "logbooklist/SelectionQuery.h"
#include "logbooklist/SelectionRows.h"
#include "platform/ProgressBar.h"
#include "platform/ErrorBox.h"
#include "platform/Hourglass.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {
const char *const kNothingFound = "Keine passenden Qso's gefunden !!!";

// The new order of rows read with the QSO numbers `numbers` (in their order): the order of
// `ordered`; rows it does not name (added since it was read) at the end. QSO numbers lie
// close together, so a row is found through a table over their range; numbers far apart
// are looked up in a sorted copy.
LargeVector<int> ListOrder(const LargeVector<qint64> &numbers, const LargeVector<qint64> &ordered)
{
    LargeVector<int> order;
    if (numbers.empty())
        return order;
    const auto [low, high] = std::minmax_element(numbers.cbegin(), numbers.cend());
    const qint64 first = *low;
    const bool dense = quint64(*high - *low) < 4 * quint64(numbers.size()) + 1024;
    LargeVector<int> positionOf;                   // dense: per number - first, -1 none
    std::vector<std::pair<qint64, int>> byNumber;  // otherwise: sorted
    if (dense) {
        positionOf.assign(size_t(*high - *low) + 1, -1);
        for (size_t i = numbers.size(); i-- > 0;)
            positionOf[size_t(numbers[i] - first)] = int(i);
    } else {
        byNumber.reserve(numbers.size());
        for (size_t i = 0; i < numbers.size(); ++i)
            byNumber.emplace_back(numbers[i], int(i));
        std::sort(byNumber.begin(), byNumber.end());
    }
    const auto find = [&](qint64 number) {
        if (dense)
            return number >= first && number - first < qint64(positionOf.size())
                       ? positionOf[size_t(number - first)]
                       : -1;
        const auto at = std::lower_bound(byNumber.cbegin(), byNumber.cend(),
                                         std::make_pair(number, 0));
        return at != byNumber.cend() && at->first == number ? at->second : -1;
    };
    LargeVector<char> placed(numbers.size(), 0);
    order.reserve(numbers.size());
    for (const qint64 number : ordered) {
        const int at = find(number);
        if (at >= 0 && !placed[size_t(at)]) {
            placed[size_t(at)] = 1;
            order.push_back(at);
        }
    }
    for (size_t i = 0; i < numbers.size(); ++i)
        if (!placed[i])
            order.push_back(int(i));
    return order;
}

// Puts rows read with the QSO numbers `numbers` in the order of `ordered`; both lists are
// used up, so their memory is free before the rows move.
void PutInListOrder(ListRows &rows, LargeVector<qint64> &numbers, LargeVector<qint64> &ordered)
{
    const LargeVector<int> order = ListOrder(numbers, ordered);
    LargeVector<qint64>().swap(numbers);
    LargeVector<qint64>().swap(ordered);
    rows.Reorder(order);
}
}

void frmLogbuch::LoadOutputFields()
{
    lstAusgabefelder->clear();
    for (int field = 0; field < OutputFieldCount; ++field) {
        auto *item = new QListWidgetItem(QString::fromUtf8(OutputFieldAt(field).listText),
                                         lstAusgabefelder);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(field < DefaultOutputFieldCount ? Qt::Checked : Qt::Unchecked);
    }
}

bool frmLogbuch::AnyOutputFieldTicked() const
{
    for (int i = 0; i < lstAusgabefelder->count(); ++i)
        if (lstAusgabefelder->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

void frmLogbuch::CheckListBox()
{
    for (int field = 0; field < OutputFieldCount; ++field)
        if (const QListWidgetItem *item = lstAusgabefelder->item(field))
            m_outputFields[size_t(field)] = item->checkState() == Qt::Checked;
}

void frmLogbuch::ShowQsoList()
{
    if (!AnyOutputFieldTicked()) {
        MsgBox(QString::fromUtf8("Sie müssen mindestens 1 Ausgabefeld wählen !!!"),
               Vb::OKOnly | Vb::Information, QStringLiteral("Sicherheitsabfrage"));
        return;
    }
    CheckListBox();
    const QString sql = MakeMySQL();
    if (sql == QLatin1String("EXIT"))
        return;
    // Only now, after any question was answered: the window is painted again where the box
    // stood before the selection keeps the program busy.
    Hourglass hourglass(this);

    ProgressBarRun progress;
    ListRows rows;
    LargeVector<qint64> numbers;      // of the rows read, in their order
    LargeVector<qint64> listOrder;    // of the selection, in the list's order
    bool filling = false;
    try {
        // A failure while the query opens leaves the list as it was. The rows are read in
        // the order of the table, which reads the file from front to back, and put in the
        // list's order once read: read in that order, every row would be a read of its own
        // somewhere in the file.
        SelectionRows selection(Settings().RunPathDB(), SelectionQuery::RowsInTableOrder(sql),
                                ListQslCodes());
        listOrder = selection.Numbers(SelectionQuery::NumbersInListOrder(sql));
        btnShow->setEnabled(false);
        LV->setHeadersVisible(false);
        LV->clearColumns();
        LV->clearRows();
        LV->setGridLines(false);

        const long count = selection.Count();
        if (count <= 0) {
            LV->addColumn(QStringLiteral("Hinweis zum Suchergebnis"), 4000);
            LV->addRow(QString(), QString::fromUtf8(kNothingFound));
            setWindowTitle(QStringLiteral("Logbuch - Listenansicht - 0 Qso's gefunden"));
            return;
        }

        progress.Start(count);
        LV->setHeadersVisible(true);
        LV->setGridLines(Settings().GridInLists());
        LV->addColumn(QString::fromLatin1(kIndexHeading), 0);
        for (int field = 0; field < OutputFieldCount; ++field) {
            if (!m_outputFields[size_t(field)])
                continue;
            const OutputFieldInfo &info = OutputFieldAt(field);
            if (field == ofDatum)
                LV->addColumn(QString::fromLatin1(kDateSortHeading), 0);
            LV->addColumn(QString::fromUtf8(info.heading), info.widthTwips);
        }

        // The rows go into the list in one piece once read.
        filling = true;
        rows.Reserve(int(count), LV->columnCount());
        if (LV->sorted())
            rows.ShareColumn(LV->sortKey());
        numbers.reserve(size_t(count));
        qint64 row = 0;
        for (; !selection.AtEnd(); selection.Next()) {
            progress.Step(++row);
            const qint64 number = selection.Number();
            selection.AddRowTo(rows, m_outputFields);
            numbers.push_back(number);
        }
        filling = false;
        selection.Close();   // every row is read: its memory is free for the reordering
        PutInListOrder(rows, numbers, listOrder);
        LV->appendRows(std::move(rows));
        setWindowTitle(QStringLiteral("Logbuch - Listenansicht - ") + QLocale().toString(row)
                       + QStringLiteral(" Qso's gefunden"));
    } catch (const std::exception &error) {
        // Rows read before the failure stay in the list; the caption keeps its text.
        if (filling) {
            PutInListOrder(rows, numbers, listOrder);
            LV->appendRows(std::move(rows));
        }
        progress.Hide();
        hourglass.restore();
        ShowErrorBox(error);
    }
}

void frmLogbuch::LV_ItemClick(int row)
{
    const QString key = LV->rowKey(row);
    if (LV->cell(row, 0) == QString::fromUtf8(kNothingFound) || key.size() < 3) {
        btnShow->setEnabled(false);
        return;
    }
    SelectedQsoNr = key.mid(2).toInt();
    btnShow->setEnabled(true);
}

void frmLogbuch::LV_DblClick()
{
    if (btnShow->isEnabled())
        btnShow_Click();
}
