#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// The report of the QSOs per weekday and hour: the title, the three filter lines and the grid's
// texts as one table (cells of 9 characters, the first column left-aligned, the others
// right-aligned), without page breaks, to the output type given by its code ("1" text file,
// "2" HTML file, "3" printer, "4" page preview, "5" semicolon-separated file) and, for files,
// into `file`. True when the report was written to its end.
struct StundenStatistikFilter {
    QString zeitraum;
    QString frequenz;
    QString betriebsart;
};
bool OutputHourStatistics(const QString &outputType, const QString &file,
                          const std::vector<QStringList> &grid,
                          const StundenStatistikFilter &filter);
