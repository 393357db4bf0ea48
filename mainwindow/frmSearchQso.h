#pragma once
#include <QDialog>

#include <memory>

class ListView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class clsQsoListen;

// "Qso suchen": finds the QSOs of a call sign or prefix, as calling or as counter station,
// and hands the QSO picked back to the main window (DialogResult True, SelectedQsoNr).
class frmSearchQso : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchQso(QWidget *parent = nullptr);
    ~frmSearchQso() override;

    void btnSearch_Click();
    void btnShow_Click();
    void btnSchliessen_Click();
    void LV_ItemClick(int row);
    void LV_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormLoad();
    void SetFieldColors();
    // The search text as the program writes call signs.
    void txtSearchCall_LostFocus();

    std::unique_ptr<clsQsoListen> m_qsoList;

    QLineEdit *txtSearchCall = nullptr;
    QPushButton *btnSearch = nullptr;
    QCheckBox *chkSuche = nullptr;
    QCheckBox *chkPrefix = nullptr;
    QCheckBox *chkGegenstation = nullptr;
    QPushButton *btnShow = nullptr;
    QPushButton *btnSchliessen = nullptr;
    ListView *LV = nullptr;
};
