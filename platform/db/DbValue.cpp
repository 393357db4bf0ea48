#include "platform/db/DbValue.h"

#include "platform/db/DbErrors.h"

#include <QRegularExpression>
#include <cmath>
#include <cstring>

namespace {
const char *kDateStored = "yyyy-MM-dd";
const char *kTimeStored = "HH:mm:ss";

// A day given as "dd.mm.yyyy" (also d.m.yyyy) or as the stored "yyyy-mm-dd".
QDate ParseDateText(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression german(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})$)");
    static const QRegularExpression iso(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T].*)?$)");
    if (auto m = german.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

QTime ParseTimeText(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression re(R"(^(?:\d{4}-\d{2}-\d{2}[ T])?(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)");
    if (auto m = re.match(t); m.hasMatch())
        return QTime(m.captured(1).toInt(), m.captured(2).toInt(),
                     m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return {};
}

QString GermanNumber(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    text.replace('.', ',');
    return text;
}
}

DbValue::DbValue(QDate value)
{
    if (value.isValid()) {
        m_type = Type::Date;
        m_text = value.toString(kDateStored);
    }
}

DbValue::DbValue(QTime value)
{
    if (value.isValid()) {
        m_type = Type::Time;
        m_text = value.toString(kTimeStored);
    }
}

DbValue::DbValue(const QDateTime &value)
{
    if (value.isValid()) {
        m_type = Type::DateTime;
        m_text = value.toString("yyyy-MM-dd HH:mm:ss");
    }
}

QString DbValue::toString() const
{
    switch (m_type) {
    case Type::Null: DbError::Raise(DbError::InvalidUseOfNull);
    case Type::Bool: return m_int ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case Type::Int: return QString::number(m_int);
    case Type::Double: return GermanNumber(m_double);
    case Type::Text: return m_text;
    case Type::Date: return toDate().toString("dd.MM.yyyy");
    case Type::Time: return m_text;
    case Type::DateTime: {
        const QDateTime dt = toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString("dd.MM.yyyy");
        return dt.toString("dd.MM.yyyy HH:mm:ss");
    }
    }
    return {};
}

qint64 DbValue::toLongLong() const
{
    switch (m_type) {
    case Type::Null: DbError::Raise(DbError::InvalidUseOfNull);
    case Type::Bool:
    case Type::Int: return m_int;
    case Type::Double: return static_cast<qint64>(std::llround(m_double));
    case Type::Text: {
        bool ok = false;
        const QString t = m_text.trimmed();
        const qint64 v = t.toLongLong(&ok);
        if (ok) return v;
        QString d = t;
        d.replace(',', '.');
        const double dv = d.toDouble(&ok);
        if (ok) return static_cast<qint64>(std::llround(dv));
        DbError::Raise(DbError::TypeMismatch);
    }
    default: DbError::Raise(DbError::TypeMismatch);
    }
}

int DbValue::toInt() const
{
    const qint64 v = toLongLong();
    if (v < INT32_MIN || v > INT32_MAX)
        DbError::Raise(6);
    return static_cast<int>(v);
}

double DbValue::toDouble() const
{
    switch (m_type) {
    case Type::Null: DbError::Raise(DbError::InvalidUseOfNull);
    case Type::Bool:
    case Type::Int: return static_cast<double>(m_int);
    case Type::Double: return m_double;
    case Type::Text: {
        QString d = m_text.trimmed();
        d.replace(',', '.');
        bool ok = false;
        const double v = d.toDouble(&ok);
        if (!ok) DbError::Raise(DbError::TypeMismatch);
        return v;
    }
    default: DbError::Raise(DbError::TypeMismatch);
    }
}

bool DbValue::toBool() const
{
    switch (m_type) {
    case Type::Null: DbError::Raise(DbError::InvalidUseOfNull);
    case Type::Bool:
    case Type::Int: return m_int != 0;
    case Type::Double: return m_double != 0.0;
    case Type::Text: {
        const QString t = m_text.trimmed();
        if (t.compare("Wahr", Qt::CaseInsensitive) == 0 || t.compare("True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare("Falsch", Qt::CaseInsensitive) == 0 || t.compare("False", Qt::CaseInsensitive) == 0)
            return false;
        return toDouble() != 0.0;
    }
    default: DbError::Raise(DbError::TypeMismatch);
    }
}

QDate DbValue::toDate() const
{
    switch (m_type) {
    case Type::Null: DbError::Raise(DbError::InvalidUseOfNull);
    case Type::Date:
    case Type::DateTime:
    case Type::Text: {
        const QDate d = ParseDateText(m_text);
        if (!d.isValid()) DbError::Raise(DbError::TypeMismatch);
        return d;
    }
    default: DbError::Raise(DbError::TypeMismatch);
    }
}

QTime DbValue::toTime() const
{
    switch (m_type) {
    case Type::Null: DbError::Raise(DbError::InvalidUseOfNull);
    case Type::Date: return QTime(0, 0);
    case Type::Time:
    case Type::DateTime:
    case Type::Text: {
        const QTime t = ParseTimeText(m_text);
        if (!t.isValid()) DbError::Raise(DbError::TypeMismatch);
        return t;
    }
    default: DbError::Raise(DbError::TypeMismatch);
    }
}

QDateTime DbValue::toDateTime() const
{
    switch (m_type) {
    case Type::Null: DbError::Raise(DbError::InvalidUseOfNull);
    case Type::Date: return QDateTime(toDate(), QTime(0, 0));
    case Type::Time: return QDateTime(QDate(1899, 12, 30), toTime());
    case Type::DateTime:
    case Type::Text: {
        const QDate d = ParseDateText(m_text.section(' ', 0, 0));
        if (!d.isValid()) DbError::Raise(DbError::TypeMismatch);
        const QString rest = m_text.section(' ', 1);
        QTime t(0, 0);
        if (!rest.isEmpty()) {
            t = ParseTimeText(rest);
            if (!t.isValid()) DbError::Raise(DbError::TypeMismatch);
        }
        return QDateTime(d, t);
    }
    default: DbError::Raise(DbError::TypeMismatch);
    }
}

bool DbValue::operator==(const DbValue &other) const
{
    if (m_type != other.m_type) return false;
    switch (m_type) {
    case Type::Null: return true;
    case Type::Bool:
    case Type::Int: return m_int == other.m_int;
    case Type::Double: return m_double == other.m_double;
    default: return m_text == other.m_text;
    }
}

QString DbValue::debugText() const
{
    switch (m_type) {
    case Type::Null: return QStringLiteral("Null");
    case Type::Bool: return m_int ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int: return QString::number(m_int);
    case Type::Double: return QString::number(m_double, 'g', 15);
    case Type::Text: return "'" + m_text + "'";
    default: return "#" + m_text + "#";
    }
}

char *toString(const DbValue &value)
{
    const QByteArray bytes = value.debugText().toUtf8();
    char *out = new char[bytes.size() + 1];
    std::memcpy(out, bytes.constData(), bytes.size() + 1);
    return out;
}
