#include "app/modMain.h"

#include "logbook/clsVorgaben.h"
#include "mainwindow/frmMain.h"
#include "platform/core/Errors.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Workgroup.h"
#include "platform/desktop/EndProgram.h"
#include "platform/files/HoldWait.h"
#include "platform/files/InstanceLock.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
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

// Where the secured logbook cannot be opened, the main window would show an apparently
// empty logbook: the run ends instead, after one message that says why and how to get in.
const char *const kHowToGetIn =
    "Das Logbuch wurde nicht geöffnet. Starten Sie Murvex erneut, um sich anzumelden, oder "
    "ändern Sie Arbeitsgruppen-Datei und Konto mit \"murvex -o\" (Vorgaben / Optionen, "
    "Angaben zur Mehrbenutzer-Umgebung).\r\n\r\nMurvex wird beendet.";

// The last refusal of the sign-on, or "&Abbrechen" in the sign-on dialog.
[[noreturn]] void EndAfterRefusedSignOn(bool cancelled)
{
    MsgBox((cancelled ? QStringLiteral("Die Anmeldung wurde abgebrochen.")
                      : QStringLiteral("Die Anmeldung wurde abgelehnt: ")
                            + DbError::Description(DbError::InvalidAccount))
               + QStringLiteral("\r\n\r\n") + QString::fromUtf8(kHowToGetIn),
           Vb::Critical | Vb::OKOnly, Settings().AppName());
    EndProgramNow();
}

// A workgroup file that is missing, unreadable or none: no account or password can help.
[[noreturn]] void EndWithoutWorkgroup(const MurvexError &error)
{
    ShowErrorBox(error.number(),
                 error.description() + QStringLiteral("\r\n\r\n") + QString::fromUtf8(kHowToGetIn),
                 Settings().AppName());
    EndProgramNow();
}

// The sign-on dialog "Anmelde-Daten"; true when it was left with "&Ok".
bool AskForSignOnData()
{
    int answer = QDialog::Rejected;
    if (!ShowModalWindow(QStringLiteral("frmAccount"), nullptr, &answer))
        MissingWindow(QStringLiteral("frmAccount"), QStringLiteral("Den Dialog \"Anmelde-Daten\""));
    return answer == QDialog::Accepted;
}

// The engine-wide sign-on of the secured set-up, checked once before the main window loads.
// The workgroup file is checked first. Where no password could be read (no credential store
// on this desktop, or none stored), the sign-on data is asked for. A refused sign-on is told
// and the sign-on dialog offered again with the account filled in, up to three tries.
// A sign-on confirmed in the dialog is kept at once. After the last refusal or a cancel the
// run ends, as it does without a usable workgroup file.
void SignOnToEngine()
{
    constexpr int kTries = 3;
    try {
        Workgroup::CheckWorkgroupFile(Settings().SystemDB());
    } catch (const MurvexError &error) {
        EndWithoutWorkgroup(error);
    }
    bool typed = false;
    if (UnscrambleText(Settings().Password()).isEmpty()) {
        if (!AskForSignOnData())
            EndAfterRefusedSignOn(true);
        typed = true;
    }
    for (int attempt = 1;; ++attempt) {
        Workgroup::SignOn(Settings().SystemDB(), UnscrambleText(Settings().Account()),
                          UnscrambleText(Settings().Password()));
        bool accepted = false;
        try {
            accepted = Workgroup::CheckSignOn();
        } catch (const MurvexError &error) {
            EndWithoutWorkgroup(error);
        }
        if (accepted) {
            if (typed)
                Settings().KeepConfirmedSignOn();
            return;
        }
        // The last refusal is told by the closing message alone.
        if (attempt == kTries)
            EndAfterRefusedSignOn(false);
        ShowErrorBox(DbError::InvalidAccount, DbError::Description(DbError::InvalidAccount),
                     Settings().AppName());
        if (!AskForSignOnData())
            EndAfterRefusedSignOn(true);
        typed = true;
    }
}

void RunStartUp()
{
    // Help works from the first window on (the sign-on dialog, the maintenance dialogs and
    // the update dialog come before the main window); the main window takes it over later.
    InitHelp(nullptr);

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
    QString lockProblem;
    try {
        if (AnotherInstanceRunning())
            lockProblem = QStringLiteral("Murvex kann nicht mehrfach ausgeführt werden !!!");
    } catch (const MurvexError &error) {
        lockProblem = error.description();
    }
    if (!lockProblem.isEmpty()) {
        MsgBox(lockProblem, Vb::Critical | Vb::OKOnly, Settings().AppName());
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
    // The desktop activates the window only once the program's event loop runs, after the
    // start; its first activation still belongs to the start, so that a settings file another
    // program holds is waited for and told of once, not again for the day the tip marks.
    if (auto *main = qobject_cast<frmMain *>(mainWindow))
        main->FormActivate();
}

} // namespace

void Main()
{
    // The start runs before the program's event loop, so its boxes run the only loops until
    // then: all it does is one action. A file another program held beyond its wait is waited
    // for and told of once, not again at each later step.
    const HoldWait::OneAction start;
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
