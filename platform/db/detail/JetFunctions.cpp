/*
 * Registers a set of SQLite scalar functions named jet_* on a connection and exposes three helpers
 * that reuse the same date reading and date formatting outside the engine. Arguments are read as
 * UTF-8, and results are handed back with SQLITE_TRANSIENT, so SQLite copies them before the local
 * buffers are reused or freed. jet_format and jet_like take their pattern apart once and keep it
 * as SQLite auxdata for the statement. When SQLite does not keep it, they rebuild it for the
 * single call. The date reader is a template over char and UTF-16 units, so values inside the
 * engine and texts read out of it parse the same way.
 */
#include "platform/db/detail/JetFunctions.h"

#include "platform/db/detail/JetLike.h"
#include "platform/db/StoredDateTime.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <sqlite3.h>

namespace dbdetail {

namespace {

QString Text(sqlite3_value *v)
{
    // sqlite3_value_text must run before sqlite3_value_bytes so the byte count is that of the
    // UTF-8 form; the two separate statements fix that order, which function arguments would not.
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is destroyed on return.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Used by the functions whose result is Null as soon as any argument is Null.
bool AnyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// The number written by `count` digits at s[pos]; -1 when they are no digits or too many for
// any part of a date or time. The readers below take UTF-8 bytes (values inside the engine) or
// UTF-16 (values read out); any character outside ASCII is no digit and no separator, so both
// read a text alike.
template <typename Ch>
int ByteDigits(const Ch *s, int n, int pos, int count)
{
    // Only 1 to 4 digits that lie wholly inside s[0..n) are read: ByteDigits("2024-…", n, 0, 4)
    // gives 2024, and a count that runs past n gives -1.
    if (pos < 0 || count < 1 || count > 4 || pos + count > n) return -1;
    int v = 0;
    for (int i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// "hh:mm[:ss]" (h may be one digit) at s[0..n).
template <typename Ch>
bool ParseTimeBytes(const Ch *s, int n, QTime *time)
{
    // The colon sits at index 1 for "9:05" and at index 2 for "09:05"; any other place rejects the
    // text.
    const int colon = n > 2 && s[1] == ':' ? 1 : (n > 3 && s[2] == ':' ? 2 : -1);
    if (colon < 0) return false;
    const int h = ByteDigits(s, n, 0, colon);
    const int m = ByteDigits(s, n, colon + 1, 2);
    int sec = 0;
    // Seconds are read only when text follows the minutes, and the whole text must then be exactly
    // colon+6 long: "09:05:30" has colon 2, sec 30 and n 8.
    if (n > colon + 3) {
        if (s[colon + 3] != ':') return false;
        sec = ByteDigits(s, n, colon + 4, 2);
        if (n != colon + 6) return false;
    } else if (n != colon + 3) {
        return false;
    }
    // The -1 from ByteDigits is checked only here, after the length checks; QTime then rejects
    // values such as hour 25 or minute 60.
    if (h < 0 || m < 0 || sec < 0) return false;
    *time = QTime(h, m, sec);
    return time->isValid();
}

// A stored date "yyyy-mm-dd[ hh:mm:ss]", a time "hh:mm:ss", or the day's text "dd.mm.yyyy".
template <typename Ch>
bool ParseDateTime(const Ch *s, int n, QDate *date, QTime *time)
{
    // Blanks are trimmed at both ends before any form is tried.
    while (n > 0 && s[0] == ' ') { ++s; --n; }
    while (n > 0 && s[n - 1] == ' ') --n;
    *time = QTime(0, 0);
    // n >= 10 keeps s[4] and s[7] in range. For "2024-03-05 14:30", the date is 5 March 2024 and
    // "14:30" is read after the blank.
    if (n >= 10 && s[4] == '-' && s[7] == '-') {
        const int y = ByteDigits(s, n, 0, 4), m = ByteDigits(s, n, 5, 2), d = ByteDigits(s, n, 8, 2);
        if (y < 0 || m < 0 || d < 0) return false;
        *date = QDate(y, m, d);
        // Anything after the date that is not a blank or 'T' followed by a valid time fails the
        // whole text, not just the time.
        if (n > 10 && !((s[10] == ' ' || s[10] == 'T') && ParseTimeBytes(s + 11, n - 11, time)))
            return false;
        return date->isValid();
    }
    // For the dotted form, only the part before the first blank is scanned for the first two dots.
    int dot1 = -1, dot2 = -1, space = n;
    for (int i = 0; i < n; ++i) {
        if (s[i] == ' ') { space = i; break; }
        if (s[i] == '.') { if (dot1 < 0) dot1 = i; else if (dot2 < 0) dot2 = i; }
    }
    // Day and month need at least one digit and the year exactly four. For "5.3.2024 9:15", dot1
    // is 1, dot2 is 3 and space is 8, so 8-3 is 5, and the result is 5 March 2024 at 9:15.
    if (dot1 > 0 && dot2 > dot1 + 1 && space - dot2 == 5) {
        const int d = ByteDigits(s, n, 0, dot1), m = ByteDigits(s, n, dot1 + 1, dot2 - dot1 - 1);
        const int y = ByteDigits(s, n, dot2 + 1, 4);
        if (y < 0 || m < 0 || d < 0) return false;
        *date = QDate(y, m, d);
        if (space < n && !ParseTimeBytes(s + space + 1, n - space - 1, time)) return false;
        return date->isValid();
    }
    *date = QDate(1899, 12, 30);
    return ParseTimeBytes(s, n, time);
}

// Reads the value as UTF-8 bytes for the template above.
bool ParseDateTime(sqlite3_value *v, QDate *date, QTime *time)
{
    return ParseDateTime(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                         sqlite3_value_bytes(v), date, time);
}

// Week of the year as the engine counts it by default: weeks begin on Sunday and week 1 is
// the week that holds 1 January. From the day's number and that of 1 January of its year.
int JetWeek(qint64 julianDay, qint64 jan1)
{
    // Julian day numbers that are multiples of 7 fall on Mondays, so (day+1)%7 puts Sunday at 0.
    const int jan1Weekday = int((jan1 + 1) % 7);   // Sunday 0 ... Saturday 6
    // Adding 1 January's weekday makes the weeks break on Sundays. If 1 January is a Wednesday
    // (3), 5 January is 4 days later, and (4+3)/7+1 gives week 2.
    return int(julianDay - jan1 + jan1Weekday) / 7 + 1;
}

int JetWeekday(const QDate &d)
{
    // QDate counts Monday 1 to Sunday 7. Taking %7 and adding 1 maps Monday to 2 and Sunday to 1.
    return d.dayOfWeek() % 7 + 1;   // Sunday 1 ... Saturday 7
}

// A date pattern taken apart once: runs of one pattern letter, and literal texts.
struct DateToken {
    char letter;     // 0 for a literal
    // How often the letter repeats, case-insensitively: "yyyy" gives 4.
    int run;
    QByteArray literal;
};

// Walks the pattern once from left to right. Pattern letters become tokens, and every other
// character becomes a literal; neighbouring literals are merged, so FormatDate appends each
// literal text in one step.
std::vector<DateToken> CompileDatePattern(const QString &pattern)
{
    std::vector<DateToken> tokens;
    auto literal = [&](const QString &text) {
        if (!tokens.empty() && tokens.back().letter == 0) tokens.back().literal += text.toUtf8();
        else tokens.push_back({0, 0, text.toUtf8()});
    };
    const int n = int(pattern.size());
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        // A backslash makes the next character literal; a backslash at the very end falls through
        // and stays as itself.
        if (c == '\\' && i + 1 < n) { literal(pattern.mid(i + 1, 1)); i += 2; continue; }
        if (c == '"') {
            const int end = int(pattern.indexOf('"', i + 1));
            // A quote with no closing quote makes the rest of the pattern literal.
            if (end < 0) { literal(pattern.mid(i + 1)); break; }
            literal(pattern.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const char l = char(c.toLower().toLatin1());
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == c.toLower()) ++run;
        if (QByteArray("yqmdwhns").contains(l)) tokens.push_back({l, run, {}});
        else literal(QString(c).repeated(run));
        i += run;
    }
    // An "m" or "mm" right after an hour part ("hh:mm", "h:mm") stands for the minutes.
    char previous = 0;
    // Only letter tokens count as previous, so literals in between do not matter. In "dd.mm.yyyy
    // hh:mm" the first "mm" follows 'd' and stays the month, while the last one follows 'h' and
    // becomes minutes; "mmm" always stays a month name.
    for (DateToken &tk : tokens) {
        if (tk.letter == 'm' && tk.run <= 2 && previous == 'h')
            tk.letter = 'n';
        if (tk.letter != 0)
            previous = tk.letter;
    }
    return tokens;
}

// Appends a number (not negative) with at least `width` digits.
void AppendNumber(std::string &out, int v, int width)
{
    // 12 places hold every digit of a 32-bit unsigned value.
    char digits[12];
    int n = 0;
    unsigned u = unsigned(v);
    // Digits are collected lowest first and written out reversed; the do-while makes 0 give "0".
    // With v 7 and width 2, the result is "07".
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0 && n < int(sizeof digits));
    for (int i = n; i < width; ++i)
        out += '0';
    while (n > 0)
        out += digits[--n];
}

// Format of a date/time with the engine's pattern letters (yyyy yy q m mm mmm d dd ww w h hh
// n nn s ss; "\" takes the next character as it stands, "/" and ":" stay), appended to `out`.
void FormatDate(const QDate &d, const QTime &t, const std::vector<DateToken> &tokens,
                std::string &out)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);   // once: each part read alone converts the day again
    const qint64 julianDay = d.toJulianDay();
    // 1 January is computed only when a "y" or "ww" token needs it, and then only once.
    qint64 jan1 = -1;
    auto firstOfYear = [&] {
        if (jan1 < 0)
            jan1 = QDate(year, 1, 1).toJulianDay();
        return jan1;
    };
    // Same mapping as JetWeekday, taken from the Julian day already at hand.
    const int weekday = int((julianDay + 1) % 7) + 1;   // Sunday 1 ... Saturday 7
    for (const DateToken &tk : tokens) {
        const int run = tk.run;
        switch (tk.letter) {
        case 0: out.append(tk.literal.constData(), size_t(tk.literal.size())); break;
        // "yyy" or longer gives the four-digit year and "yy" the last two digits; "y" alone gives
        // the day of the year, so 1 February gives 32.
        case 'y':
            if (run >= 3) AppendNumber(out, year, 4);
            else if (run == 2) AppendNumber(out, year % 100, 2);
            else AppendNumber(out, int(julianDay - firstOfYear()) + 1, 1);
            break;
        case 'q':
            // Each "q" writes the quarter again: "qq" in May gives "22".
            for (int i = 0; i < run; ++i) AppendNumber(out, (month - 1) / 3 + 1, 1);
            break;
        case 'm':
            if (run <= 2) AppendNumber(out, month, run);
            else {
                static const char *names[] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                                              "Juli", "August", "September", "Oktober",
                                              "November", "Dezember"};
                // The name becomes a QString so that left(3) counts characters, not UTF-8 bytes:
                // March with "mmm" gives "Mär".
                const QString name = QString::fromUtf8(names[month - 1]);
                out += (run == 3 ? name.left(3) : name).toStdString();
            }
            break;
        case 'd':
            if (run <= 2) AppendNumber(out, day, run);
            else {
                static const char *names[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                              "Donnerstag", "Freitag", "Samstag"};
                // "ddd" gives the first two letters of the weekday name ("Mo" for a Monday), and
                // "dddd" or longer gives the full name.
                const QString name = QString::fromUtf8(names[weekday - 1]);
                out += (run == 3 ? name.left(2) : name).toStdString();
            }
            break;
        case 'w':
            // "w" gives the weekday with Sunday as 1, and "ww" the week of the year; each 'w'
            // beyond two is written out literally, so "www" gives the week followed by "w".
            AppendNumber(out, run >= 2 ? JetWeek(julianDay, firstOfYear()) : weekday, 1);
            for (int i = 2; i < run; ++i) out += 'w';
            break;
        // One letter writes hours, minutes or seconds without padding; two or more letters pad to
        // two digits.
        case 'h': AppendNumber(out, t.hour(), run >= 2 ? 2 : 1); break;
        case 'n': AppendNumber(out, t.minute(), run >= 2 ? 2 : 1); break;
        case 's': AppendNumber(out, t.second(), run >= 2 ? 2 : 1); break;
        }
    }
}

// Format of a number with "0" and "#" placeholders and an optional decimal part.
QString FormatNumber(double value, const QString &pattern)
{
    // Only the first '.' splits the pattern; any later one counts as a fraction character.
    const int dot = int(pattern.indexOf('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    // Every 0 and # after the point is a decimal place: "0.0#" gives 2.
    const int decimals = int(fracPart.count('0') + fracPart.count('#'));
    const int minInt = int(intPart.count('0'));
    // QString::number rounds the absolute value; the sign is decided separately below.
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    QString ip = digits.section('.', 0, 0);
    QString fp = digits.section('.', 1);
    // With no '0' before the point, a zero integer part disappears: 0.5 with "#.00" gives ",50".
    if (ip == "0" && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend('0');
    // Trailing optional (#) decimals are dropped when zero.
    int optional = int(fracPart.count('#'));
    while (optional-- > 0 && fp.endsWith('0')) fp.chop(1);
    // The minus is written only when the value does not round to zero: -0.004 with "0.00" gives
    // "0,00".
    QString out = (value < 0 && std::fabs(value) >= 0.5 * std::pow(10.0, -decimals) ? "-" : "") + ip;
    // The decimal separator written is a comma.
    if (!fp.isEmpty()) out += ',' + fp;
    return out;
}

bool IsNumericPattern(const QString &p)
{
    // Only 0 and # with at most one fractional part count as numeric: "00" and "#.00" do, while
    // "0,00" does not and goes to date formatting.
    static const QRegularExpression re(R"(^[0#]+(\.[0#]+)?$)");
    return re.match(p).hasMatch();
}

// The pattern argument, taken apart once per statement (SQLite keeps it with the constant).
struct CompiledPattern {
    QString text;
    bool numeric = false;
    bool wholeNumber = false;   // numeric without decimals
    int minDigits = 0;          // its zeros
    // Filled only when the pattern is not numeric.
    std::vector<DateToken> dateTokens;
};

void FreePattern(void *p)
{
    // Deleter handed to sqlite3_set_auxdata together with each kept pattern.
    delete static_cast<CompiledPattern *>(p);
}

void FnFormat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A Null value gives Null; a missing or Null pattern gives the value back unchanged.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    if (argc < 2 || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    auto compile = [&](CompiledPattern &p) {
        p.text = Text(argv[1]);
        p.numeric = IsNumericPattern(p.text);
        p.wholeNumber = p.numeric && !p.text.contains('.');
        p.minDigits = int(p.text.count('0'));
        if (!p.numeric)
            p.dateTokens = CompileDatePattern(p.text);
    };
    CompiledPattern local;
    // Slot 1 belongs to argv[1]; SQLite keeps the data only while that argument stays the same
    // constant.
    auto *pattern = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        auto *kept = new CompiledPattern;
        compile(*kept);
        sqlite3_set_auxdata(ctx, 1, kept, FreePattern);   // freed at once when not kept
        // A second lookup shows whether SQLite kept the data. If it did not, the copy has already
        // been freed, so the pattern is built again in `local`, which lasts for this call only.
        pattern = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {
            compile(local);
            pattern = &local;
        }
    }
    const int type = sqlite3_value_type(argv[0]);
    // The result is built in one buffer for all rows of the thread.
    thread_local std::string out;
    // SQLite copies every result taken from this buffer (SQLITE_TRANSIENT), so the next row can
    // clear and reuse it.
    out.clear();
    if (pattern->numeric && pattern->wholeNumber) {
        // A whole number that is not negative (as a number or as digits alone, as the week
        // and day parts give them): its digits, with zeros in front up to the pattern's.
        qint64 v = -1;
        if (type == SQLITE_INTEGER) {
            v = sqlite3_value_int64(argv[0]);
        } else if (type == SQLITE_TEXT) {
            const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
            const int n = sqlite3_value_bytes(argv[0]);
            // Only texts of 1 to 15 bytes qualify; any byte that is not a digit sets v to -1,
            // which ends the loop.
            if (n > 0 && n <= 15) {
                v = 0;
                for (int i = 0; i < n && v >= 0; ++i)
                    v = text[i] >= '0' && text[i] <= '9' ? v * 10 + (text[i] - '0') : -1;
            }
        }
        // Below 10^15 the digits fit the buffer. Zero writes no digits, only padding: 7 with "000"
        // gives "007", 0 with "00" gives "00", and 0 with "#" gives an empty text.
        if (v >= 0 && v < 1000000000000000LL) {
            char digits[20];
            int n = 0;
            for (qint64 u = v; u != 0; u /= 10)
                digits[n++] = char('0' + u % 10);
            for (int i = n; i < pattern->minDigits; ++i)
                out += '0';
            while (n > 0)
                out += digits[--n];
            sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
            return;
        }
    }
    // Numbers are formatted as doubles. Text is trimmed and a decimal comma is accepted ("3,5" is
    // read as 3.5); text that cannot be read is returned unchanged.
    if (pattern->numeric) {
        double v = 0;
        bool ok = true;
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) v = sqlite3_value_double(argv[0]);
        else {
            QString s = Text(argv[0]).trimmed();
            s.replace(',', '.');
            v = s.toDouble(&ok);
        }
        if (ok) ResultText(ctx, FormatNumber(v, pattern->text));
        else sqlite3_result_value(ctx, argv[0]);
        return;
    }
    QDate d;
    QTime t;
    // Only text that ParseDateTime accepts is formatted as a date; numbers and other texts come
    // back as they were.
    if (type == SQLITE_TEXT && ParseDateTime(argv[0], &d, &t)) {
        FormatDate(d, t, pattern->dateTokens, out);
        sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

void FnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A negative count gives an empty text; counts are in QString units.
    if (AnyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    const qint64 n = sqlite3_value_int64(argv[1]);
    ResultText(ctx, Text(argv[0]).left(qMax<qint64>(0, n)));
}

void FnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Same rules as jet_left, counted from the end.
    if (AnyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    const qint64 n = sqlite3_value_int64(argv[1]);
    ResultText(ctx, Text(argv[0]).right(qMax<qint64>(0, n)));
}

void FnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (AnyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    // Positions start at 1, and a start below 1 counts as 1: ("abcdef", 2, 3) gives "bcd"; a
    // negative length gives an empty text.
    const qint64 start = qMax<qint64>(1, sqlite3_value_int64(argv[1]));
    const QString s = Text(argv[0]);
    ResultText(ctx, argc > 2 ? s.mid(start - 1, qMax<qint64>(0, sqlite3_value_int64(argv[2])))
                             : s.mid(start - 1));
}

void FnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // The length of the value's text form, in QString units, after decoding from UTF-8.
    sqlite3_result_int64(ctx, Text(argv[0]).size());
}

// Val of the usual texts, plain digits after optional blanks ("14", " 5", "5a"), read from the
// bytes without a text conversion; nullopt for anything the full reading must decide.
std::optional<qint64> PlainDigitsValue(const char *s, int n)
{
    // Leading blanks are skipped and at most 15 digits are read. " 5a" gives 5; "", "-3", "14.5"
    // and "5 3" give nullopt, the last because Val would read it as 53.
    int pos = 0;
    while (pos < n && s[pos] == ' ')
        ++pos;
    const int first = pos;
    qint64 value = 0;
    while (pos < n && s[pos] >= '0' && s[pos] <= '9' && pos - first < 15)
        value = value * 10 + (s[pos++] - '0');
    if (pos == first)
        return std::nullopt;
    // A blank (skipped by Val), a point, an exponent or more digits may still continue it.
    if (pos < n && ((s[pos] >= '0' && s[pos] <= '9') || s[pos] == ' ' || s[pos] == '.'
                    || s[pos] == 'e' || s[pos] == 'E'))
        return std::nullopt;
    return value;
}

void FnVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Null gives Null. Plain digit texts take the fast path; everything else goes through the
    // regular expression.
    if (type == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    if (type == SQLITE_TEXT) {
        const char *bytes = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        if (const auto plain = PlainDigitsValue(bytes, sqlite3_value_bytes(argv[0]))) {
            sqlite3_result_int64(ctx, *plain);
            return;
        }
    }
    static const QRegularExpression re(R"(^\s*([+-]?\d*(?:\.\d*)?(?:[eE][+-]?\d+)?))");
    QString s = Text(argv[0]);
    // Blanks are removed everywhere, as Val skips them: "1 000.50x" becomes "1000.50x" and gives
    // 1000.5.
    s.remove(' ');
    const QString num = re.match(s).captured(1);
    bool ok = false;
    const double v = num.toDouble(&ok);
    // Text with no leading number, such as "abc", gives 0.
    if (!ok) { sqlite3_result_int(ctx, 0); return; }
    // Whole values below 9e15 are returned as integers, so "2.0" gives 2; other values are
    // returned as doubles.
    if (v == std::floor(v) && std::fabs(v) < 9e15) sqlite3_result_int64(ctx, qint64(v));
    else sqlite3_result_double(ctx, v);
}

void FnNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A non-Null value is passed through. For Null the result is the second argument, or an empty
    // text when there is none.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) { sqlite3_result_value(ctx, argv[0]); return; }
    if (argc > 1) sqlite3_result_value(ctx, argv[1]);
    else sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void FnCat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Null arguments are skipped; the result is Null only when every argument is Null, or when
    // there are none.
    bool allNull = true;
    thread_local std::string out;   // one buffer for all rows of the thread
    out.clear();
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        allNull = false;
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
        out.append(text ? text : "", size_t(sqlite3_value_bytes(argv[i])));
    }
    if (allNull) sqlite3_result_null(ctx);
    else sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

void FreeLikePattern(void *p)
{
    delete static_cast<LikePattern *>(p);
}

// jet_like(pattern, text): the pattern is taken apart once per statement when it is constant.
void FnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (AnyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    // Slot 0 belongs to the pattern argument (argv[0]), which is kept in the same way as in
    // jet_format.
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
    std::optional<LikePattern> local;
    if (!pattern) {
        sqlite3_set_auxdata(ctx, 0, new LikePattern(Text(argv[0])), FreeLikePattern);
        pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern)   // not kept (the pattern is no constant): use it once
            pattern = &local.emplace(Text(argv[0]));
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    // The text is matched as its raw UTF-8 bytes.
    const bool hit = pattern->matches(text, std::size_t(sqlite3_value_bytes(argv[1])));
    sqlite3_result_int(ctx, hit ? 1 : 0);
}

// The dialect's "+": two texts are joined, anything else is added as numbers (a Null gives
// Null either way).
void FnPlus(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (AnyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        QByteArray out(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                       sqlite3_value_bytes(argv[0]));
        out.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                   sqlite3_value_bytes(argv[1]));
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
        return;
    }
    // sqlite3_value_numeric_type converts text that looks like a number, so jet_plus('2', 3) gives
    // the integer 5.
    const int a = sqlite3_value_numeric_type(argv[0]);
    const int b = sqlite3_value_numeric_type(argv[1]);
    if (a == SQLITE_INTEGER && b == SQLITE_INTEGER) {
        qint64 sum;
        // If the integer sum overflows, the result falls back to the double sum below.
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &sum)) {
            sqlite3_result_int64(ctx, sum);
            return;
        }
    }
    // Mixed or non-integer operands are added as doubles; text that is not a number counts as 0.0
    // here.
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) + sqlite3_value_double(argv[1]));
}

template <int Part>
void FnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    QDate d;
    QTime t;
    // Text that cannot be read gives Null. A bare time carries the date 1899-12-30, so
    // jet_year('10:00') gives 1899.
    if (!ParseDateTime(argv[0], &d, &t)) { sqlite3_result_null(ctx); return; }
    int v = 0;
    // Part is a template constant, so each instantiation takes one fixed branch: weekday counts
    // Sunday as 1, and any Part above 3 gives the hour.
    switch (Part) {
    case 0: v = d.year(); break;
    case 1: v = d.month(); break;
    case 2: v = d.day(); break;
    case 3: v = JetWeekday(d); break;
    default: v = t.hour(); break;
    }
    sqlite3_result_int(ctx, v);
}

void FnCStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    ResultText(ctx, Text(argv[0]));
}

void FnCLng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // The text is trimmed and a comma counts as the point; llround rounds halves away from zero,
    // so "2,5" gives 3, and text that cannot be read gives 0.
    QString s = Text(argv[0]).trimmed();
    s.replace(',', '.');
    sqlite3_result_int64(ctx, qint64(std::llround(s.toDouble())));
}

void FnCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // Same reading as jet_clng, without rounding.
    QString s = Text(argv[0]).trimmed();
    s.replace(',', '.');
    sqlite3_result_double(ctx, s.toDouble());
}

void FnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // True is -1 and false is 0.
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void FnInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (AnyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    qint64 start = 1;
    int a = 0;
    // With three arguments, the first is the 1-based start position and the text and search text
    // move one place along.
    if (argc == 3) { start = sqlite3_value_int64(argv[0]); a = 1; }
    const QString hay = Text(argv[a]);
    const QString needle = Text(argv[a + 1]);
    // A start beyond the length plus one gives 0; otherwise the result is the 1-based,
    // case-insensitive position, or 0 when nothing is found. (3, "abcabc", "A") searches from
    // index 2 and gives 4.
    if (start > hay.size() + 1) { sqlite3_result_int64(ctx, 0); return; }
    const qsizetype from = start <= 1 ? 0 : qsizetype(start - 1);
    sqlite3_result_int64(ctx, hay.indexOf(needle, from, Qt::CaseInsensitive) + 1);
}

void Add(sqlite3 *db, const char *name, int args,
         void (*fn)(sqlite3_context *, int, sqlite3_value **))
{
    // Each function is registered as UTF-8 and deterministic, with no user data; the return code
    // is not checked.
    sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn,
                               nullptr, nullptr, nullptr);
}

}

void RegisterJetFunctions(sqlite3 *db)
{
    Add(db, "jet_format", 1, FnFormat);
    Add(db, "jet_format", 2, FnFormat);
    Add(db, "jet_left", 2, FnLeft);
    Add(db, "jet_right", 2, FnRight);
    Add(db, "jet_mid", 2, FnMid);
    Add(db, "jet_mid", 3, FnMid);
    Add(db, "jet_len", 1, FnLen);
    Add(db, "jet_val", 1, FnVal);
    Add(db, "jet_nz", 1, FnNz);
    Add(db, "jet_nz", 2, FnNz);
    // -1 registers jet_cat for any number of arguments; the names registered for two counts get
    // one entry per count.
    Add(db, "jet_cat", -1, FnCat);
    Add(db, "jet_like", 2, FnLike);
    Add(db, "jet_plus", 2, FnPlus);
    Add(db, "jet_year", 1, FnDatePart<0>);
    Add(db, "jet_month", 1, FnDatePart<1>);
    Add(db, "jet_day", 1, FnDatePart<2>);
    Add(db, "jet_weekday", 1, FnDatePart<3>);
    Add(db, "jet_hour", 1, FnDatePart<4>);
    Add(db, "jet_cstr", 1, FnCStr);
    Add(db, "jet_clng", 1, FnCLng);
    Add(db, "jet_cdbl", 1, FnCDbl);
    Add(db, "jet_isnull", 1, FnIsNull);
    Add(db, "jet_instr", 2, FnInStr);
    Add(db, "jet_instr", 3, FnInStr);
}

}

bool ReadStoredDateTime(QStringView text, QDate *date, QTime *time)
{
    // Texts longer than int can count are rejected before the template reads the UTF-16 units.
    if (text.size() > std::numeric_limits<int>::max())
        return false;
    return dbdetail::ParseDateTime(text.utf16(), int(text.size()), date, time);
}

int EngineWeekday(const QDate &date)
{
    return dbdetail::JetWeekday(date);
}

QString FormatStoredDateTime(const QDate &date, const QTime &time, const QString &pattern)
{
    std::string out;
    // The pattern is taken apart again on every call; nothing is kept between calls.
    dbdetail::FormatDate(date, time, dbdetail::CompileDatePattern(pattern), out);
    return QString::fromStdString(out);
}
