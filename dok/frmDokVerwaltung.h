#pragma once
#include "logbook/WindowLists.h"

#include <QDialog>

class ListView;
class QPushButton;
class clsDokDistrikt;

// The DOK administration window "Dok-Verwaltung": the districts on the left, the DOKs of the
// picked district on the right, and buttons that add, change and delete DOKs through the DOK
// dialog. A DOK that a QSO still carries cannot be deleted. A district list that could not be
// read when the window opened (another program held the logbook) is read by the next click
// into either list.
class frmDokVerwaltung : public QDialog {
    Q_OBJECT
public:
    explicit frmDokVerwaltung(QWidget *parent = nullptr);
    ~frmDokVerwaltung() override;

    void lvwDistrikt_ItemClick(int row);
    void lvwDok_ItemClick(int row);
    void lvwDok_DblClick();
    void btnNewDok_Click();
    void btnEditDok_Click();
    void btnDeleteDok_Click();
    void btnClose_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void ReadLists();
    void SetFieldColors();
    // Whether a QSO carries the DOK (letter case ignored); throws when the test cannot run.
    static bool DokInUse(const QString &dok);
    // Shows the DOK dialog in a mode; true when it was confirmed.
    bool ShowDokDialog(const char *mode);

    clsDokDistrikt *m_catalogue;
    ListView *lvwDistrikt = nullptr;
    ListView *lvwDok = nullptr;
    QPushButton *btnNewDok = nullptr;
    QPushButton *btnEditDok = nullptr;
    QPushButton *btnDeleteDok = nullptr;
    QPushButton *btnClose = nullptr;
    WindowLists m_lists{[this] { ReadLists(); }};
};
