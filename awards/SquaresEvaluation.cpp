#include "awards/SquaresEvaluation.h"

#include "platform/db/Db.h"

#include <QRegularExpression>

QString SquaresEvaluation::Statement(const QString &filterConditions)
{
    // The inner query makes one row of each group of equal QSOs; the outer one counts them per
    // square. Squares are grouped as stored, so "jo62" stays apart from "JO62". "Begins with D"
    // is a range of the case-blind text order, which the engine compares without a function.
    return QStringLiteral("SELECT Left([Locator],4) AS Mittelfeld, Count(*) AS Anzahl FROM "
                          "(SELECT DISTINCT CallRuft, CallVerkehrtMit, Datum, Zeit, Frequenz, "
                          "Betriebsart, Locator FROM tblLogbuch WHERE CallRuft >= 'D' AND "
                          "CallRuft < 'E' AND Locator >= 'J' AND Locator < 'K'")
           + filterConditions
           + QStringLiteral(") GROUP BY Left([Locator],4) ORDER BY Left([Locator],4);");
}

SquaresEvaluation SquaresEvaluation::Run(const QString &pathDB, const QString &filterConditions)
{
    Database db = OpenDatabase(pathDB, false, true);
    Recordset rs = db.OpenRecordset(Statement(filterConditions), dbOpenDynaset);
    QList<Square> squares;
    for (; !rs.Eof(); rs.MoveNext())
        squares.append({rs.Fields("Mittelfeld").toStringOrEmpty(),
                        qint32(rs.Fields("Anzahl").toLongLong())});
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
