#include "logbook/frmDbUpdate.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/modMaintenance.h"
#include "platform/desktop/Shell.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/Hourglass.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {
constexpr int kHelpTopic = 180;
}

frmDbUpdate::frmDbUpdate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDbUpdate"));
    setWindowTitle(QStringLiteral("Murvex-Datenbank-Update"));
    Maintenance::MakeFixedDialog(this, 6975, 3735);

    FormBuilder f(this);
    Label1 = f.add<QLabel>("Label1", 120, 120, 6735, 495,
                           "Diese Version von Murvex erfordert ein Datenbank-Update. Wenn Sie dieses "
                           "Update nicht durchführen kann Murvex nicht gestartet werden.");
    Label2 = f.add<QLabel>("Label2", 120, 720, 2535, 255, "Letzte festgestellte Version :");
    lblLetzteVersion = f.add<QLabel>("lblLetzteVersion", 2760, 720, 1215, 255);
    Label3 = f.add<QLabel>("Label3", 120, 1020, 2535, 255, "Aktuelle Version :");
    lblAktuelleVersion = f.add<QLabel>("lblAktuelleVersion", 2760, 1020, 1215, 255);
    chkBackup = f.add<QCheckBox>("chkBackup", 120, 1380, 5055, 255,
                                 "Vor dem Update die Murvex-Datenbank sichern");
    lblBackup = f.add<QLabel>("lblBackup", 120, 1740, 6735, 255,
                              "Name und Pfad der Sicherungsdatei (z.Bsp. A:\\Murvex.mdb) :");
    txtBackupPath = f.add<QLineEdit>("txtBackupPath", 120, 1980, 6735, 285);
    btnUpdate = f.add<QPushButton>("btnUpdate", 120, 2460, 2175, 375, "Datenbank-&Update starten");
    btnReadme = f.add<QPushButton>("btnReadme", 2400, 2460, 1095, 375, "&Read Me",
                                   "Aktuelle Readme-Datei anzeigen mit Hinweisen zu den Änderungen.");
    btnLogfile = f.add<QPushButton>("btnLogfile", 3555, 2460, 1095, 375, "&Protokoll",
                                    "Protokoll der Modifikationen anzeigen.");
    btnHelp = f.add<QPushButton>("btnHelp", 4710, 2460, 1035, 375, "&Hilfe");
    btnSchliessen = f.add<QPushButton>(QString::fromUtf8("btnSchließen"), 5805, 2460, 1050, 375,
                                       "&Abbrechen");
    SB = new QStatusBar(this);
    FormBuilder::place(SB, "SB", 0, 3015, 6975, 315);
    SB->setSizeGripEnabled(false);

    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 0xFF));
    Label1->setPalette(blue);
    for (QPushButton *button : {btnUpdate, btnReadme, btnLogfile, btnHelp, btnSchliessen})
        button->setAutoDefault(false);

    connect(chkBackup, &QCheckBox::clicked, this, Handler(this, &frmDbUpdate::chkBackup_Click));
    connect(btnUpdate, &QPushButton::clicked, this, Handler(this, &frmDbUpdate::btnUpdate_Click));
    connect(btnLogfile, &QPushButton::clicked, this, Handler(this, &frmDbUpdate::btnLogfile_Click));
    connect(btnReadme, &QPushButton::clicked, this, Handler(this, &frmDbUpdate::btnReadme_Click));
    connect(btnHelp, &QPushButton::clicked, this, Handler(this, &frmDbUpdate::btnHelp_Click));
    connect(btnSchliessen, &QPushButton::clicked, this, Handler(this, &frmDbUpdate::btnSchliessen_Click));
    InstallSelData(txtBackupPath);
    m_update.setStatusHandler([this](const QString &text) {
        SB->showMessage(text);
        SB->repaint();
    });
    AttachHelp(this);

    Form_Load();
}

void frmDbUpdate::Form_Load()
{
    InitHelp(this);
    DialogResult = false;
    const QString lastVersion = Settings().LastVersion();
    lblLetzteVersion->setText(lastVersion);
    lblAktuelleVersion->setText(Settings().AppVersionNummer());
    if (lastVersion == Settings().AppVersionNummer())
        SetCurrent();
    txtBackupPath->setText(Settings().BackupPath());
    lblBackup->setEnabled(false);
    txtBackupPath->setEnabled(false);
    btnLogfile->setEnabled(false);
}

void frmDbUpdate::SetCurrent()
{
    btnSchliessen->setText(QString::fromUtf8("&Schließen"));
    DialogResult = true;
    btnSchliessen->setFocus();
    btnUpdate->setEnabled(false);
}

void frmDbUpdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    if (DialogResult)
        btnSchliessen->setFocus();
}

void frmDbUpdate::keyPressEvent(QKeyEvent *event)
{
    if (!Maintenance::EscapeClicks(event, btnSchliessen))
        QDialog::keyPressEvent(event);
}

void frmDbUpdate::chkBackup_Click()
{
    const bool on = chkBackup->isChecked();
    lblBackup->setEnabled(on);
    txtBackupPath->setEnabled(on);
}

void frmDbUpdate::btnUpdate_Click()
{
    try {
        if (chkBackup->isChecked())
            BackupDatabase();
        if (DbUpdate()) {
            Settings().setLastVersion(Settings().AppVersionNummer());
            SetCurrent();
        }
    } catch (...) {
    }
    btnLogfile->setEnabled(true);
}

void frmDbUpdate::BackupDatabase()
{
    Settings().setBackupPath(txtBackupPath->text());
    Hourglass hourglass;
    clsBackupCopy::CopyWithRetry(Settings().RunPathDB(), txtBackupPath->text(), hourglass);
}

bool frmDbUpdate::DbUpdate() { return m_update.DbUpdate(); }

void frmDbUpdate::btnLogfile_Click()
{
    try {
        OpenWithAssociatedProgram(UpdateLogFileName());
    } catch (...) {
    }
}

void frmDbUpdate::btnReadme_Click()
{
    try {
        OpenWithAssociatedProgram(Settings().AppPath() + QStringLiteral("Readme.txt"));
    } catch (...) {
    }
}

void frmDbUpdate::btnHelp_Click()
{
    try {
        ShowHelpContext(kHelpTopic);
    } catch (...) {
    }
}

void frmDbUpdate::btnSchliessen_Click()
{
    // Without a successful run the program is about to end.
    if (!DialogResult)
        QuitHelp();
    QDialog::done(DialogResult ? QDialog::Accepted : QDialog::Rejected);
}
