#pragma once
#include "DokStandKit.h"

#include "platform/core/Clock.h"
#include "platform/widgets/FlexGrid.h"

// District B holds B-01, B-02 and B-03 (no name); A-01 and the special Z-01 lie outside.
// Frequencies in sort order "3,5 MHz", "7 MHz", "14 MHz", "10m"; modes CW, FM, SSB.
struct GridWorld : DokWorld {
    GridWorld()
    {
        db.exec("DELETE FROM tblDoks;");
        dok("B-01", "Nürnberg", 2);
        dok("B-02", "Würzburg", 2);
        dok("B-03", DbValue::Null(), 2);
        dok("A-01", "Karlsruhe", 1);
        dok("Z-01", "Sonder", 22);
        db.exec("INSERT INTO tblFrequenzen (Frequenz, Sortiertfolge) VALUES "
                "('14 MHz', 5), ('7 MHz', 3), ('10m', 9), ('3,5 MHz', 2);"
                "INSERT INTO tblBetriebsarten (Betriebsart) VALUES ('SSB'), ('CW'), ('FM');");
        qso("B-01", "7 MHz", "SSB", "01.02.2024");
        qso("B-01", "7 MHz", "SSB", "01.03.2024");
        qso("B-01", "7 mhz", "SSB", "01.04.2024");
        qso("B-01", "14 MHz", "CW", "01.05.2023", "OH1X", "N");
        qso("B-01", "2 m", "SSB", "01.06.2024");
        qso("B-02", "10m", "FM", "01.07.2023");
        qso("b-02", "7 MHz", "SSB", "01.08.2024");
        qso("B-2", "7 MHz", "SSB", "01.09.2024");
        qso("A-01", "7 MHz", "SSB", "01.10.2024");
        // The year box offers 2022 to 2024.
        SetClockOverride(QDateTime(QDate(2024, 12, 1), QTime(12, 0), Qt::UTC));
        Settings().setAnzahlJahre(3);
    }
    void qso(const char *dok, const char *frequenz, const char *mode, const char *datum,
             const char *call = "DL1A", const char *qslAn = "B") const
    {
        db.insertQso({{"CallRuft", call}, {"Dok", dok}, {"Frequenz", frequenz},
                      {"Betriebsart", mode}, {"Datum", datum}, {"QslAn", qslAn}});
    }
};

// The grid as text: one line per row, cells "text" or "text{colour}" joined by "|".
inline QStringList GridCells(const FlexGrid &grid)
{
    QStringList lines;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c) {
            QString cell = grid.TextMatrix(r, c);
            if (const auto back = grid.CellBackColor(r, c)) {
                if (*back == 65280)
                    cell += "{g}";
                else if (*back == 255)
                    cell += "{r}";
                else if (*back == Settings().Feldfarbe())
                    cell += "{f}";
                else
                    cell += "{?}";
            }
            cells << cell;
        }
        lines << cells.join('|');
    }
    return lines;
}
