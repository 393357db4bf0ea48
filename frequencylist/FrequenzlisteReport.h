#pragma once
#include <QString>

// The frequency-list report: all stations of tblFrequenzliste grouped by radio service, each
// with its frequency, mode, operating mode and receiver channel, to the output type given by
// its code ("1" text file, "2" HTML file, "3" printer, "4" page preview, "5" semicolon-separated
// file) and, for files, into `file`. True when the report was written to its end.
bool OutputFrequenzliste(const QString &outputType, const QString &file = QString());
