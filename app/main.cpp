#include "startup/modMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Murvex");
    QApplication::setOrganizationName("Murvex");
    return Main(app);
}
