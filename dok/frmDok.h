#pragma once
#include "logbook/WindowLists.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsDokDistrikt;

// The DOK dialog: adds a DOK to the catalogue, changes the name and district of one, or has
// the user confirm its deletion, by the mode in DialogMode ("NewDok", "EditDok",
// "DeleteDok"). The DOK to change or delete comes in SelectedDok, the district of a new one
// in SelectedDistriktId; DialogResult tells the caller whether it was confirmed, and after
// "NewDok" SelectedDok holds the new code.
class frmDok : public QDialog {
    Q_OBJECT
public:
    explicit frmDok(QWidget *parent = nullptr);
    ~frmDok() override;

    void btnOk_Click();
    void btnAbbrechen_Click();

    // Escape and any close by the window manager count as Abbrechen.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a write routine achieved: stored, refused (the dialog stays open), or the DOK was
    // gone meanwhile (reported; the dialog closes so the caller refreshes its list).
    enum class Outcome { Stored, Refused, Vanished };

    void Form_Load();
    // The district list and, to change or delete, the DOK's name and district. A name typed
    // while they could not be read stays as typed.
    void ReadLists();
    void SetFieldColors();
    // Trims the code; false (after the message) while it still holds a blank.
    bool txtDok_Check();
    Outcome SaveNewDok();
    Outcome SaveChangedDok();
    Outcome DeleteSelectedDok();
    // A DOK named by SelectedDok that is no longer in the table.
    Outcome ReportVanished();
    // Information box under the application name; the focus goes to field.
    void Refuse(const QString &text, QWidget *field);

    QString m_mode;
    // Set once Ok or Abbrechen ends the dialog: the focus leaving the code field then is no
    // move of the user's.
    bool m_closing = false;
    clsDokDistrikt *m_catalogue;
    QLineEdit *txtDok = nullptr;
    QLabel *lblText = nullptr;
    QLineEdit *txtText = nullptr;
    QComboBox *cbDistrikt = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    WindowLists m_lists{[this] { ReadLists(); }};
};
