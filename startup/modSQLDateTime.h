#pragma once
#include <QString>
#include <QVariant>

// Date and time literals for SQL text: "#mm/dd/yyyy#" and "#hh:nn:ss#", whatever the locale.
// A value that is no date or time (a date, a date-time, or the text "dd.mm.yyyy" /
// "hh:nn:ss") gives an empty text.
QString SQLDate(const QVariant &value);
QString SQLTime(const QVariant &value);
