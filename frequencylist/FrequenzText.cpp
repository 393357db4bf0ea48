#include "frequencylist/FrequenzText.h"

#include <QLocale>

#include <cmath>

QString FrequenzText(double frequenz)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(frequenz, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> ParseFrequenz(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = QLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
