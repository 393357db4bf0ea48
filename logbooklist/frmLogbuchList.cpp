// The output fields and the result list of the logbook list: the field list, the flags taken
// from its ticks, the fill of the list from the query, and the list's click events.
#include "logbooklist/frmLogbuch.h"

#include "logbooklist/SelectionQuery.h"
#include "logbooklist/SelectionRows.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/ProgressBar.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {
const char *const kNothingFound = "Keine passenden Qso's gefunden !!!";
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
    bool filling = false;
    try {
        // A failure while the query opens leaves the list as it was.
        SelectionRows selection(Settings().RunPathDB(), sql, ListQslCodes());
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
        const qint64 row = selection.ReadList(rows, m_outputFields,
                                              [&progress](qint64 read) { progress.Step(read); });
        filling = false;
        selection.Close();
        LV->appendRows(std::move(rows));
        setWindowTitle(QStringLiteral("Logbuch - Listenansicht - ") + QLocale().toString(row)
                       + QStringLiteral(" Qso's gefunden"));
    } catch (const std::exception &error) {
        // Rows read before the failure stay in the list; the caption keeps its text.
        if (filling)
            LV->appendRows(std::move(rows));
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
