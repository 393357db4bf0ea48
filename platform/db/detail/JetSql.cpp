#include "platform/db/detail/JetSql.h"

#include "platform/db/DbErrors.h"
#include "platform/db/detail/JetLike.h"
#include "platform/db/SqlText.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <optional>
#include <vector>

// Turns SQL text in the engine's dialect into SQLite SQL. The text is split into tokens; the
// tokens are rewritten one by one (names in brackets, "..." texts, #..# dates, True/False,
// function names), then a few structural rewrites follow that need the operands of an operator
// (& with Null as "", Like patterns, a Format result compared with a bare number) and the
// TRANSFORM ... PIVOT form.
namespace dbdetail {

namespace {

enum class Tok { Ident, Number, String, Op, LParen, RParen, Comma, Dot, Expr, End };

struct Token {
    Tok type;
    QString text;      // SQLite form
    QString upper;     // upper-case source form of identifiers/keywords
    bool bracketed = false;
};

[[noreturn]] void Syntax(const QString &sql)
{
    DbError::Raise(DbError::SyntaxError, sql);
}

// "#mm/dd/yyyy#", "#hh:nn:ss#", "#mm/dd/yyyy hh:nn:ss#" (also "#yyyy-mm-dd#").
QString DateLiteral(const QString &inner, const QString &sql)
{
    static const QRegularExpression us(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(.+))?\s*$)");
    static const QRegularExpression iso(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(.+))?\s*$)");
    static const QRegularExpression time(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)");
    auto timeText = [&](const QString &t) -> QString {
        const auto m = time.match(t);
        if (!m.hasMatch()) Syntax(sql);
        return QString("%1:%2:%3").arg(m.captured(1).toInt(), 2, 10, QChar('0'))
            .arg(m.captured(2).toInt(), 2, 10, QChar('0'))
            .arg(m.captured(3).isEmpty() ? 0 : m.captured(3).toInt(), 2, 10, QChar('0'));
    };
    int y = 0, mo = 0, d = 0;
    QString rest;
    if (auto m = us.match(inner); m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
        if (m.captured(3).size() == 2) y += y < 30 ? 2000 : 1900;
        rest = m.captured(4);
    } else if (auto m2 = iso.match(inner); m2.hasMatch()) {
        y = m2.captured(1).toInt();
        mo = m2.captured(2).toInt();
        d = m2.captured(3).toInt();
        rest = m2.captured(4);
    } else {
        return SqlLiteral(timeText(inner));
    }
    const QDate date(y, mo, d);
    if (!date.isValid()) Syntax(sql);
    QString text = date.toString("yyyy-MM-dd");
    if (!rest.trimmed().isEmpty()) {
        const QString t = timeText(rest);
        if (t != "00:00:00") text += ' ' + t;
    }
    return SqlLiteral(text);
}

std::vector<Token> Lex(const QString &sql)
{
    std::vector<Token> out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == '[') {
            const int end = int(sql.indexOf(']', i + 1));
            if (end < 0) Syntax(sql);
            const QString name = sql.mid(i + 1, end - i - 1);
            out.push_back({Tok::Ident, name, name.toUpper(), true});
            i = end + 1;
            continue;
        }
        if (c == '\'' || c == '"') {
            QString value;
            int j = i + 1;
            for (;;) {
                if (j >= n) Syntax(sql);
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { value += c; j += 2; continue; }
                    break;
                }
                value += sql[j++];
            }
            out.push_back({Tok::String, value, QString()});
            i = j + 1;
            continue;
        }
        if (c == '#') {
            const int end = int(sql.indexOf('#', i + 1));
            if (end < 0) Syntax(sql);
            out.push_back({Tok::Expr, DateLiteral(sql.mid(i + 1, end - i - 1), sql), QString()});
            i = end + 1;
            continue;
        }
        if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            int j = i;
            while (j < n && (sql[j].isDigit() || sql[j] == '.')) ++j;
            if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
                ++j;
                if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
                while (j < n && sql[j].isDigit()) ++j;
            }
            out.push_back({Tok::Number, sql.mid(i, j - i), QString()});
            i = j;
            continue;
        }
        if (c.isLetter() || c == '_') {
            int j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_')) ++j;
            if (j < n && sql[j] == '$') ++j;     // Left$, Mid$, ...
            const QString word = sql.mid(i, j - i);
            out.push_back({Tok::Ident, word, word.toUpper()});
            i = j;
            continue;
        }
        if (c == '(') { out.push_back({Tok::LParen, "(", QString()}); ++i; continue; }
        if (c == ')') { out.push_back({Tok::RParen, ")", QString()}); ++i; continue; }
        if (c == ',') { out.push_back({Tok::Comma, ",", QString()}); ++i; continue; }
        if (c == '.') { out.push_back({Tok::Dot, ".", QString()}); ++i; continue; }
        if (c == ';') { ++i; continue; }
        const QString two = sql.mid(i, 2);
        if (two == "<>" || two == "<=" || two == ">=" || two == "!=") {
            out.push_back({Tok::Op, two == "!=" ? "<>" : two, QString()});
            i += 2;
            continue;
        }
        if (QString("=<>+-*/&\\^").contains(c)) {
            out.push_back({Tok::Op, QString(c), QString()});
            ++i;
            continue;
        }
        Syntax(sql);
    }
    return out;
}

const QHash<QString, QString> &FunctionNames()
{
    static const QHash<QString, QString> names = {
        {"LEFT", "jet_left"}, {"LEFT$", "jet_left"}, {"RIGHT", "jet_right"},
        {"RIGHT$", "jet_right"}, {"MID", "jet_mid"}, {"MID$", "jet_mid"},
        {"LEN", "jet_len"}, {"VAL", "jet_val"}, {"IIF", "iif"}, {"NZ", "jet_nz"},
        {"FORMAT", "jet_format"}, {"FORMAT$", "jet_format"}, {"UCASE", "upper"},
        {"UCASE$", "upper"}, {"LCASE", "lower"}, {"LCASE$", "lower"}, {"TRIM", "trim"},
        {"TRIM$", "trim"}, {"LTRIM", "ltrim"}, {"LTRIM$", "ltrim"}, {"RTRIM", "rtrim"},
        {"RTRIM$", "rtrim"}, {"YEAR", "jet_year"}, {"MONTH", "jet_month"}, {"DAY", "jet_day"},
        {"WEEKDAY", "jet_weekday"}, {"HOUR", "jet_hour"}, {"CSTR", "jet_cstr"},
        {"CLNG", "jet_clng"}, {"CINT", "jet_clng"}, {"CDBL", "jet_cdbl"}, {"ISNULL", "jet_isnull"},
        {"FIRST", "min"}, {"LAST", "max"}, {"STDEV", "jet_none"}, {"INSTR", "jet_instr"},
    };
    return names;
}

bool IsKeyword(const Token &t, const char *word)
{
    return t.type == Tok::Ident && !t.bracketed && t.upper == QLatin1String(word);
}

bool IsComparison(const Token &t)
{
    if (t.type != Tok::Op) return false;
    return t.text == "=" || t.text == "<>" || t.text == "<" || t.text == ">" || t.text == "<="
           || t.text == ">=";
}

// The tokens rendered as SQLite text.
QString Render(const std::vector<Token> &tokens, size_t from, size_t to)
{
    QString out;
    for (size_t i = from; i < to; ++i) {
        const Token &t = tokens[i];
        QString piece;
        switch (t.type) {
        case Tok::Ident:
            piece = t.bracketed ? '"' + QString(t.text).replace('"', "\"\"") + '"' : t.text;
            break;
        case Tok::String: piece = SqlLiteral(t.text); break;
        default: piece = t.text;
        }
        if (!out.isEmpty() && t.type != Tok::Dot && t.type != Tok::Comma && t.type != Tok::RParen
            && !(i > from && (tokens[i - 1].type == Tok::Dot || tokens[i - 1].type == Tok::LParen))
            && !(t.type == Tok::LParen && i > from && tokens[i - 1].type == Tok::Ident
                 && !tokens[i - 1].bracketed))
            out += ' ';
        out += piece;
    }
    return out;
}

size_t MatchingParen(const std::vector<Token> &t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].type == Tok::LParen) ++depth;
        if (t[i].type == Tok::RParen && --depth == 0) return i;
    }
    DbError::Raise(DbError::SyntaxError, QString());
}

size_t MatchingParenBack(const std::vector<Token> &t, size_t close)
{
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (t[i].type == Tok::RParen) ++depth;
        if (t[i].type == Tok::LParen && --depth == 0) return i;
    }
    DbError::Raise(DbError::SyntaxError, QString());
}

bool IsOperandWord(const Token &t)
{
    static const QStringList keywords = {"AND", "OR", "NOT", "LIKE", "BETWEEN", "IS", "IN",
                                         "SELECT", "FROM", "WHERE", "GROUP", "ORDER", "BY",
                                         "HAVING", "AS", "ON", "JOIN", "INNER", "LEFT", "RIGHT",
                                         "PIVOT", "TRANSFORM", "NULL", "DISTINCT", "ESCAPE"};
    if (t.type == Tok::Number || t.type == Tok::String || t.type == Tok::Expr) return true;
    if (t.type != Tok::Ident) return false;
    return t.bracketed || !keywords.contains(t.upper) || t.upper == "NULL";
}

// The operand that ends at `end` (inclusive): a name (qualified), literal, call or group.
size_t OperandStart(const std::vector<Token> &t, size_t end)
{
    size_t start;
    if (t[end].type == Tok::RParen) {
        start = MatchingParenBack(t, end);
        if (start > 0 && t[start - 1].type == Tok::Ident && !t[start - 1].bracketed
            && IsOperandWord(t[start - 1]))
            --start;
    } else if (IsOperandWord(t[end])) {
        start = end;
    } else {
        DbError::Raise(DbError::SyntaxError, QString());
    }
    while (start >= 2 && t[start - 1].type == Tok::Dot && t[start - 2].type == Tok::Ident)
        start -= 2;
    return start;
}

// The operand that begins at `begin`; returns one past its end.
size_t OperandEnd(const std::vector<Token> &t, size_t begin)
{
    if (begin >= t.size()) DbError::Raise(DbError::SyntaxError, QString());
    size_t i = begin;
    if (t[i].type == Tok::Op && (t[i].text == "-" || t[i].text == "+")) ++i;
    if (i >= t.size()) DbError::Raise(DbError::SyntaxError, QString());
    if (t[i].type == Tok::LParen) return MatchingParen(t, i) + 1;
    if (!IsOperandWord(t[i])) DbError::Raise(DbError::SyntaxError, QString());
    while (i + 2 < t.size() && t[i + 1].type == Tok::Dot && t[i + 2].type == Tok::Ident) i += 2;
    if (i + 1 < t.size() && t[i + 1].type == Tok::LParen && t[i].type == Tok::Ident)
        return MatchingParen(t, i + 1) + 1;
    return i + 1;
}

// What the translator may ask about the columns of a query's tables.
struct QueryColumns {
    QStringList tables;
    CaseBlindColumn caseBlind;
};

// Binary arithmetic operators by how tightly they bind (higher binds tighter); 0 for any
// other token. "&" binds looser than all of them, comparisons and Like looser still.
int ArithmeticLevel(const Token &t)
{
    if (t.type != Tok::Op)
        return 0;
    if (t.text == "^")
        return 3;
    if (t.text == "*" || t.text == "/" || t.text == "%")
        return 2;
    if (t.text == "+" || t.text == "-")
        return 1;
    return 0;
}

bool EndsOperand(const Token &t)
{
    return t.type == Tok::RParen || IsOperandWord(t);
}

bool IsSign(const std::vector<Token> &t, size_t i)
{
    return t[i].type == Tok::Op && (t[i].text == "-" || t[i].text == "+")
           && (i == 0 || !EndsOperand(t[i - 1]));
}

// The expression that ends at `end` (inclusive): operands joined by arithmetic operators that
// bind at least as tightly as `minLevel`, with their signs.
size_t ExprStart(const std::vector<Token> &t, size_t end, int minLevel)
{
    size_t start = OperandStart(t, end);
    for (;;) {
        if (start >= 1 && IsSign(t, start - 1)) {
            --start;
            continue;
        }
        if (start >= 2 && ArithmeticLevel(t[start - 1]) >= minLevel && EndsOperand(t[start - 2])) {
            start = OperandStart(t, start - 2);
            continue;
        }
        return start;
    }
}

// The expression that begins at `begin`; returns one past its end.
size_t ExprEnd(const std::vector<Token> &t, size_t begin, int minLevel)
{
    size_t end = OperandEnd(t, begin);
    while (end + 1 < t.size() && ArithmeticLevel(t[end]) >= minLevel)
        end = OperandEnd(t, end + 1);
    return end;
}

void Collapse(std::vector<Token> &t, size_t from, size_t to, const QString &text)
{
    Token e{Tok::Expr, text, QString()};
    t.erase(t.begin() + long(from), t.begin() + long(to));
    t.insert(t.begin() + long(from), e);
}

bool IsTextLiteral(const std::vector<Token> &t, size_t from, size_t to)
{
    return to == from + 1 && t[from].type == Tok::String;
}

bool IsNumberLiteral(const std::vector<Token> &t, size_t from, size_t to)
{
    if (to == from + 2 && IsSign(t, from))
        ++from;
    return to == from + 1 && t[from].type == Tok::Number;
}

// A column named as it stands ("Call", "[Call]", "tblLogbuch.Call"): its qualifier and name.
bool IsColumn(const std::vector<Token> &t, size_t from, size_t to, QString *qualifier,
              QString *name)
{
    const auto plain = [](const Token &k) { return k.type == Tok::Ident && IsOperandWord(k); };
    if (to == from + 1 && plain(t[from])) {
        qualifier->clear();
        *name = t[from].text;
        return true;
    }
    if (to == from + 3 && plain(t[from]) && t[from + 1].type == Tok::Dot && plain(t[from + 2])) {
        *qualifier = t[from].text;
        *name = t[from + 2].text;
        return true;
    }
    return false;
}

bool StartsWithFormatCall(const std::vector<Token> &t, size_t from, size_t to)
{
    size_t i = from;
    while (i < to && t[i].type == Tok::LParen) ++i;
    return i < to && t[i].type == Tok::Ident && !t[i].bracketed && t[i].text == "jet_format"
           && OperandEnd(t, i) + (i - from) == to;
}

// Joins texts for "&" and "+" where the operator's operands are found: "&" takes whole
// arithmetic expressions, "+" the tighter ones. Two text literals are joined at once, so a
// pattern written as 'DL' & '*' is still a literal.
void JoinOperators(std::vector<Token> &t, const QString &op)
{
    const bool plus = op == "+";
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i].type != Tok::Op || t[i].text != op || IsSign(t, i))
            continue;
        const size_t leftStart = ExprStart(t, i - 1, 1);
        const size_t rightEnd = ExprEnd(t, i + 1, plus ? 2 : 1);
        if (IsNumberLiteral(t, leftStart, i) && IsNumberLiteral(t, i + 1, rightEnd))
            continue;   // plain arithmetic
        if (IsTextLiteral(t, leftStart, i) && IsTextLiteral(t, i + 1, rightEnd)) {
            const QString joined = t[leftStart].text + t[i + 1].text;
            t.erase(t.begin() + long(leftStart) + 1, t.begin() + long(rightEnd));
            t[leftStart].text = joined;
        } else {
            Collapse(t, leftStart, rightEnd,
                     QString(plus ? "jet_plus(%1, %2)" : "jet_cat(%1, %2)")
                         .arg(Render(t, leftStart, i), Render(t, i + 1, rightEnd)));
        }
        i = leftStart;
    }
}

// The smallest text above every text that begins with `prefix` (lower case, printable ASCII)
// under the NOCASE collation.
QString PrefixUpperBound(const QString &prefix)
{
    QString bound = prefix;
    bound[bound.size() - 1] = QChar(bound.back().unicode() + 1);
    return bound;
}

void Structural(std::vector<Token> &t, const QueryColumns &columns)
{
    JoinOperators(t, "+");
    JoinOperators(t, "&");
    // Like / Not Like: every pattern goes to the one matcher. A pattern that begins with
    // plain characters on a column whose index folds case like the matcher also gets that
    // index's range, so the search reads only the rows that can match.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!IsKeyword(t[i], "LIKE")) continue;
        const bool negated = i > 0 && IsKeyword(t[i - 1], "NOT");
        const size_t opPos = negated ? i - 1 : i;
        if (opPos == 0) Syntax(QString());
        const size_t leftStart = ExprStart(t, opPos - 1, 1);
        const size_t rightEnd = ExprEnd(t, i + 1, 1);
        const QString left = Render(t, leftStart, opPos);
        const QString right = Render(t, i + 1, rightEnd);
        const QString match = "jet_like(" + right + ", " + left + ")";
        QString expr = negated ? "(NOT " + match + ")" : match;
        QString qualifier, name;
        if (!negated && IsTextLiteral(t, i + 1, rightEnd)
            && IsColumn(t, leftStart, opPos, &qualifier, &name) && columns.caseBlind
            && columns.caseBlind(columns.tables, qualifier, name)) {
            const QString prefix = LikePattern(t[i + 1].text).literalPrefix();
            if (!prefix.isEmpty())
                expr = "(" + left + " >= " + SqlLiteral(prefix) + " AND " + left + " < "
                       + SqlLiteral(PrefixUpperBound(prefix)) + " AND " + match + ")";
        }
        Collapse(t, leftStart, rightEnd, expr);
        i = leftStart;
    }
    // Comparisons. A Format result compared with a bare number compares as a number. Texts
    // compare without regard to case: a column of text does so by its collation, anything
    // else (a literal, Left(...), a joined text) is given the collation here.
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (!IsComparison(t[i])) continue;
        size_t leftStart, rightEnd;
        try {
            leftStart = ExprStart(t, i - 1, 1);
            rightEnd = ExprEnd(t, i + 1, 1);
        } catch (const MurvexError &) {
            continue;   // not a simple comparison; SQLite judges it
        }
        const bool leftNumber = IsNumberLiteral(t, leftStart, i);
        const bool rightNumber = IsNumberLiteral(t, i + 1, rightEnd);
        if (rightNumber && StartsWithFormatCall(t, leftStart, i)) {
            Collapse(t, leftStart, i, "CAST(" + Render(t, leftStart, i) + " AS NUMERIC)");
            i = leftStart + 1;
            continue;
        }
        if (leftNumber && StartsWithFormatCall(t, i + 1, rightEnd)) {
            Collapse(t, i + 1, rightEnd, "CAST(" + Render(t, i + 1, rightEnd) + " AS NUMERIC)");
            continue;
        }
        if (IsTextLiteral(t, i + 1, rightEnd)) {
            t[i + 1] = {Tok::Expr, SqlLiteral(t[i + 1].text) + " COLLATE NOCASE", QString()};
            continue;
        }
        if (IsTextLiteral(t, leftStart, i)) {
            t[leftStart] = {Tok::Expr, SqlLiteral(t[leftStart].text) + " COLLATE NOCASE", QString()};
            continue;
        }
        QString qualifier, name;
        if (leftNumber || rightNumber || IsColumn(t, leftStart, i, &qualifier, &name)
            || IsColumn(t, i + 1, rightEnd, &qualifier, &name))
            continue;
        bool hasCollate = false;
        for (size_t k = leftStart; k < rightEnd; ++k)
            hasCollate = hasCollate || IsKeyword(t[k], "COLLATE");
        if (!hasCollate)
            Collapse(t, i + 1, rightEnd, "(" + Render(t, i + 1, rightEnd) + ") COLLATE NOCASE");
    }
}

// The tables a query reads: the names after FROM and JOIN (and after commas of the FROM
// list).
QStringList TablesOf(const std::vector<Token> &t)
{
    QStringList tables;
    bool inFrom = false;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (IsKeyword(t[i], "FROM") || IsKeyword(t[i], "JOIN"))
            inFrom = true;
        else if (IsKeyword(t[i], "WHERE") || IsKeyword(t[i], "GROUP") || IsKeyword(t[i], "ORDER")
                 || IsKeyword(t[i], "HAVING") || IsKeyword(t[i], "ON") || IsKeyword(t[i], "PIVOT"))
            inFrom = false;
        if (!inFrom || !(IsKeyword(t[i], "FROM") || IsKeyword(t[i], "JOIN") || t[i].type == Tok::Comma))
            continue;
        size_t k = i + 1;
        while (k < t.size() && t[k].type == Tok::LParen)
            ++k;
        if (k < t.size() && t[k].type == Tok::Ident && IsOperandWord(t[k]))
            tables << t[k].text;
    }
    return tables;
}

// Position of a top-level keyword (paren depth 0) at or after `from`, or npos.
size_t FindTop(const std::vector<Token> &t, const char *word, size_t from, const char *next = nullptr)
{
    int depth = 0;
    for (size_t i = from; i < t.size(); ++i) {
        if (t[i].type == Tok::LParen) ++depth;
        else if (t[i].type == Tok::RParen) --depth;
        else if (depth == 0 && IsKeyword(t[i], word)
                 && (!next || (i + 1 < t.size() && IsKeyword(t[i + 1], next))))
            return i;
    }
    return std::string::npos;
}

int CountTopCommas(const std::vector<Token> &t, size_t from, size_t to)
{
    int depth = 0, n = 0;
    for (size_t i = from; i < to; ++i) {
        if (t[i].type == Tok::LParen) ++depth;
        else if (t[i].type == Tok::RParen) --depth;
        else if (depth == 0 && t[i].type == Tok::Comma) ++n;
    }
    return n;
}

bool HasAggregate(const std::vector<Token> &t, size_t from, size_t to)
{
    for (size_t i = from; i + 1 < to; ++i)
        if (t[i].type == Tok::Ident && !t[i].bracketed && t[i + 1].type == Tok::LParen
            && QStringList({"COUNT", "SUM", "MIN", "MAX", "AVG", "FIRST", "LAST"}).contains(t[i].upper))
            return true;
    return false;
}

// Terms of the GROUP BY and ORDER BY lists that cut or join texts (Left, Mid, &, ...) compare
// without regard to case, as the columns of text do already. Other terms stay as they are:
// Format gives digits, and a term changed here is no longer the same expression as the
// select column that names it, which SQLite would then compute twice.
void GroupAndOrderWithoutCase(std::vector<Token> &t)
{
    static const char *const ends[] = {"HAVING", "ORDER", "LIMIT", "UNION", "PIVOT", "GROUP"};
    for (const char *clause : {"GROUP", "ORDER"}) {
        const size_t start = FindTop(t, clause, 0, "BY");
        if (start == std::string::npos)
            continue;
        size_t end = t.size();
        for (const char *e : ends) {
            const size_t p = FindTop(t, e, start + 2);
            if (p != std::string::npos && p < end)
                end = p;
        }
        // Walk the terms backwards so insertions keep the earlier positions valid.
        std::vector<std::pair<size_t, size_t>> terms;
        int depth = 0;
        size_t termStart = start + 2;
        for (size_t i = start + 2; i <= end; ++i) {
            if (i < end && t[i].type == Tok::LParen) ++depth;
            else if (i < end && t[i].type == Tok::RParen) --depth;
            if (i == end || (depth == 0 && t[i].type == Tok::Comma)) {
                terms.emplace_back(termStart, i);
                termStart = i + 1;
            }
        }
        for (auto it = terms.rbegin(); it != terms.rend(); ++it) {
            size_t from = it->first, to = it->second;
            if (to <= from)
                continue;
            if (to - from == 1 && t[from].type == Tok::Number)
                continue;
            static const QStringList textFunctions = {"jet_left", "jet_right", "jet_mid",
                                                      "jet_cat", "jet_nz", "trim", "ltrim",
                                                      "rtrim", "iif", "jet_cstr"};
            bool hasCollate = false, cutsText = false;
            for (size_t i = from; i < to; ++i) {
                hasCollate = hasCollate || IsKeyword(t[i], "COLLATE");
                cutsText = cutsText
                           || ((t[i].type == Tok::Ident || t[i].type == Tok::Expr)
                               && (textFunctions.contains(t[i].text)
                                   || t[i].text.startsWith("jet_cat(")
                                   || t[i].text.startsWith("jet_plus(")));
            }
            if (hasCollate || !cutsText)
                continue;
            size_t at = to;
            if (IsKeyword(t[to - 1], "ASC") || IsKeyword(t[to - 1], "DESC"))
                at = to - 1;
            t.insert(t.begin() + long(at), Token{Tok::Expr, "COLLATE NOCASE", QString()});
        }
    }
}

}

// The parts that let a one-table result be read as a keyset: the query for the row ids in
// the result's order, each result column's expression and the FROM clause to read them by id.
// Left empty where the ids cannot be had on their own (an ORDER BY by column number).
static void Keyset(const std::vector<Token> &t, size_t from, TranslatedQuery &result)
{
    const size_t order = FindTop(t, "ORDER", from, "BY");
    if (order != std::string::npos) {
        int depth = 0;
        for (size_t i = order + 2; i < t.size(); ++i) {
            if (t[i].type == Tok::LParen) ++depth;
            if (t[i].type == Tok::RParen) --depth;
            const bool termStart = i == order + 2 || (depth == 0 && t[i - 1].type == Tok::Comma);
            if (termStart && t[i].type == Tok::Number)
                return;
        }
    }
    size_t fromEnd = t.size();
    for (const char *word : {"WHERE", "ORDER"}) {
        const size_t p = FindTop(t, word, from + 1);
        if (p != std::string::npos && p < fromEnd)
            fromEnd = p;
    }
    size_t itemStart = 1;
    int depth = 0;
    for (size_t i = 1; i <= from; ++i) {
        if (i < from && t[i].type == Tok::LParen) ++depth;
        else if (i < from && t[i].type == Tok::RParen) --depth;
        if (i == from || (depth == 0 && t[i].type == Tok::Comma)) {
            result.selectItems << Render(t, itemStart, i);
            itemStart = i + 1;
        }
    }
    result.fromClause = Render(t, from, fromEnd);
    // An order that names a result column's alias means that column, not the table's.
    bool byAlias = false;
    if (order != std::string::npos) {
        QStringList aliases;
        for (size_t i = 1; i + 1 < from; ++i)
            if (IsKeyword(t[i], "AS") && t[i + 1].type == Tok::Ident)
                aliases << t[i + 1].text;
        for (size_t i = order + 2; i < t.size() && !byAlias; ++i)
            byAlias = t[i].type == Tok::Ident && aliases.contains(t[i].text, Qt::CaseInsensitive);
    }
    // Without an order the rows come in the order of SQLite's plan, and a query for the ids
    // alone may be planned otherwise (over a covering index): the ids are then read with the
    // query itself.
    result.idOnlySql = "SELECT _rowid_ " + Render(t, from, t.size());
    result.idSql = order == std::string::npos || byAlias ? result.sql : result.idOnlySql;
}

TranslatedQuery TranslateJetSql(const QString &jetSql, bool addRowid,
                                const CaseBlindColumn &caseBlind)
{
    std::vector<Token> t = Lex(jetSql);
    TranslatedQuery result;
    const QueryColumns columns{TablesOf(t), caseBlind};

    // Token rewrites.
    for (size_t i = 0; i < t.size(); ++i) {
        Token &tok = t[i];
        if (tok.type != Tok::Ident || tok.bracketed) continue;
        const bool call = i + 1 < t.size() && t[i + 1].type == Tok::LParen;
        const bool qualified = i > 0 && t[i - 1].type == Tok::Dot;
        if (call && !qualified && FunctionNames().contains(tok.upper)) {
            tok.text = FunctionNames().value(tok.upper);
            tok.upper = tok.text.toUpper();   // "Left" is a function here, no join keyword
            continue;
        }
        if (qualified) continue;
        if (tok.upper == "TRUE") { tok = {Tok::Number, "-1", QString()}; continue; }
        if (tok.upper == "FALSE") { tok = {Tok::Number, "0", QString()}; continue; }
        if (tok.upper == "MOD") { tok = {Tok::Op, "%", QString()}; continue; }
    }
    for (size_t i = 0; i < t.size(); ++i)
        if (IsKeyword(t[i], "DISTINCTROW")) t.erase(t.begin() + long(i--));
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].type == Tok::Op && t[i].text == "\\") t[i].text = "/";   // integer division

    // TRANSFORM agg [AS name] SELECT ... PIVOT expr [IN (...)]
    if (!t.empty() && IsKeyword(t[0], "TRANSFORM")) {
        const size_t select = FindTop(t, "SELECT", 1);
        const size_t pivot = FindTop(t, "PIVOT", 1);
        if (select == std::string::npos || pivot == std::string::npos || pivot < select)
            Syntax(jetSql);
        size_t aggEnd = select;
        QString valueName = "Wert";
        const size_t as = FindTop(t, "AS", 1);
        if (as != std::string::npos && as < select) {
            aggEnd = as;
            valueName = t[as + 1].text;
        }
        std::vector<Token> agg(t.begin() + 1, t.begin() + long(aggEnd));
        std::vector<Token> pivotExpr(t.begin() + long(pivot) + 1, t.end());
        QStringList fixed;
        const size_t in = FindTop(pivotExpr, "IN", 0);
        if (in != std::string::npos) {
            for (size_t k = in + 1; k < pivotExpr.size(); ++k)
                if (pivotExpr[k].type == Tok::String || pivotExpr[k].type == Tok::Number)
                    fixed << pivotExpr[k].text;
            pivotExpr.resize(in);
        }
        std::vector<Token> body(t.begin() + long(select), t.begin() + long(pivot));
        const size_t from = FindTop(body, "FROM", 0);
        if (from == std::string::npos) Syntax(jetSql);
        const int rowColumns = CountTopCommas(body, 1, from) + 1;
        Structural(agg, columns);
        Structural(pivotExpr, columns);
        Structural(body, columns);
        GroupAndOrderWithoutCase(body);
        const QString pivotSql = "(" + Render(pivotExpr, 0, pivotExpr.size()) + ")";
        const size_t group = FindTop(body, "GROUP", 0, "BY");
        const size_t order = FindTop(body, "ORDER", 0, "BY");
        const size_t having = FindTop(body, "HAVING", 0);
        if (group == std::string::npos) Syntax(jetSql);
        const size_t groupEnd = std::min({having, order, body.size()});
        const QString groupList = Render(body, group + 2, groupEnd);
        QString sql = Render(body, 0, from) + ", " + pivotSql + " AS \"__pivot\", "
                      + Render(agg, 0, agg.size()) + " AS \"__value\" " + Render(body, from, group)
                      + " GROUP BY " + groupList + ", " + pivotSql;
        if (having != std::string::npos)
            sql += " " + Render(body, having, order == std::string::npos ? body.size() : order);
        sql += order != std::string::npos ? " " + Render(body, order, body.size())
                                          : " ORDER BY " + groupList;
        result.sql = sql;
        result.isCrosstab = true;
        result.crosstab.rowColumns = rowColumns;
        result.crosstab.pivotColumn = rowColumns;
        result.crosstab.valueColumn = rowColumns + 1;
        result.crosstab.valueName = valueName;
        result.crosstab.fixedColumns = fixed;
        return result;
    }

    Structural(t, columns);
    GroupAndOrderWithoutCase(t);

    // One table, no join, grouping or DISTINCT: the rows can be changed through the result.
    if (addRowid && !t.empty() && IsKeyword(t[0], "SELECT")) {
        const size_t from = FindTop(t, "FROM", 1);
        bool simple = from != std::string::npos && from + 1 < t.size()
                      && t[from + 1].type == Tok::Ident
                      && !(t.size() > 1 && IsKeyword(t[1], "DISTINCT"))
                      && FindTop(t, "GROUP", 1) == std::string::npos
                      && FindTop(t, "UNION", 1) == std::string::npos
                      && !HasAggregate(t, 1, from);
        if (simple) {
            size_t after = from + 2;
            if (after < t.size() && IsKeyword(t[after], "AS")) after += 2;
            else if (after < t.size() && t[after].type == Tok::Ident && !IsKeyword(t[after], "WHERE")
                     && !IsKeyword(t[after], "ORDER"))
                after += 1;
            simple = after >= t.size() || IsKeyword(t[after], "WHERE") || IsKeyword(t[after], "ORDER");
        }
        if (simple) {
            result.baseTable = t[from + 1].text;
            result.hasRowid = true;
            result.sql = "SELECT _rowid_ AS \"__rowid\", " + Render(t, 1, t.size());
            Keyset(t, from, result);
            return result;
        }
    }
    result.sql = Render(t, 0, t.size());
    return result;
}

}
