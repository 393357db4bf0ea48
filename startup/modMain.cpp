#include "startup/modMain.h"

#include "platform/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>

int Main(QApplication &)
{
    Settings().LoadOptionen();
    Settings().LoadBackup();
    if (!Settings().SaveVorlage()) {
        Settings().setVorlage(QString());
        Settings().SaveOptionen();
    }
    CurrentVorlage = Settings().Vorlage();

    MsgBox(QStringLiteral("Die Einstellungen sind geladen, aber das Hauptfenster von Murvex "
                          "gibt es noch nicht.\r\n\r\nDas Programm wird deshalb beendet."),
           Vb::Information, Settings().AppName());
    return 0;
}
