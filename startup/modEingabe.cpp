#include "startup/modEingabe.h"

#include "platform/core/Errors.h"

#include "platform/core/Clock.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QRegularExpression>

#include <array>
#include <limits>
#include <optional>

QString FormatCall(const QString &call)
{
    if (call.isNull())
        return call;
    const qsizetype last = call.lastIndexOf('/');
    if (last < 0)
        return call.toUpper();
    const QString suffix = call.mid(last + 1).toLower();
    static const QStringList lowerSuffixes = {"a", "am", "m", "mm", "p"};
    return call.left(last).toUpper() + '/'
        + (lowerSuffixes.contains(suffix) ? suffix : suffix.toUpper());
}

QVariant FormatCall(const QVariant &call)
{
    return call.isNull() ? call : QVariant(FormatCall(call.toString()));
}

QString GetBaseCall(const QString &call)
{
    if (call.isNull())
        return call;
    const QStringList parts = call.split('/');
    const qsizetype slashes = parts.size() - 1;
    if (slashes == 0)
        return call.toUpper();
    if (slashes == 2)
        return parts[1].toUpper();
    // One "/" within the first four characters reads as a prefix before the call.
    if (slashes == 1 && call.indexOf('/') < 4)
        return parts[1].toUpper();
    return parts[0].toUpper();
}

QVariant GetBaseCall(const QVariant &call)
{
    return call.isNull() ? call : QVariant(GetBaseCall(call.toString()));
}

namespace {

constexpr int kTypeMismatch = 13;
constexpr int kOverflow = 6;

QString ConversionDescription(int number)
{
    return number == kOverflow ? QStringLiteral("Überlauf")
                               : QStringLiteral("Typen unverträglich");
}

// A typed part that is no number, or a value out of range. An error like every other, so a
// handler that catches std::exception reports it too.
class ConversionError : public MurvexError {
public:
    explicit ConversionError(int number) : MurvexError(number, ConversionDescription(number)) {}
};

void ThrowConversion(int number) { throw ConversionError(number); }

// A part as the user typed it: blanks around it removed, then cut to its length.
QString TypedPart(const QString &text, qsizetype maxLength)
{
    const QString trimmed = text.trimmed();
    return maxLength < 0 ? trimmed : trimmed.left(maxLength);
}

// Splits an entry into three parts by the separator rules; nullopt for too many separators.
// An empty part means "take it from the current UTC value"; with one separator the third
// part always comes from there (thirdFromNow).
struct Parts {
    std::array<QString, 3> text;
    bool thirdFromNow = false;
};

std::optional<Parts> SplitEntry(const QString &entry, const QString &separators, int thirdLength)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < entry.size(); ++i)
        if (separators.contains(entry[i]))
            positions.append(i);
    Parts parts;
    switch (positions.size()) {
    case 0: {
        const QString typed = entry.trimmed();
        parts.text = {TypedPart(typed.mid(0, 2), 2), TypedPart(typed.mid(2, 2), 2),
                      TypedPart(typed.mid(4), -1)};
        break;
    }
    case 1:
        parts.text = {TypedPart(entry.left(positions[0]), 2),
                      TypedPart(entry.mid(positions[0] + 1), 2), QString()};
        parts.thirdFromNow = true;
        break;
    case 2:
        parts.text = {TypedPart(entry.left(positions[0]), 2),
                      TypedPart(entry.mid(positions[0] + 1, positions[1] - positions[0] - 1), 2),
                      TypedPart(entry.mid(positions[1] + 1), thirdLength)};
        break;
    default:
        return std::nullopt;
    }
    return parts;
}

// A whole number in the 16-bit range, as the entry fields read their parts.
int ReadPart(const QString &part)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!number.match(part).hasMatch())
        ThrowConversion(kTypeMismatch);
    bool ok = false;
    const qlonglong value = part.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        ThrowConversion(kOverflow);
    return int(value);
}

// The current UTC date and time the completion takes its missing parts from: the shared
// variables of the main window's clock, or the clock itself before that clock has run.
QDate CurrentUtcDate()
{
    const QDate shared = QDate::fromString(UtcDate, "dd.MM.yyyy");
    return shared.isValid() ? shared : ClockNowUtc().date();
}

QTime CurrentUtcTime()
{
    const QTime shared = QTime::fromString(UtcTime, "HH:mm:ss");
    return shared.isValid() ? shared : ClockNowUtc().time();
}

// A year typed with one or two digits: 0-29 are 2000-2029, 30-99 are 1930-1999.
int FullYear(int year)
{
    if (year >= 0 && year < 30)
        return year + 2000;
    if (year >= 30 && year < 100)
        return year + 1900;
    return year;
}

// Calendar arithmetic: month 13 is January of the next year, day 0 the last of the month
// before, and so on in both directions.
QDate BuildDate(int year, int month, int day)
{
    year = FullYear(year);
    const int monthIndex = month - 1;
    const int yearShift = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    const int firstOfMonth = monthIndex - yearShift * 12 + 1;
    const QDate first(year + yearShift, firstOfMonth, 1);
    const QDate date = first.isValid() ? first.addDays(day - 1) : QDate();
    if (!date.isValid() || date < QDate(100, 1, 1) || date > QDate(9999, 12, 31))
        ThrowConversion(kOverflow);
    return date;
}

void ShowConversionError(const ConversionError &error)
{
    ShowErrorBox(error, Settings().AppName());
}

} // namespace

ParsedDatum ParseDatum(const QString &entry)
{
    const std::optional<Parts> parts = SplitEntry(entry, QStringLiteral("."), 4);
    if (!parts) {
        MsgBox(QStringLiteral("Zu viele Punkte im Datum !!!"), Vb::Critical, Settings().AppName());
        return {ParseOutcome::Refused, {}};
    }
    try {
        const QDate now = CurrentUtcDate();
        const int day = parts->text[0].isEmpty() ? now.day() : ReadPart(parts->text[0]);
        const int month = parts->text[1].isEmpty() ? now.month() : ReadPart(parts->text[1]);
        const int year = parts->thirdFromNow || parts->text[2].isEmpty()
            ? now.year() : ReadPart(parts->text[2]);
        return {ParseOutcome::Value, BuildDate(year, month, day)};
    } catch (const ConversionError &error) {
        ShowConversionError(error);
        return {ParseOutcome::Failed, {}};
    }
}

ParsedZeit ParseZeit(const QString &entry)
{
    const std::optional<Parts> parts = SplitEntry(entry, QStringLiteral(".:"), 2);
    if (!parts) {
        MsgBox(QStringLiteral("Zu viele Punkte in der Zeit !!!"), Vb::Critical, Settings().AppName());
        return {ParseOutcome::Refused, {}};
    }
    try {
        const QTime now = CurrentUtcTime();
        const int hours = parts->text[0].isEmpty() ? now.hour() : ReadPart(parts->text[0]);
        const int minutes = parts->text[1].isEmpty() ? now.minute() : ReadPart(parts->text[1]);
        const int seconds = parts->thirdFromNow || parts->text[2].isEmpty()
            ? now.second() : ReadPart(parts->text[2]);
        // The text form "hh:nn:ss" holds no day: a time outside one day cannot be written.
        const int total = hours * 3600 + minutes * 60 + seconds;
        if (total < 0 || total >= 24 * 3600)
            ThrowConversion(kOverflow);
        return {ParseOutcome::Value, QTime(0, 0).addSecs(total)};
    } catch (const ConversionError &error) {
        ShowConversionError(error);
        return {ParseOutcome::Failed, {}};
    }
}
