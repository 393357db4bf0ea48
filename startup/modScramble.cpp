#include "startup/modScramble.h"

namespace {

constexpr QChar kVerbatimMark = QLatin1Char(' ');
// Longer texts would shift their letters out of the letter ranges.
constexpr int kLongestShiftedText = 25;

QChar Shifted(QChar c, int n)
{
    const int code = c.unicode();
    if (code >= 'A' && code <= 'Z') {
        const int shifted = code + n;
        return QChar(shifted > 'Z' ? shifted - 26 : shifted);
    }
    if (code >= 'a' && code <= 'z') {
        // Lower-case letters wrap by 25, not 26, as the stored texts always have.
        const int shifted = code + n;
        return QChar(shifted > 'z' ? shifted - 25 : shifted);
    }
    if (c == QLatin1Char(' '))
        return kBlankSubstitute;
    return c;
}

QChar Unshifted(QChar c, int n)
{
    const int code = c.unicode();
    if (code >= 'A' && code <= 'Z') {
        const int shifted = code - n;
        return QChar(shifted < 'A' ? shifted + 26 : shifted);
    }
    if (code >= 'a' && code <= 'z') {
        const int shifted = code - n;
        return QChar(shifted < 'a' ? shifted + 25 : shifted);
    }
    if (c == kBlankSubstitute)
        return QLatin1Char(' ');
    return c;
}

QString PlainScramble(const QString &text)
{
    const int n = int(text.size());
    QString result;
    result.reserve(n);
    for (const QChar c : text)
        result.append(Shifted(c, n));
    return result;
}

QString PlainUnscramble(const QString &text)
{
    const int n = int(text.size());
    QString result;
    result.reserve(n);
    for (const QChar c : text)
        result.append(Unshifted(c, n));
    return result;
}

} // namespace

QString ScrambleText(const QString &text)
{
    if (text.size() <= kLongestShiftedText) {
        const QString scrambled = PlainScramble(text);
        if (PlainUnscramble(scrambled) == text)
            return scrambled;
    }
    return kVerbatimMark + text;
}

QString UnscrambleText(const QString &text)
{
    if (text.startsWith(kVerbatimMark))
        return text.mid(1);
    return PlainUnscramble(text);
}
