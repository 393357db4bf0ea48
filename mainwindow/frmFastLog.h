#pragma once
#include <QDialog>

#include <memory>

class LeaveRules;
class ListView;
class QComboBox;
class QLineEdit;
class QPushButton;
class clsLogbuch;
class clsQsoListen;

// "Qso-Schnell-Erfassung": logs a run of QSOs of different calling stations that share
// frequency, mode, counter station and remark. Each QSO is written at once when the user
// presses Enter; own call, DOK, locator, station and antenna come from the defaults.
class frmFastLog : public QDialog {
    Q_OBJECT
public:
    explicit frmFastLog(QWidget *parent = nullptr);
    ~frmFastLog() override;

    // Logs the QSO in the fields (Enter from any field, or the "&Log" button).
    void btnLog_Click();

private:
    void FormLoad();
    void ShowQsoInForm();
    void GatherQsoFromForm();
    bool CheckQsoComplete();
    bool SaveChangesIfAny();
    void SetFieldColors();
    bool txtCallRuft_LostFocus();
    void AddWorkedRow();

    std::unique_ptr<clsLogbuch> m_qso;
    std::unique_ptr<clsQsoListen> m_qsoList;
    LeaveRules *m_rules = nullptr;

    QComboBox *cbFrequenz = nullptr;
    QComboBox *cbBetriebsart = nullptr;
    QLineEdit *txtCallVerkehrtMit = nullptr;
    QLineEdit *txtBemerkung1 = nullptr;
    QLineEdit *txtCallRuft = nullptr;
    QLineEdit *txtQslVia = nullptr;
    QLineEdit *txtDatum = nullptr;
    QLineEdit *txtZeit = nullptr;
    QLineEdit *txtRapport = nullptr;
    QPushButton *btnLog = nullptr;
    QPushButton *btnSchliessen = nullptr;
    ListView *lvwWorked = nullptr;
    ListView *lvwQso = nullptr;
};
