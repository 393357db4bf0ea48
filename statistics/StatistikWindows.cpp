#include "statistics/StatistikWindows.h"

#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/WindowFactory.h"
#include "statistics/frmStatistikQso.h"
#include "statistics/frmStatistikQsoAllgemein.h"
#include "statistics/frmStatistikZeiten.h"

#include <QDialog>

namespace Statistik {

void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(Twips(widthTwips), Twips(heightTwips));
    dialog->setProperty("BorderStyle", 3);
}

void RegisterWindows()
{
    WindowFactory::Register(QStringLiteral("frmStatistikQso"),
                            [](QWidget *parent) { return new frmStatistikQso(parent); });
    WindowFactory::Register(QStringLiteral("frmStatistikQsoAllgemein"),
                            [](QWidget *parent) { return new frmStatistikQsoAllgemein(parent); });
    WindowFactory::Register(QStringLiteral("frmStatistikZeiten"),
                            [](QWidget *parent) { return new frmStatistikZeiten(parent); });
}

}
