#include "awards/ZoneNumber.h"

#include <QRegularExpression>
#include <cmath>

double ZoneTextValue(const QString &text)
{
    // The same reading as the database's Val, so the zone lists and the marks agree.
    static const QRegularExpression leadingNumber(
        QStringLiteral(R"(^\s*([+-]?\d*(?:\.\d*)?(?:[eE][+-]?\d+)?))"));
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    bool ok = false;
    const double value = leadingNumber.match(compact).captured(1).toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<int> ZoneNumber(const QString &text, int zoneCount)
{
    const double value = ZoneTextValue(text);
    if (value != std::floor(value) || value < 1 || value > zoneCount)
        return std::nullopt;
    return int(value);
}
