#include "startup/modSQLDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

QString SQLDate(const QVariant &value)
{
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else if (value.typeId() == QMetaType::QString)
        date = QDate::fromString(value.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("'#'MM'/'dd'/'yyyy'#'"));
}

QString SQLTime(const QVariant &value)
{
    QTime time;
    if (value.typeId() == QMetaType::QTime)
        time = value.toTime();
    else if (value.typeId() == QMetaType::QDateTime)
        time = value.toDateTime().time();
    else if (value.typeId() == QMetaType::QString)
        time = QTime::fromString(value.toString().trimmed(), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return QString();
    return time.toString(QStringLiteral("'#'HH:mm:ss'#'"));
}
