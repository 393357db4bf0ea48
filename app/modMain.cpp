#include "app/modMain.h"

#include "logbook/clsVorgaben.h"
#include "platform/ModalWindow.h"
#include "platform/EndProgram.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/InstanceLock.h"
#include "platform/MsgBox.h"
#include "platform/WindowFactory.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Workgroup.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modFiles.h"
#include "startup/modGlobals.h"
#include "startup/modScramble.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>

namespace {

std::optional<QString> g_argumentText;

const QString kTitle = QStringLiteral("modMain - Main");

// A window that a later version brings: the run cannot go on without it.
[[noreturn]] void MissingWindow(const QString &name, const QString &what)
{
    MsgBox(QStringLiteral("%1 (%2) gibt es in dieser Fassung von Murvex noch nicht.\r\n\r\n"
                          "Murvex wird beendet.")
               .arg(what, name),
           Vb::Critical, Settings().AppName());
    EndProgramNow(1);
}

// Shows the window registered under `name` modally and returns when it has closed.
void ShowModal(const QString &name, const QString &what)
{
    if (!ShowModalWindow(name, nullptr))
        MissingWindow(name, what);
}

// The splash window shows itself when it is loaded and closes itself after a few seconds.
// While it is not part of this version, start-up goes on without it.
void ShowSplashWindow()
{
    const QString name = QStringLiteral("frmCopyright");
    if (!WindowFactory::Has(name))
        return;
    if (QWidget *splash = WindowFactory::Create(name); splash && !splash->isVisible())
        splash->show();
}

// The engine-wide sign-on of the secured set-up, checked once before the main window loads.
// Where no password could be read (no credential store on this desktop, or none stored),
// the sign-on data is asked for first. A refused sign-on is told once and the sign-on
// dialog offered again with the account filled in, up to three tries; after the last try
// or a cancel the program goes on and every open of the secured logbook fails, without a
// box of its own. A missing or unreadable workgroup file is told with its own error.
void SignOnToEngine()
{
    constexpr int kTries = 3;
    const QString accountDialog = QStringLiteral("Den Dialog \"Anmelde-Daten\"");
    bool cancelled = false;
    if (UnscrambleText(Settings().Password()).isEmpty()) {
        int answer = QDialog::Rejected;
        if (!ShowModalWindow(QStringLiteral("frmAccount"), nullptr, &answer))
            MissingWindow(QStringLiteral("frmAccount"), accountDialog);
        cancelled = answer != QDialog::Accepted;
    }
    for (int attempt = 1;; ++attempt) {
        const QString systemDb = Settings().SystemDB();
        const QString account = UnscrambleText(Settings().Account());
        const QString password = UnscrambleText(Settings().Password());
        Workgroup::SignOn(systemDb, account, password);
        bool accepted = false;
        try {
            accepted = Workgroup::CheckAccount(systemDb, account, password);
        } catch (const MurvexError &error) {
            // Another account or password cannot help here.
            ShowErrorBox(error, Settings().AppName());
            TellErrorOnlyOnce(error.number());
            return;
        }
        if (accepted)
            return;
        ShowErrorBox(DbError::InvalidAccount, DbError::Description(DbError::InvalidAccount),
                     Settings().AppName());
        int answer = QDialog::Rejected;
        if (cancelled || attempt == kTries
            || !ShowModalWindow(QStringLiteral("frmAccount"), nullptr, &answer)
            || answer != QDialog::Accepted) {
            TellErrorOnlyOnce(DbError::InvalidAccount);
            return;
        }
    }
}

void RunStartUp()
{
    // The settings.
    Settings().LoadOptionen();
    Settings().LoadBackup();

    // A template that is not to be kept is cleared, also in the store.
    if (!Settings().SaveVorlage()) {
        Settings().setVorlage(QString());
        Settings().SaveOptionen();
    }

    CurrentVorlage = Settings().Vorlage();

    // A database path that names no file falls back to the program folder.
    if (!FileExists(Settings().PathDB())) {
        MsgBox(QStringLiteral("Der Pfad zur Murvex-Datenbank stimmt nicht mehr !!!\r\n\r\n"
                              "Es wird der Standard-Pfad (Programmverzeichnis + Murvex.mdb) "
                              "eingestellt !!!"),
               Vb::Critical | Vb::OKOnly, QString::fromUtf8("Murvex - Parameterprüfung"));
        Settings().setPathDB(Settings().AppPath() + QStringLiteral("Murvex.mdb"));
        Settings().SaveOptionen();
    }
    // The database of this run; a file picked later in the options dialog is the next one.
    Settings().setRunPathDB(Settings().PathDB());

    // The other program-wide objects.
    WindowPositions().setAppName(Settings().AppName());
    NewQsoDefaults().setAppName(Settings().AppName());
    LookupLists().setPathDB(Settings().RunPathDB());
    NewQsoDefaults().LoadVorgaben();

    DialogMode = QStringLiteral("Backup");

    // Only one running instance.
    if (AnotherInstanceRunning()) {
        MsgBox(QStringLiteral("Murvex kann nicht mehrfach ausgeführt werden !!!"),
               Vb::Critical | Vb::OKOnly, Settings().AppName());
        EndProgramNow();
    }

    if (Settings().StartCopyright())
        ShowSplashWindow();

    // The maintenance switches: only their dialog runs, then the program ends.
    const QString arguments = ArgumentText();
    if (arguments == QLatin1String("-r") || arguments == QLatin1String("-R")) {
        EndAfterMaintenance = true;
        ShowModal(QStringLiteral("frmCompressRepair"),
                  QStringLiteral("Den Dialog \"Datenbank komprimieren\""));
        EndProgramNow();
    }
    if (arguments == QLatin1String("-o") || arguments == QLatin1String("-O")) {
        ShowModal(QStringLiteral("frmOption"),
                  QStringLiteral("Den Dialog \"Vorgaben / Optionen\""));
        EndProgramNow();
    }
    if (arguments == QLatin1String("-u") || arguments == QLatin1String("-U")) {
        ShowModal(QStringLiteral("frmDbUpdate"),
                  QStringLiteral("Den Dialog \"Murvex-Datenbank-Update\""));
        EndProgramNow();
    }

    // The secured set-up.
    if (Settings().MultiUser() == QLatin1String("Yes"))
        SignOnToEngine();

    // A database of another program version is brought up to date first.
    if (Settings().LastVersion() != Settings().AppVersionNummer()) {
        ShowModal(QStringLiteral("frmDbUpdate"),
                  QStringLiteral("Den Dialog \"Murvex-Datenbank-Update\""));
        if (!DialogResult)
            EndProgramNow();
    }

    // The main window, without waiting.
    QWidget *mainWindow = WindowFactory::Create(QStringLiteral("frmMain"));
    if (!mainWindow)
        MissingWindow(QStringLiteral("frmMain"), QStringLiteral("Das Hauptfenster"));
    mainWindow->show();
}

} // namespace

void Main()
{
    try {
        RunStartUp();
    } catch (const std::exception &error) {
        ShowErrorBox(error, kTitle);
    }
}

QString ArgumentText()
{
    if (g_argumentText)
        return *g_argumentText;
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void SetArgumentTextOverride(std::optional<QString> text) { g_argumentText = std::move(text); }
