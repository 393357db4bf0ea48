#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The sign-on data of the secured set-up: account and password in clear text. "&Ok" keeps
// them, scrambled, in the settings object only; a later save of the settings stores them.
class frmAccount : public QDialog {
    Q_OBJECT
public:
    explicit frmAccount(QWidget *parent = nullptr);

    void SF_OK_Click();
    void SF_Abbrechen_Click();

protected:
    bool event(QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();

    QLabel *Label1 = nullptr;
    QLineEdit *lblAccount = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *lblPasswort = nullptr;
    QPushButton *SF_OK = nullptr;
    QPushButton *SF_Abbrechen = nullptr;
};
