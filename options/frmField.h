#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The one-line entry dialog: adds, changes or deletes one own call sign, own DOK, own
// locator, station description, antenna or note, or edits the remark template of the run.
// The caller puts the mode keyword into DialogMode (and the row's key into SelectedId or
// SelectedInfoId for the change and delete modes) and shows the dialog modally.
//
// "&Ok" stores and closes with DialogResult True; a database error is shown and the dialog
// stays open with DialogResult False. A deletion of an entry that a QSO has come to use is
// refused with the in-use warning. Every other way of closing gives False.
class frmField : public QDialog {
    Q_OBJECT
public:
    explicit frmField(QWidget *parent = nullptr);

    void btnOk_Click();
    void btnAbbrechen_Click();

    struct Mode;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void LoadRow();
    void SetFieldColors();
    // The text-change rule: Ok only for a text that is not blank, where the mode asks so.
    void txtText_Change();
    // The mode's rule on leaving the text box: call sign form, or upper case.
    void ApplyCaseRule();
    // Stored; Failed: a database error was shown; Refused: the entry to delete is in use.
    enum class StoreResult { Stored, Failed, Refused };
    StoreResult Store();

    const Mode *m_mode = nullptr;
    // The row could not be read: only Abbrechen is left.
    bool m_loadFailed = false;

    QLabel *lblText = nullptr;
    QLineEdit *txtText = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnAbbrechen = nullptr;
};
