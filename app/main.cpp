#include "app/modMain.h"
#include "app/RegisterWindows.h"
#include "platform/core/LargePages.h"
#include "platform/desktop/ProgramLocale.h"
#include "platform/desktop/QtTranslations.h"
#include "platform/files/FileOps.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

int main(int argc, char *argv[])
{
    LargePages::KeepFreedHeap();
    // A file-size limit makes a write fail with a message, not end the program.
    FileOps::FailWritesPastSizeLimit();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Murvex");
    QApplication::setOrganizationName("Murvex");
    // The windows are laid out in twips for this font.
    QApplication::setFont(QFont("Liberation Sans", 8));
    // Dates, names, numbers and percentages in German whatever the system locale, and Qt's
    // standard dialogs speak German too.
    UseProgramLocale();
    LoadQtTranslations();
    RegisterProgramWindows();
    Main();
    // From here on the program lives in its windows and ends when the last one closes. When
    // start-up stopped without leaving a window open, the run is over.
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return app.exec();
    return 0;
}
