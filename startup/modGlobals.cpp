#include "startup/modGlobals.h"

#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"

bool DialogResult = false;
QString DialogMode;
QString CurrentVorlage;
QString UtcDate;
QString UtcTime;
bool EndAfterMaintenance = false;
qint32 SelectedQsoNr = 0;
qint32 SelectedId = 0;
qint32 SelectedInfoId = 0;
QString SelectedDok;
qint32 SelectedDistriktId = 0;
int PreviousQslAbIndex = -1;

clsOptionen &Settings()
{
    static clsOptionen instance;
    return instance;
}

clsFensterposition &WindowPositions()
{
    static clsFensterposition instance;
    return instance;
}
