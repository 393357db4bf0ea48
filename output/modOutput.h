#pragma once
#include <QString>

// The export hand-over between a report window and the export dialog frmOutput. The caller sets
// the title, the three check-box captions (empty hides a box) and an empty file name, shows the
// dialog modally and, when DialogResult is True, reads the format, the file and the options.
extern QString OutputTitle;
extern QString OutputOption1Text;
extern QString OutputOption2Text;
extern QString OutputOption3Text;
extern bool OutputOption1;
extern bool OutputOption2;
extern bool OutputOption3;
// "Text", "Text/CSV", "Html", or empty when no format was chosen.
extern QString OutputFormat;
extern QString OutputFileName;
