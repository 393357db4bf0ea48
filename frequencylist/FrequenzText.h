#pragma once
#include <QString>
#include <optional>

// Frequencies (kHz) as the frequency list shows and reads them: the number's general form under
// the user's locale, without digit grouping and without a fixed number of decimals ("6005,5",
// "9750" under a German locale).
QString FrequenzText(double frequenz);

// A typed frequency: blanks at both ends are ignored, an empty text is 0; otherwise a number
// in the user's locale. No value for a text that is no number, and for infinity or NaN.
std::optional<double> ParseFrequenz(const QString &text);
