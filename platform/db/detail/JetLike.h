#pragma once
#include <QString>
#include <QStringView>
#include <cstddef>
#include <vector>

namespace dbdetail {

// A character compared without regard to case: its Unicode case folding, except that a
// character outside ASCII never becomes an ASCII one (the Kelvin sign is no "k"), so ASCII
// letters fold exactly as the NOCASE collation folds them.
char32_t FoldCase(char32_t c);

// A pattern of the dialect's Like, taken apart once: "*" any run of characters, "?" one
// character, "#" one digit, "[..]" / "[!..]" one character of (not of) a set with ranges
// such as "a-c"; everything else stands for itself ("%" and "_" too). Letters match without
// regard to case (FoldCase), "?" counts characters, not UTF-16 units.
class LikePattern {
public:
    explicit LikePattern(QStringView pattern);

    bool matches(QStringView text) const;
    bool matches(const char *utf8, std::size_t bytes) const;

    // The characters every matching text begins with, folded (lower case), when they are
    // printable ASCII: the pattern up to its first wildcard or other character. Empty when
    // the pattern starts with a wildcard.
    QString literalPrefix() const;

private:
    struct Element {
        enum Kind : unsigned char { Char, Any, Digit, Set, Star } kind;
        bool negate = false;
        char32_t c = 0;          // Char: the folded character
        unsigned setBegin = 0;   // Set: its ranges in m_ranges
        unsigned setEnd = 0;
    };
    bool matchesOne(const Element &e, char32_t folded, char32_t original) const;
    bool matchesCodePoints(const char32_t *text, std::size_t n) const;

    std::vector<Element> m_elements;
    std::vector<std::pair<char32_t, char32_t>> m_ranges;   // folded, inclusive
};

// One match of a pattern against a text (for callers outside the SQL functions).
bool JetLike(const QString &pattern, const QString &text);

}
