#include "logbook/frmCompressRepair.h"

#include "logbook/clsCompressRepair.h"
#include "logbook/modMaintenance.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmCompressRepair::frmCompressRepair(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompressRepair"));
    setWindowTitle(QStringLiteral("Murvex-Datenbank reparieren und komprimieren"));
    Maintenance::MakeFixedDialog(this, 6345, 2295);

    FormBuilder f(this);
    Label1 = f.add<QLabel>("Label1", 120, 120, 4455, 855,
                           "Durch Komprimieren und Reparieren ( evtl. nach Systemabstürzen nötig ) "
                           "können Sie die Leistungsfähigkeit und Schnelligkeit von Murvex erhöhen.");
    Label2 = f.add<QLabel>("Label2", 120, 840, 4455, 495,
                           "Vorher wird eine Sicherheitskopie Ihrer Logbuch-Daten angefertigt.");
    chkDropQueryDefs = f.add<QCheckBox>("chkDropQueryDefs", 120, 1320, 4335, 255,
                                        "Vor Komprimierung temporäre Abfragen löschen");
    const auto controls = Maintenance::AddBackupPathControls(f, "&Start !!!", "&Abbrechen");
    Label3 = controls.label;
    txtBackupPath = controls.path;
    btnSichern = controls.start;
    btnNichtSichern = controls.cancel;
    Label1->setWordWrap(true);
    Label2->setWordWrap(true);

    connect(btnSichern, &QPushButton::clicked, this, Handler(this, &frmCompressRepair::btnSichern_Click));
    connect(btnNichtSichern, &QPushButton::clicked, this, Handler(this, &frmCompressRepair::btnNichtSichern_Click));
    AttachHelp(this);

    Form_Load();
}

void frmCompressRepair::Form_Load()
{
    Maintenance::LoadBackupPathDialog(this, txtBackupPath,
                                      [] { return Settings().CompressRepairPath(); });
    try {
        chkDropQueryDefs->setChecked(Settings().DropQueryDefs());
    } catch (...) {
    }
    btnSichern->setFocus();
}

void frmCompressRepair::btnSichern_Click()
{
    clsCompressRepair work;
    work.Start(chkDropQueryDefs->isChecked(), txtBackupPath->text());
    Ending();
}

void frmCompressRepair::btnNichtSichern_Click() { Ending(); }

void frmCompressRepair::keyPressEvent(QKeyEvent *event)
{
    // Escape is the cancel button; the window's close box only closes the dialog.
    if (!Maintenance::EscapeClicks(event, btnNichtSichern))
        QDialog::keyPressEvent(event);
}

void frmCompressRepair::Ending()
{
    Maintenance::EndOfMaintenance();
    QDialog::done(QDialog::Rejected);
}
