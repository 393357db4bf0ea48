#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// One rule for what the user types into call-sign, date and time fields.

// Display form of a call sign: upper case, except a last suffix "a", "am", "m", "mm" or "p"
// after the last "/", which stays lower case. Does not trim. A null text stays null.
QString FormatCall(const QString &call);
QVariant FormatCall(const QVariant &call);

// Base call for the search columns: without a short prefix before a "/" and without a suffix
// after one, in upper case. A null text stays null.
QString GetBaseCall(const QString &call);
QVariant GetBaseCall(const QVariant &call);

// Result of completing a typed date or time.
enum class ParseOutcome {
    Value,   // a date or time was built
    Refused, // too many separators; the message was shown
    Failed,  // conversion error; the error box was shown
};

struct ParsedDatum {
    ParseOutcome outcome = ParseOutcome::Failed;
    QDate value;
    bool ok() const { return outcome == ParseOutcome::Value; }
    QString text() const { return value.toString("dd.MM.yyyy"); } // "dd.mm.yyyy"
};

struct ParsedZeit {
    ParseOutcome outcome = ParseOutcome::Failed;
    QTime value;
    bool ok() const { return outcome == ParseOutcome::Value; }
    QString text() const { return value.toString("HH:mm:ss"); } // "hh:nn:ss"
};

// Completes a typed date ("5", "2403", "5.3", "..2023", ...) from the current UTC date
// (UtcDate, or the clock while UtcDate is still empty). Parts are separated by ".".
// Caller pattern: when !ok(), put the focus back and leave the text; else write text().
ParsedDatum ParseDatum(const QString &entry);

// The same for a time of day; "." and ":" both separate, empty parts come from UtcTime.
ParsedZeit ParseZeit(const QString &entry);
