// The two lists of the main window: the earlier QSOs with the calling station, from which a
// double click opens a QSO, and the organisation points of the QSO shown.
#include "mainwindow/frmMain.h"

#include "logbook/clsQsoListen.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/ListView.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QLineEdit>

void frmMain::connectLists()
{
    connect(lvwQso, &ListView::itemClick, this, Handler(this, &frmMain::lvwQso_ItemClick));
    connect(lvwQso, &ListView::dblClick, this, Handler(this, &frmMain::lvwQso_DblClick));
}

void frmMain::lvwQso_ItemClick(int row)
{
    if (row < 0 || row >= lvwQso->rowCount())
        return;
    if (lvwQso->cell(row, 0) == QLatin1String(clsQsoListen::kNothingFound)) {
        PickedQsoNr = 0;
        return;
    }
    PickedQsoNr = lvwQso->rowKey(row).mid(2).toInt();
}

void frmMain::lvwQso_DblClick()
{
    // Acts on the row clicked last, wherever the double click landed.
    if (PickedQsoNr == 0)
        return;
    if (!SaveChangesIfAny(true))
        return;
    SelectedQsoNr = PickedQsoNr;
    OpenSelectedQso();
}

void frmMain::LoadCallQsoList()
{
    CallQsoList->setSearchCall(txtCallRuft->text());
    CallQsoList->LoadListView(lvwQso);
}
