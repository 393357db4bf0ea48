#include "mainwindow/frmEarthTime.h"

#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/WorldTimeMap.h"
#include "startup/clsFensterposition.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

frmEarthTime::frmEarthTime(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmEarthTime");
    setWindowTitle("Weltzeit-Zonen");
    MakeFixedDialog(this, 7665, 5175);
    FormBuilder form(this);
    EarthTime = form.add<WorldTimeMap>("EarthTime", 0, 0, 7695, 5175);
    AttachHelp(this);
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
}
