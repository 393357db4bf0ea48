#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The output type code of an export format of the export dialog: "Text" gives "1",
// "Text/CSV" "5", "Html" "2" (exact, letter case included); any other text gives "".
QString OutputTypeOfFormat(const QString &format);

// A report routine as the report buttons call it: the output type code ("1" .. "5") and the
// target file (file types only); True when the report was written to its end.
using ReportRoutine = std::function<bool(const QString &typeCode, const QString &file)>;

// The "&Exportieren" command of every report window: sets the export hand-over (OutputTitle =
// `title`, the check-box captions from `optionTexts`, missing ones empty, OutputFileName
// empty), shows the export dialog frmOutput modally over `window`, and stops when it was
// cancelled or no known format was chosen. Otherwise it runs `report` with the type code and
// OutputFileName, and only when that returned True opens the file with OpenExportFile (which
// does so when the setting OpenAfterExport is on). The report reads the states of the check
// boxes from OutputOption1 .. OutputOption3. Returns the report's result, False when none ran.
//
//   void frmX::btnExport_Click()
//   {
//       RunExportCommand(this, "Frequenzliste", [this](const QString &type, const QString &file) {
//           return OutputFrequenzliste(type, file);
//       });
//   }
bool RunExportCommand(QWidget *window, const QString &title, const ReportRoutine &report,
                      const QStringList &optionTexts = {});
