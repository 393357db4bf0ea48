#include "awards/SquaresEvaluation.h"

#include "platform/KeySet.h"
#include "platform/db/Db.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// The fields that tell equal QSOs apart, in the order of the statement; the locator is last.
constexpr int kFieldCount = 7;
constexpr int kLocator = kFieldCount - 1;
// Which of them compare without regard to case in the logbook (all but Datum and Zeit).
constexpr bool kCaseBlind[kFieldCount] = {true, true, false, false, true, true, true};

template <typename Number>
void AppendNumber(std::string &key, char tag, Number number)
{
    char bytes[sizeof(Number)];
    std::memcpy(bytes, &number, sizeof(Number));
    key += tag;
    key.append(bytes, sizeof(Number));
}

// Appends a field's value to the key of its QSO, so that two keys are equal exactly when the
// engine's DISTINCT takes the fields as equal: Null equals Null; numbers compare by value (12
// equals 12.0) and never equal a text; texts compare character by character, and in a
// case-blind field "A" to "Z" equal "a" to "z" (the engine folds no other letter). Each value
// carries its type and length (one byte for a short text), so the fields of a key cannot run
// into each other.
void AppendKey(std::string &key, const DbValue &value, bool caseBlind)
{
    switch (value.type()) {
    case DbValue::Type::Null:
        key += 'n';
        return;
    case DbValue::Type::Bool:
    case DbValue::Type::Int:
        AppendNumber(key, 'i', value.toLongLong());
        return;
    case DbValue::Type::Double: {
        const double d = value.toDouble();
        // A whole number within the range of whole numbers is the same value as that number.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == double(qint64(d)))
            AppendNumber(key, 'i', qint64(d));
        else
            AppendNumber(key, 'd', d);
        return;
    }
    default: {
        // Texts, and dates and times as stored; each UTF-16 unit in one to three bytes.
        const QString &text = value.storedText();
        if (text.size() < 0xFF)
            key += {'t', char(quint8(text.size()))};
        else
            AppendNumber(key, '\xFF', quint32(text.size()));
        for (const QChar c : text) {
            char16_t u = c.unicode();
            if (u < 0x80) {
                if (caseBlind && u >= 'A' && u <= 'Z')
                    u += 'a' - 'A';
                key += char(u);
            } else if (u < 0x800) {
                key += char(0xC0 | (u >> 6));
                key += char(0x80 | (u & 0x3F));
            } else {
                key += char(0xE0 | (u >> 12));
                key += char(0x80 | ((u >> 6) & 0x3F));
                key += char(0x80 | (u & 0x3F));
            }
        }
    }
    }
}

// The order of the squares: case-blind as the engine orders texts (only "A" to "Z" fold),
// squares that differ only in case upper case first.
struct SquareOrder {
    static char Folded(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
    bool operator()(const QByteArray &a, const QByteArray &b) const
    {
        const auto less = [](char x, char y) { return quint8(Folded(x)) < quint8(Folded(y)); };
        if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less))
            return true;
        if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less))
            return false;
        return a < b;
    }
};

}

QString SquaresEvaluation::Statement(const QString &filterConditions)
{
    // "Begins with D" is a range of the case-blind text order, which the engine compares
    // without a function.
    return QStringLiteral("SELECT CallRuft, CallVerkehrtMit, Datum, Zeit, Frequenz, Betriebsart, "
                          "Locator FROM tblLogbuch WHERE CallRuft >= 'D' AND CallRuft < 'E' "
                          "AND Locator >= 'J' AND Locator < 'K'")
           + filterConditions + QStringLiteral(";");
}

SquaresEvaluation SquaresEvaluation::Run(const QString &pathDB, const QString &filterConditions)
{
    // One walk over the rows: equal QSOs are found by their keys in memory, which is far
    // quicker on large logbooks than letting the engine sort the rows out. Of equal QSOs the
    // first one read counts, in the square of its own locator. Squares are taken as stored,
    // so "jo62" stays apart from "JO62" and is not a worked field.
    Database db = OpenDatabase(pathDB, false, true);
    Recordset rs = db.OpenRecordset(Statement(filterConditions), dbOpenDynaset);
    KeySet seen(size_t(rs.RecordCount()));
    std::map<QByteArray, qint32, SquareOrder> counts;
    std::string key;
    for (; !rs.Eof(); rs.MoveNext()) {
        key.clear();
        for (int field = 0; field < kFieldCount; ++field)
            AppendKey(key, rs.Fields(field).Value(), kCaseBlind[field]);
        if (seen.Insert(key))
            ++counts[rs.Fields(kLocator).toString().left(4).toUtf8()];
    }
    QList<Square> squares;
    squares.reserve(qsizetype(counts.size()));
    for (const auto &[square, qsos] : counts)
        squares.append({QString::fromUtf8(square), qsos});
    return SquaresEvaluation(std::move(squares));
}

SquaresEvaluation::SquaresEvaluation(QList<Square> squares) : m_squares(std::move(squares))
{
    for (const Square &square : std::as_const(m_squares)) {
        m_qsoCount += square.qsos;
        m_worked.insert(square.mittelfeld);
        if (IsFieldSquare(square.mittelfeld))
            ++m_fieldCount;
    }
}

bool SquaresEvaluation::IsFieldSquare(const QString &square)
{
    static const QRegularExpression field(QStringLiteral("^J[NO][0-9]{2}$"));
    return field.match(square).hasMatch();
}
