#include "statistics/LogbuchStatistik.h"

#include "platform/db/Db.h"
#include "statistics/StatistikFormat.h"

namespace LogbuchStatistik {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The captions of the statistics text, each 33 characters (row 3 says "erstellen" here,
// "bearbeiten" on screen).
const char *const kTextCaptions[RowCount] = {
    "Anzahl Qso's gesamt :            ",
    "  davon noch Qsl erstellen :     ",
    "  davon Qsl später erstellen :   ",
    "  davon keine Qsl :              ",
    "  davon Qsl versendet :          ",
    "    davon via Büro versendet :   ",
    "    davon Direkt versendet :     ",
    "  davon Qsl erhalten :           ",
    "    davon via Büro erhalten :    ",
    "    davon Direkt erhalten :      ",
    "  davon Qsl-Rückläufer :         ",
    "    davon nicht im Log :         ",
    "    davon Piraten :              ",
    "    davon Silent Key :           ",
    "    davon Call unbekannt :       ",
};

// The group row whose count a part's share is taken of.
Row GroupOf(Row row)
{
    switch (row) {
    case QslOutBuero:
    case QslOutDirekt: return QslOut;
    case QslInBuero:
    case QslInDirekt: return QslIn;
    case QslNotInLog:
    case QslPirat:
    case QslSilentKey:
    case QslCallUnbekannt: return QslReturn;
    default: return row;
    }
}

// "##0.00%" of a fraction; no division for a counter of 0.
QString Percent(qint64 part, qint64 whole)
{
    const double fraction = part == 0 ? 0.0 : double(part) / double(whole);
    return StatistikFormat::Decimal(fraction * 100.0, 1, 2) + QLatin1Char('%');
}

bool Is(QStringView letter, char c) { return letter.size() == 1 && letter[0] == QLatin1Char(c); }
}

void Counts::add(QStringView qslAb, QStringView qslAn)
{
    ++n[QsoGesamt];
    if (Is(qslAb, 'B')) {
        ++n[QslOut];
        ++n[QslOutBuero];
    } else if (Is(qslAb, 'D')) {
        ++n[QslOut];
        ++n[QslOutDirekt];
    } else if (Is(qslAb, 'K')) {
        ++n[QslKeine];
    } else if (Is(qslAb, 'N')) {
        ++n[QslOffen];
    } else if (Is(qslAb, 'S')) {
        ++n[QslSpaeter];
    }
    if (Is(qslAn, 'B')) {
        ++n[QslIn];
        ++n[QslInBuero];
    } else if (Is(qslAn, 'D')) {
        ++n[QslIn];
        ++n[QslInDirekt];
    } else if (Is(qslAn, 'N')) {
        ++n[QslReturn];
        ++n[QslNotInLog];
    } else if (Is(qslAn, 'P')) {
        ++n[QslReturn];
        ++n[QslPirat];
    } else if (Is(qslAn, 'S')) {
        ++n[QslReturn];
        ++n[QslSilentKey];
    } else if (Is(qslAn, 'U')) {
        ++n[QslReturn];
        ++n[QslCallUnbekannt];
    }
}

Counts Count(const QString &pathDB)
{
    Database db = OpenDatabase(pathDB, false, true);
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT QslAb, QslAn FROM tblLogbuch"),
                                    dbOpenDynaset);
    Counts counts;
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        const DbValue ab = rs.Fields(0).Value();
        const DbValue an = rs.Fields(1).Value();
        counts.add(ab.isText() ? QStringView(ab.storedText()) : QStringView(),
                   an.isText() ? QStringView(an.storedText()) : QStringView());
    }
    return counts;
}

bool HasShare(Row row) { return row >= QslOut; }

QString CountText(const Counts &counts, Row row)
{
    return StatistikFormat::Grouped(double(counts.n[row]));
}

QString PercentText(const Counts &counts, Row row)
{
    return row == QsoGesamt ? Percent(1, 1) : Percent(counts.n[row], counts.n[QsoGesamt]);
}

QString ShareText(const Counts &counts, Row row)
{
    if (!HasShare(row))
        return QString();
    const Row group = GroupOf(row);
    return row == group ? Percent(1, 1) : Percent(counts.n[row], counts.n[group]);
}

QString StatistikText(const Counts &counts)
{
    QString text;
    for (int r = 0; r < RowCount; ++r) {
        const Row row = Row(r);
        text += QString::fromUtf8(kTextCaptions[r]);
        text += CountText(counts, row).rightJustified(10);
        text += QLatin1String("  ") + PercentText(counts, row).rightJustified(7);
        if (HasShare(row))
            text += QLatin1String("  ") + ShareText(counts, row).rightJustified(7);
        text += kCrLf;
        if (row == QsoGesamt || row == QslKeine || row == QslOutDirekt || row == QslInDirekt)
            text += kCrLf;
    }
    return text;
}

QString ClipboardText(const QString &statistikText, bool timestamp, bool htmlTag,
                      const QDate &today)
{
    QString text = statistikText;
    if (timestamp)
        text = QStringLiteral("Qso-Statistik vom ") + today.toString(QStringLiteral("dd.MM.yyyy"))
               + QStringLiteral(" : ") + kCrLf + kCrLf + text;
    if (htmlTag)
        text = QStringLiteral("<PRE>") + kCrLf + text + kCrLf + QStringLiteral("</PRE>");
    return text;
}

}
