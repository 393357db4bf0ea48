#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Repairs and compacts the logbook database file after a safety copy. "&Start !!!" and
// "&Abbrechen" end with the end of the program or the main window again (EndAfterMaintenance);
// the window's close box only closes the dialog.
class frmCompressRepair : public QDialog {
    Q_OBJECT
public:
    explicit frmCompressRepair(QWidget *parent = nullptr);

    // "&Start !!!": the work, then the end of the dialog.
    void btnSichern_Click();
    // "&Abbrechen": the end of the dialog without any work.
    void btnNichtSichern_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Ending();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QCheckBox *chkDropQueryDefs = nullptr;
    QLineEdit *txtBackupPath = nullptr;
    QPushButton *btnSichern = nullptr;
    QPushButton *btnNichtSichern = nullptr;
};
