#include "mainwindow/frmSchedule.h"

#include "platform/widgets/FormBuilder.h"
#include "startup/clsFensterposition.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QMouseEvent>
#include <QStatusBar>

frmSchedule::frmSchedule(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmSchedule");
    setWindowTitle("Terminplaner");
    MakeFixedDialog(this, 5565, 4305);
    FormBuilder form(this);
    // Along the bottom edge.
    StatusBar = form.add<QStatusBar>("StatusBar", 0, 4305 - 300, 5565, 300);
    StatusBar->setSizeGripEnabled(false);
    setMouseTracking(true);
    AttachHelp(this);
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
}

void frmSchedule::mouseMoveEvent(QMouseEvent *event)
{
    StatusBar->clearMessage();
    QDialog::mouseMoveEvent(event);
}
