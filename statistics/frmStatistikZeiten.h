#pragma once
#include "logbook/WindowLists.h"

#include <QDialog>

#include <vector>

class FlexGrid;
class QComboBox;
class QPushButton;
class QToolButton;

namespace StundenStatistik {
struct Table;
}

// How the QSOs of one evaluation period spread over the weekdays and the UTC hours, optionally
// only those of one frequency and one mode, as a grid with row and column sums. Picking an
// entry in one of the three boxes or clearing one refills the grid; typed filter text counts
// from the next refill or report on. Ctrl+C and Ctrl+Insert copy the selected cells. Only
// reads the logbook; the period chosen is remembered for the next opening.
class frmStatistikZeiten : public QDialog {
    Q_OBJECT
public:
    explicit frmStatistikZeiten(QWidget *parent = nullptr);

    // Counts the QSOs of the period and filters in the boxes and shows them in the grid. After
    // an error (shown in a box) the grid stays as it was and the result is False.
    bool LoadHourGrid();

    // The report of the grid to output type `typeCode` ("1" .. "5"), into `file` for the file
    // types. A grid that has been filled is first filled again from the boxes, so the report's
    // filter lines and its table agree; when that fails nothing is written and the result is
    // False. True when the report was written to its end.
    bool OutputHourStatistics(const QString &typeCode, const QString &file = QString());

    // The handlers of the user's picks, clicks and keys.
    void cbZeitraum_Click();
    void cbFrequenz_Click();
    void cbBetriebsart_Click();
    void btnNoZeitraum_Click();
    void btnNoFilterFrequenz_Click();
    void btnNoFilterBetriebsart_Click();
    void btnPreview_Click();
    void btnPrint_Click();
    void btnExport_Click();
    void FlexGrid_KeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    void done(int result) override;

private:
    void Form_Load();
    // The period, frequency and mode lists, with the remembered period chosen and counted.
    void ReadLists();
    void Form_Unload();
    void SetFieldColors();
    // Lays the grid out and writes its texts; without a table only the headings.
    void ShowGrid(const StundenStatistik::Table *table);

    FlexGrid *m_grid = nullptr;
    QComboBox *cbZeitraum = nullptr;
    QComboBox *cbFrequenz = nullptr;
    QComboBox *cbBetriebsart = nullptr;
    QToolButton *btnNoZeitraum = nullptr;
    QToolButton *btnNoFilterFrequenz = nullptr;
    QToolButton *btnNoFilterBetriebsart = nullptr;
    QPushButton *btnSchliessen = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;

    bool m_unloaded = false;
    WindowLists m_lists{[this] { ReadLists(); }};
};
