#pragma once
#include <QHash>
#include <QString>

// The declared text sizes of the logbook table `tblLogbuch`, by field name (lower case):
// the engine refuses a longer value with error 3163 when a QSO is saved, so the entry fields
// bound to these fields take no more characters than that. Fields without a declared size
// are not listed (they take whatever the user's data holds). Empty when the logbook cannot
// be read.
QHash<QString, int> LogbookTextSizes(const QString &pathDB);
