#include "logbook/modMaintenance.h"

#include "logbook/frmBackup.h"
#include "logbook/frmCompressRepair.h"
#include "logbook/frmDbUpdate.h"

#include "platform/EndProgram.h"
#include "platform/FormBuilder.h"
#include "platform/VbColor.h"
#include "platform/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDialog>
#include <QLineEdit>
#include <QPalette>

namespace Maintenance {

void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(Twips(widthTwips), Twips(heightTwips));
    dialog->setProperty("BorderStyle", 3);
}

void SetFieldColors(QLineEdit *field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, VbColorToQColor(Settings().Feldfarbe(), palette));
    field->setPalette(palette);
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
