#pragma once
#include <QDate>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

// The logbook and QSL statistics: fifteen counters over all QSOs by their QSL status letters,
// their pictures (count, share of all QSOs, share of the card group) and the statistics text.
namespace LogbuchStatistik {

// The figure rows, top to bottom.
enum Row {
    QsoGesamt, QslOffen, QslSpaeter, QslKeine,
    QslOut, QslOutBuero, QslOutDirekt,
    QslIn, QslInBuero, QslInDirekt,
    QslReturn, QslNotInLog, QslPirat, QslSilentKey, QslCallUnbekannt,
    RowCount
};

struct Counts {
    std::array<qint64, RowCount> n{};
    // Counts one QSO by its sent and received status. The letters are compared exactly
    // (upper case); an empty, missing or other letter counts only in the total.
    void add(QStringView qslAb, QStringView qslAn);
};

// One walk over every QSO of the logbook file, reading only the two status letters. Throws
// the engine's error when the file or table cannot be read.
Counts Count(const QString &pathDB);

// Whether a row has a share field (the card groups and their parts).
bool HasShare(Row row);
// "#,###,##0": the count with group separators.
QString CountText(const Counts &counts, Row row);
// "##0.00%": the row's share of all QSOs (row 1 always 100 %).
QString PercentText(const Counts &counts, Row row);
// "##0.00%": the row's share of its card group (the group rows themselves 100 %); empty for
// rows without a share field.
QString ShareText(const Counts &counts, Row row);

// The statistics text: one line per row in fixed columns, CR LF line ends, an empty line
// after rows 1, 4, 7 and 10 (19 lines).
QString StatistikText(const Counts &counts);

// The text the copy button puts on the clipboard: the statistics text, headed with the date
// when `timestamp`, and between "<PRE>" and "</PRE>" when `htmlTag`.
QString ClipboardText(const QString &statistikText, bool timestamp, bool htmlTag,
                      const QDate &today);

}
