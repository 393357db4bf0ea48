#pragma once
#include <QString>

// The stored database account and password are kept in a scrambled form: a per-letter shift
// by the length of the whole text. This hides a name from a glance, it is no encryption.
//
// A text whose scrambled form would not come back unchanged (a lower-case z, more than 25
// characters, or the blank substitute itself) is kept as it is behind one leading blank, a
// mark that a scrambled text never carries since its blanks are substituted.

// The character that stands for a blank in a scrambled text.
inline constexpr QChar kBlankSubstitute = QChar(0x00B7); // middle dot

QString ScrambleText(const QString &text);
QString UnscrambleText(const QString &text);
