#include "platform/db/detail/JetLike.h"

#include <QChar>

namespace dbdetail {

namespace {
// The code points of a UTF-16 text.
void Decode(QStringView text, std::vector<char32_t> &out)
{
    out.clear();
    out.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out.push_back(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else {
            out.push_back(u);
        }
    }
}

// The code points of a UTF-8 text as SQLite keeps it (invalid bytes stand for themselves).
void Decode(const char *s, std::size_t n, std::vector<char32_t> &out)
{
    out.clear();
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra == 0 || i + std::size_t(extra) >= n) {
            out.push_back(b);
            ++i;
            continue;
        }
        char32_t c = b & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(s[i + std::size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
}
}

char32_t FoldCase(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const char32_t folded = QChar::toCaseFolded(c);
    return folded < 0x80 ? c : folded;
}

LikePattern::LikePattern(QStringView pattern)
{
    std::vector<char32_t> p;
    Decode(pattern, p);
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n;) {
        const char32_t c = p[i];
        Element e{Element::Char};
        if (c == '*') {
            e.kind = Element::Star;
            ++i;
        } else if (c == '?') {
            e.kind = Element::Any;
            ++i;
        } else if (c == '#') {
            e.kind = Element::Digit;
            ++i;
        } else if (c == '[') {
            std::size_t end = i + 1;
            while (end < n && p[end] != ']')
                ++end;
            if (end >= n) {   // no closing bracket: a plain "["
                e.c = '[';
                ++i;
            } else {
                e.kind = Element::Set;
                std::size_t k = i + 1;
                if (k < end && p[k] == '!') {
                    e.negate = true;
                    ++k;
                }
                e.setBegin = unsigned(m_ranges.size());
                while (k < end) {
                    if (k + 2 < end && p[k + 1] == '-') {
                        m_ranges.emplace_back(FoldCase(p[k]), FoldCase(p[k + 2]));
                        k += 3;
                    } else {
                        m_ranges.emplace_back(FoldCase(p[k]), FoldCase(p[k]));
                        ++k;
                    }
                }
                e.setEnd = unsigned(m_ranges.size());
                // "[]" matches nothing, "[!]" any one character.
                i = end + 1;
            }
        } else {
            e.c = FoldCase(c);
            ++i;
        }
        m_elements.push_back(e);
    }
}

bool LikePattern::matchesOne(const Element &e, char32_t folded, char32_t original) const
{
    switch (e.kind) {
    case Element::Any: return true;
    case Element::Digit:
        return original < 0x80 ? (original >= '0' && original <= '9') : QChar::isDigit(original);
    case Element::Set: {
        bool hit = false;
        for (unsigned r = e.setBegin; r < e.setEnd && !hit; ++r)
            hit = folded >= m_ranges[r].first && folded <= m_ranges[r].second;
        return hit != e.negate;
    }
    case Element::Char: return folded == e.c;
    case Element::Star: break;
    }
    return false;
}

// Classic wildcard matching with backtracking to the last "*".
bool LikePattern::matchesCodePoints(const char32_t *text, std::size_t n) const
{
    const std::size_t pn = m_elements.size();
    std::size_t p = 0, t = 0, starP = 0, starT = 0;
    bool star = false;
    while (t < n) {
        if (p < pn && m_elements[p].kind == Element::Star) {
            star = true;
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pn && matchesOne(m_elements[p], FoldCase(text[t]), text[t])) {
            ++p;
            ++t;
            continue;
        }
        if (star) {
            p = starP;
            t = ++starT;
            continue;
        }
        return false;
    }
    while (p < pn && m_elements[p].kind == Element::Star)
        ++p;
    return p == pn;
}

bool LikePattern::matches(QStringView text) const
{
    thread_local std::vector<char32_t> codePoints;
    Decode(text, codePoints);
    return matchesCodePoints(codePoints.data(), codePoints.size());
}

bool LikePattern::matches(const char *utf8, std::size_t bytes) const
{
    thread_local std::vector<char32_t> codePoints;
    Decode(utf8, bytes, codePoints);
    return matchesCodePoints(codePoints.data(), codePoints.size());
}

QString LikePattern::literalPrefix() const
{
    QString prefix;
    for (const Element &e : m_elements) {
        if (e.kind != Element::Char || e.c < 0x20 || e.c > 0x7E)
            break;
        prefix += QChar(char16_t(e.c));
    }
    return prefix;
}

bool JetLike(const QString &pattern, const QString &text)
{
    return LikePattern(pattern).matches(text);
}

}
