#pragma once
#include <QString>
#include <QtGlobal>

// Program-wide shared variables. Windows hand each other modes, results and picked rows
// through these instead of through calls; none of them is saved.

// True when the modal dialog that has just closed was confirmed.
extern bool DialogResult;
// Keyword telling the next modal dialog what to do ("NewCall", "Vorlage", "Backup", ...).
extern QString DialogMode;
// The remark template of this run, copied into the first remark of every new QSO.
extern QString CurrentVorlage;
// Current UTC date "dd.mm.yyyy" and time "hh:nn:ss", refreshed by the main window's clock;
// empty until the clock has run once.
extern QString UtcDate;
extern QString UtcTime;
// True: the backup and repair dialogs end the program when they close.
extern bool EndAfterMaintenance;
// QSO number (IndexLogbuch) last picked in a list.
extern qint32 SelectedQsoNr;
// Id of the master-data row to edit, or of the row just added.
extern qint32 SelectedId;
// Id (InfoId) of a note.
extern qint32 SelectedInfoId;
// A DOK code, or empty.
extern QString SelectedDok;
// Id of a DOK district.
extern qint32 SelectedDistriktId;
// Position chosen in the main window's sent-QSL box when it got the focus (-1: none yet).
extern int PreviousQslAbIndex;

// The five program-wide objects. Each is created the first time it is used and lives to the
// end of the run.
class clsOptionen;
class clsFensterposition;
class clsVorgaben;
class clsDaten;
class clsQslAbAn;

clsOptionen &Settings();
clsFensterposition &WindowPositions();
clsVorgaben &NewQsoDefaults(); // defined with clsVorgaben
clsDaten &LookupLists();       // defined with clsDaten
clsQslAbAn &QslCodes();        // defined with clsQslAbAn
