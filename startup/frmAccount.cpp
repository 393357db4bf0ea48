#include "startup/frmAccount.h"

#include "platform/db/Workgroup.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"
#include "startup/modScramble.h"
#include "startup/modSelData.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Runs one step of a handler; a step that fails is skipped and the next one runs.
template <typename F>
void Step(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}
}

frmAccount::frmAccount(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAccount"));
    setWindowTitle(QStringLiteral("Anmelde-Daten"));
    // A fixed dialog frame without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips(4335), Twips(1665));

    FormBuilder f(this);
    Label1 = f.add<QLabel>("Label1", 120, 180, 1815, 255, "Access-Benutzer-Konto");
    lblAccount = f.add<QLineEdit>("lblAccount", 2040, 120, 2175, 315);
    Label2 = f.add<QLabel>("Label2", 120, 600, 1815, 255, "Passwort");
    lblPasswort = f.add<QLineEdit>("lblPasswort", 2040, 540, 2175, 315);
    SF_OK = f.add<QPushButton>("SF_OK", 1200, 1080, 1455, 375, "&Ok");
    SF_Abbrechen = f.add<QPushButton>("SF_Abbrechen", 2760, 1080, 1455, 375, "&Abbrechen");

    // Every character of the password shows as "*".
    lblPasswort->setEchoMode(QLineEdit::Password);
    // The workgroup tool refuses longer passwords: one limit for both.
    lblPasswort->setMaxLength(Workgroup::kMaxPasswordLength);
    lblPasswort->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    SF_OK->setDefault(true);

    connect(SF_OK, &QPushButton::clicked, this, Handler(this, &frmAccount::SF_OK_Click));
    // Escape reaches reject(), the same as this button.
    connect(SF_Abbrechen, &QPushButton::clicked, this, Handler(this, &frmAccount::SF_Abbrechen_Click));
    InstallSelData(lblAccount);
    InstallSelData(lblPasswort);
    AttachHelp(this);

    Form_Load();
}

void frmAccount::Form_Load()
{
    Step([&] { lblAccount->setText(UnscrambleText(Settings().Account())); });
    Step([&] { lblPasswort->setText(UnscrambleText(Settings().Password())); });
    Step([&] { WindowPositions().CenterForm(this); });
    Step([&] { SetFieldColour(lblAccount, Settings().Feldfarbe()); });
    Step([&] { SetFieldColour(lblPasswort, Settings().Feldfarbe()); });
}

void frmAccount::Form_Activate()
{
    Step([&] {
        if (Settings().Account().isEmpty())
            lblAccount->setFocus();
        else
            lblPasswort->setFocus();
    });
}

bool frmAccount::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmAccount::SF_OK_Click()
{
    Step([&] { Settings().setAccount(ScrambleText(lblAccount->text())); });
    Step([&] { Settings().setPassword(ScrambleText(lblPasswort->text())); });
    accept();
}

void frmAccount::SF_Abbrechen_Click() { reject(); }
