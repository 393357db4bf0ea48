#include "startup/modMain.h"

#include "platform/MsgBox.h"

#include <QApplication>

int Main(QApplication &)
{
    MsgBox("Murvex kann noch nicht gestartet werden: das Hauptfenster fehlt noch.",
           Vb::Information);
    return 0;
}
