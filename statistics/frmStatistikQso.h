#pragma once
#include "logbook/WindowLists.h"

#include <QDialog>

class ChartControl;
class ListView;
class QComboBox;
class QLabel;
class QPushButton;

// Counts the QSOs of one evaluation period per band, mode, day, week, month, quarter or year,
// lists the groups with their counts and shares, shows the total and draws the counts as a
// chart. Only reads the logbook; the period chosen is remembered for the next opening. A click
// on a column heading sorts the list by the list's own rule ("Datum", "Qso's" and "Ant.%" by
// the hidden column on their left).
class frmStatistikQso : public QDialog {
    Q_OBJECT
public:
    explicit frmStatistikQso(QWidget *parent = nullptr);

    // Runs the selected evaluation for the selected period: list, total and chart.
    void LoadQsoStatistics();

    // The handlers of the user's picks and clicks.
    void cbAuswertung_Click();
    void cbZeitraum_Click();
    void cbDiagrammTyp_Click();
    void btnCopyDiagramm_Click();

protected:
    void done(int result) override;

private:
    void Form_Load();
    // The period list, with the remembered period chosen and evaluated.
    void ReadLists();
    void Form_Unload();
    void SetFieldColors();

    QComboBox *cbAuswertung = nullptr;
    QComboBox *cbZeitraum = nullptr;
    QComboBox *cbDiagrammTyp = nullptr;
    QPushButton *btnCopyDiagramm = nullptr;
    ListView *LV = nullptr;
    ChartControl *MSChart = nullptr;
    QLabel *lblQsoSumme = nullptr;
    QLabel *PictureBox = nullptr;

    bool m_loading = false;
    bool m_unloaded = false;
    WindowLists m_lists{[this] { ReadLists(); }};
};
