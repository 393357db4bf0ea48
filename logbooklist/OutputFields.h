#pragma once
#include <QString>
#include <array>

// The 19 output fields of the logbook list, at their fixed positions 0 to 18 in the list
// "Liste und Reihenfolge der Ausgabefelder :". The result list, the report and the selection
// profiles all name a field by its position.
enum OutputField : int {
    ofRufzeichen, ofQslVia, ofDatum, ofZeit, ofFrequenz, ofBetriebsart, ofRst, ofInQsoMit,
    ofQslStatus, ofOpName, ofQth, ofOpNameQth, ofBemerkung1, ofBemerkung2, ofBemerkung12,
    ofDok, ofLocator, ofCqZone, ofItuZone,
};
constexpr int OutputFieldCount = 19;

// One flag per output field, in the order of the positions.
using OutputFieldFlags = std::array<bool, OutputFieldCount>;

struct OutputFieldInfo {
    const char *listText;     // the entry of the field list (also the profile key's name)
    const char *heading;      // heading of the result list's column
    int widthTwips;           // width of that column
    const char *reportHeader; // heading of the report's column
    int reportWidth;          // characters of the report's column
    int reportAlignment;      // AlignLeft or AlignRight
};

const OutputFieldInfo &OutputFieldAt(int position);

// Ticked when the list is reset: "Rufzeichen" to "In Qso mit".
constexpr int DefaultOutputFieldCount = 8;

// The column of the result list that holds the QSO number, before all chosen columns, and
// the hidden column that sorts the dates, just before "Datum".
inline constexpr const char *kIndexHeading = "Index";
inline constexpr const char *kDateSortHeading = "DatumSort";
