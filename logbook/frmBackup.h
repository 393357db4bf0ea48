#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Offers a copy of the logbook database file before the run ends (or on demand from the main
// window's menu). Whatever closes it decides through EndAfterMaintenance whether the program
// ends or the main window comes back.
class frmBackup : public QDialog {
    Q_OBJECT
public:
    explicit frmBackup(QWidget *parent = nullptr);

    // "&Sichern": copies the database, then closes the dialog.
    void btnSichern_Click();
    // "&Nicht sichern": closes the dialog without a copy.
    void btnNichtSichern_Click();

protected:
    void done(int result) override;

private:
    void Form_Load();
    // What follows the dialog: the end of the program, or the main window again.
    void Closing();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtBackupPath = nullptr;
    QPushButton *btnSichern = nullptr;
    QPushButton *btnNichtSichern = nullptr;
    bool m_closingDone = false;
};
