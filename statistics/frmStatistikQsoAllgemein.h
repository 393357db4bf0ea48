#pragma once
#include "logbook/WindowLists.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

// How many QSOs the logbook holds and how they stand with QSL cards: each figure with its share
// of all QSOs and, in the three card groups, of its group. Evaluated once when the window
// opens; "&Kopieren" puts the figures on the clipboard as text in fixed columns.
class frmStatistikQsoAllgemein : public QDialog {
    Q_OBJECT
public:
    explicit frmStatistikQsoAllgemein(QWidget *parent = nullptr);

    // Counts every QSO and fills the value fields and the statistics text.
    void ComputeLogbookStatistics();
    void btnCopy_Click();
    void btnSchliessen_Click();

    QString StatistikText() const { return m_statistikText; }

private:
    void Form_Load();

    std::array<QLabel *, 15> m_count{};
    std::array<QLabel *, 15> m_percent{};
    std::array<QLabel *, 15> m_share{};
    QCheckBox *chkTimestamp = nullptr;
    QCheckBox *chkHtmlTag = nullptr;
    QPushButton *btnCopy = nullptr;
    QPushButton *btnSchliessen = nullptr;
    QString m_statistikText;
    WindowLists m_figures;
};
