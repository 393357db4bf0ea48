#include "platform/desktop/ProgramLocale.h"

#include <QLocale>

void UseProgramLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}
