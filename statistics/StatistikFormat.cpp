#include "statistics/StatistikFormat.h"

#include <QLocale>

#include <cmath>

namespace StatistikFormat {

QString Grouped(double value)
{
    return QLocale().toString(qint64(std::llround(value)));
}

QString Padded(qint64 value, int digits)
{
    const QString text = QString::number(value < 0 ? -value : value)
                             .rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString Decimal(double value, int intDigits, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = locale.toString(std::fabs(value), 'f', decimals);
    const qsizetype point = decimals > 0 ? text.indexOf(locale.decimalPoint()) : text.size();
    if (point >= 0 && point < intDigits)
        text.prepend(QString(intDigits - point, QLatin1Char('0')));
    // A value that rounds to zero shows no minus sign.
    const bool negative = value < 0 && std::round(-value * std::pow(10.0, decimals)) > 0;
    return negative ? locale.negativeSign() + text : text;
}

}
