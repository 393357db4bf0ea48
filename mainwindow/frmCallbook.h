#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "Callbook": looks a call sign up in the callbook table and shows the station's QSL manager,
// name, address, e-mail and notes; "!" follows the QSL manager to its own entry. A pure
// lookup: nothing typed here is stored.
class frmCallbook : public QDialog {
    Q_OBJECT
public:
    explicit frmCallbook(QWidget *parent = nullptr);

    // Looks up the text of txtCall or txtQslVia.
    void SearchCallbook(QWidget *keyField);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetFieldColors();

    QLineEdit *txtCall = nullptr;
    QLineEdit *txtQslVia = nullptr;
    QLineEdit *txtName = nullptr;
    QPlainTextEdit *txtAdresse = nullptr;
    QLineEdit *txtEMail = nullptr;
    QPlainTextEdit *txtNotizen = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnLoadQslVia = nullptr;
    QPushButton *btnClose = nullptr;
};
