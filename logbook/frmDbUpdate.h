#pragma once
#include "logbook/clsDbUpdate.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// Asks for and runs the update of an older logbook database to this program version. The
// caller reads DialogResult afterwards: True when the database is current.
class frmDbUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmDbUpdate(QWidget *parent = nullptr);

    void chkBackup_Click();
    void btnUpdate_Click();
    void btnLogfile_Click();
    void btnReadme_Click();
    void btnHelp_Click();
    // The close button ("&Abbrechen" / "&Schließen", also Escape).
    void btnSchliessen_Click();

    // The update run; True on success.
    bool DbUpdate();
    // Copies the database file to the path in txtBackupPath.
    void BackupDatabase();
    QString UpdateLogFileName() const { return m_update.UpdateLogFileName(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void SetCurrent();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblLetzteVersion = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lblAktuelleVersion = nullptr;
    QCheckBox *chkBackup = nullptr;
    QLabel *lblBackup = nullptr;
    QLineEdit *txtBackupPath = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnReadme = nullptr;
    QPushButton *btnLogfile = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnSchliessen = nullptr;
    QStatusBar *SB = nullptr;

    clsDbUpdate m_update;
    bool m_centred = false;
};
