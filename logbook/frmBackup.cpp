#include "logbook/frmBackup.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/modMaintenance.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/Hourglass.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmBackup::frmBackup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Murvex-Datenbank sichern"));
    Maintenance::MakeFixedDialog(this, 6345, 2295);

    FormBuilder f(this);
    Label2 = f.add<QLabel>("Label2", 120, 120, 4455, 495,
                           "Soll jetzt eine Sicherheitskopie Ihrer Logbuch-Daten angefertigt werden ???");
    Label1 = f.add<QLabel>("Label1", 120, 720, 4455, 615,
                           "Mit dieser Sicherheitskopie sind Sie bei einem Systemcrash in der Lage "
                           "Ihren alten Logbuch-Stand wieder herzustellen.");
    const auto controls = Maintenance::AddBackupPathControls(f, "&Sichern", "&Nicht sichern");
    Label3 = controls.label;
    txtBackupPath = controls.path;
    btnSichern = controls.start;
    btnNichtSichern = controls.cancel;
    Label1->setWordWrap(true);
    Label2->setWordWrap(true);

    connect(btnSichern, &QPushButton::clicked, this, Handler(this, &frmBackup::btnSichern_Click));
    connect(btnNichtSichern, &QPushButton::clicked, this, Handler(this, &frmBackup::btnNichtSichern_Click));
    AttachHelp(this);

    Form_Load();
}

void frmBackup::Form_Load()
{
    Maintenance::LoadBackupPathDialog(this, txtBackupPath, [] { return Settings().BackupPath(); });
    btnSichern->setFocus();
}

void frmBackup::btnSichern_Click()
{
    Settings().setBackupPath(txtBackupPath->text());
    Hourglass hourglass;
    clsBackupCopy::CopyWithRetry(Settings().RunPathDB(), txtBackupPath->text(), hourglass);
    done(QDialog::Rejected);
}

void frmBackup::btnNichtSichern_Click() { done(QDialog::Rejected); }

void frmBackup::done(int result)
{
    // Escape and the window's close box end here too.
    if (!m_closingDone) {
        m_closingDone = true;
        Closing();
    }
    QDialog::done(result);
}

void frmBackup::Closing() { Maintenance::EndOfMaintenance(); }
