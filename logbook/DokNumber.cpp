#include "logbook/DokNumber.h"

#include "platform/db/SqlText.h"

#include <QRegularExpression>
#include <cmath>

int DokNumber(const QString &code)
{
    // The same reading as the engine's Val: sign, digits, decimal point and exponent.
    static const QRegularExpression number(R"(^([+-]?\d*(?:\.\d*)?(?:[eE][+-]?\d+)?))");
    QString text = code.mid(2, 2);
    text.remove(u' ');
    bool ok = false;
    const double value = number.match(text).captured(1).toDouble(&ok);
    if (!ok || value != std::floor(value) || value < 1 || value > 99)
        return 0;
    return int(value);
}

QString DokLetterCondition(QChar letter)
{
    // "X-" up to, not including, "X." ("." follows "-"): the same rows as Left([DOK],2),
    // found through the index.
    const QString from = QString(letter) + u'-';
    const QString to = QString(letter) + u'.';
    return "(((DOK)>=" + SqlLiteral(from) + ") AND ((DOK)<" + SqlLiteral(to) +
           ") AND ((Left([DOK],2))=" + SqlLiteral(from) + "))";
}

QString DokNumberCondition(QChar letter, int number)
{
    return "(" + DokLetterCondition(letter) + " AND ((Val(Mid([DOK],3,2)))=" +
           QString::number(number) + "))";
}
