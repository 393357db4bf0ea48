#include "startup/modMain.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Murvex");
    QApplication::setOrganizationName("Murvex");
    // The windows are laid out in twips for this font.
    QApplication::setFont(QFont("Liberation Sans", 8));
    return Main(app);
}
