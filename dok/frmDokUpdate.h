#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The dialog "Dok-Update": reads "Dok-Update.txt" from the program folder into the DOK
// catalogue and reports how many lines it read and how many DOKs it added and changed.
class frmDokUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmDokUpdate(QWidget *parent = nullptr);

    // Runs the whole import and shows its result; the dialog stays open.
    void ImportDokFile();
    void btnImport_Click() { ImportDokFile(); }
    void btnSchliessen_Click() { close(); }

private:
    QLabel *lblDokName = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnSchliessen = nullptr;
};
