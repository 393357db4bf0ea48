#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

// The German Squares Award evaluation: which squares (the first four characters of a locator)
// German stations were worked in, with how many QSOs. QSOs that agree in call, counter station,
// date, time, frequency, mode and locator count once.
class SquaresEvaluation {
public:
    struct Square {
        QString mittelfeld; // as stored, case kept
        qint32 qsos = 0;
    };

    // The QSOs of German stations ("D...") whose locator begins with "J", under the filter
    // conditions (" AND ..." on tblLogbuch): the seven fields that tell equal QSOs apart.
    static QString Statement(const QString &filterConditions);
    // The squares of those QSOs, equal QSOs counted once, ordered by square; throws the
    // engine's error.
    static SquaresEvaluation Run(const QString &pathDB, const QString &filterConditions);

    explicit SquaresEvaluation(QList<Square> squares = {});

    const QList<Square> &Squares() const { return m_squares; }
    // Every QSO counted, on the grid or not.
    qint32 QsoCount() const { return m_qsoCount; }
    // The distinct squares "JN" or "JO" and two digits, on the grid or not.
    qint32 FieldCount() const { return m_fieldCount; }
    // Whether the square was worked, compared exactly ("JO62", not "jo62").
    bool Worked(const QString &square) const { return m_worked.contains(square); }

    // "JN" or "JO" followed by two digits, exactly.
    static bool IsFieldSquare(const QString &square);

private:
    QList<Square> m_squares;
    QSet<QString> m_worked;
    qint32 m_qsoCount = 0;
    qint32 m_fieldCount = 0;
};
