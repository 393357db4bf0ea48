#include "logbook/modMaintenance.h"

#include "logbook/frmBackup.h"
#include "logbook/frmCompressRepair.h"
#include "logbook/frmDbUpdate.h"

#include "platform/desktop/EndProgram.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/VbColor.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Maintenance {

void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips)
{
    ::MakeFixedDialog(dialog, widthTwips, heightTwips);
}

BackupPathControls AddBackupPathControls(FormBuilder &form, const char *startCaption,
                                         const char *cancelCaption)
{
    BackupPathControls controls{};
    controls.label = form.add<QLabel>("Label3", 120, 1680, 6135, 255,
                                      "Name und Pfad der Sicherungsdatei (z.Bsp. A:\\Murvex.mdb) :");
    controls.path = form.add<QLineEdit>("txtBackupPath", 120, 1920, 6135, 285);
    controls.start = form.add<QPushButton>("btnSichern", 4800, 120, 1455, 375, startCaption);
    controls.cancel = form.add<QPushButton>("btnNichtSichern", 4800, 600, 1455, 375, cancelCaption);
    controls.start->setDefault(true);
    controls.start->setAutoDefault(true);
    InstallSelData(controls.path);
    return controls;
}

void LoadBackupPathDialog(QDialog *dialog, QLineEdit *pathField,
                          const std::function<QString()> &path)
{
    try {
        WindowPositions().CenterForm(dialog);
    } catch (...) {
    }
    try {
        SetFieldColour(pathField, Settings().Feldfarbe());
    } catch (...) {
    }
    try {
        pathField->setText(path());
    } catch (...) {
    }
}

bool EscapeClicks(QKeyEvent *event, QPushButton *cancel)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    cancel->click();
    return true;
}

namespace {
template <typename Window>
void RegisterWindow(const QString &name)
{
    WindowFactory::Register(name, [](QWidget *parent) {
        auto *window = new Window(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
}
}

void RegisterWindows()
{
    RegisterWindow<frmDbUpdate>(QStringLiteral("frmDbUpdate"));
    RegisterWindow<frmBackup>(QStringLiteral("frmBackup"));
    RegisterWindow<frmCompressRepair>(QStringLiteral("frmCompressRepair"));
}

void EndOfMaintenance()
{
    if (EndAfterMaintenance)
        EndProgramNow();
    EndAfterMaintenance = true;
    // The main window was closed before the dialog; a failure to bring it back is ignored.
    try {
        if (QWidget *main = WindowFactory::Create(QStringLiteral("frmMain")))
            main->show();
    } catch (...) {
    }
}
}
