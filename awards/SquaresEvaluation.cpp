#include "awards/SquaresEvaluation.h"

#include "awards/QsoKey.h"
#include "platform/core/KeySet.h"
#include "platform/db/Db.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <string>

namespace {

// The fields that tell equal QSOs apart, in the order of the statement; the locator is last.
constexpr int kFieldCount = 7;
constexpr int kLocator = kFieldCount - 1;
// Which of them compare without regard to case in the logbook (all but Datum and Zeit).
constexpr bool kCaseBlind[kFieldCount] = {true, true, false, false, true, true, true};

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
            AppendQsoKey(key, rs.Fields(field).Value(), kCaseBlind[field]);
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
