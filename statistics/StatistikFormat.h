#pragma once
#include <QString>
#include <QtGlobal>

// The number pictures of the statistics windows. Group separator and decimal sign are those
// of the program's locale (QLocale(): German whatever the system's, see UseProgramLocale).
namespace StatistikFormat {
// "#,##0": a whole number with group separators ("1.000.000"); the value is rounded.
QString Grouped(double value);
// "00000": at least `digits` digits, padded with leading zeros.
QString Padded(qint64 value, int digits);
// "000.0" (intDigits 3) and "#0.0" (intDigits 1): `decimals` places and at least `intDigits`
// digits before the decimal sign, no group separators.
QString Decimal(double value, int intDigits, int decimals);
}
