/*
 * Holds one database value as a tagged variant (null, bool, whole number, double, text, date,
 * time, date with time) and converts it on demand. Dates and times are kept as text in the stored
 * forms "yyyy-MM-dd", "HH:mm:ss" and "yyyy-MM-dd HH:mm:ss", and the conversions parse that text
 * again with the helpers in the anonymous namespace, which also accept German "d.m.yyyy" input.
 * Converting a null raises 94 (InvalidUseOfNull) and a value that cannot be converted raises 13
 * (TypeMismatch), both through DbError::Raise. toString renders German text: "Wahr"/"Falsch", a
 * decimal comma, "dd.mm.yyyy".
 */
#include "platform/db/DbValue.h"

#include "platform/db/DbErrors.h"

#include <QStringList>
#include <cmath>
#include <cstring>

namespace {
const char *kDateStored = "yyyy-MM-dd";
const char *kTimeStored = "HH:mm:ss";

// Reads `count` digits at `pos`; -1 when one of them is no digit.
int Digits(const QString &t, int pos, int count)
{
    if (pos < 0 || pos + count > t.size()) return -1;
    int v = 0;
    for (int i = pos; i < pos + count; ++i) {
        const ushort c = t[i].unicode();
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// A day given as "dd.mm.yyyy" (also d.m.yyyy) or as the stored "yyyy-mm-dd" (a time of day
// may follow the stored form).
QDate ParseDateText(const QString &text)
{
    const QString t = text.trimmed();
    // The stored form needs dashes at 4 and 7 and the text ending at 10 or going on with a space
    // or 'T': "2024-03-05 14:30" gives 5 March 2024. An impossible day such as "2024-02-30" builds
    // an invalid QDate, which callers reject.
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-' && (t.size() == 10 || t[10] == ' ' || t[10] == 'T')) {
        const int y = Digits(t, 0, 4), m = Digits(t, 5, 2), d = Digits(t, 8, 2);
        return (y < 0 || m < 0 || d < 0) ? QDate() : QDate(y, m, d);
    }
    const qsizetype dot1 = t.indexOf('.');
    const qsizetype dot2 = dot1 < 0 ? -1 : t.indexOf('.', dot1 + 1);
    // The German form needs one or two day digits, one or two month digits and exactly four year
    // digits: "5.3.2024" has dots at 1 and 3 and passes. "05.03.24" fails, and so does text with a
    // single dot, because dot2 - dot1 is then negative.
    if (dot1 < 1 || dot1 > 2 || dot2 - dot1 < 2 || dot2 - dot1 > 3 || t.size() - dot2 - 1 != 4)
        return {};
    const int d = Digits(t, 0, int(dot1));
    const int m = Digits(t, int(dot1 + 1), int(dot2 - dot1 - 1));
    const int y = Digits(t, int(dot2 + 1), 4);
    return (y < 0 || m < 0 || d < 0) ? QDate() : QDate(y, m, d);
}

// A time of day "hh:mm[:ss]" (h may be one digit); a stored date may stand before it.
QTime ParseTimeText(const QString &text)
{
    QString t = text.trimmed();
    // A stored date in front ("2024-03-05 14:30") is cut off, leaving "14:30".
    if (t.size() > 11 && t[4] == '-' && t[7] == '-' && (t[10] == ' ' || t[10] == 'T'))
        t = t.mid(11);
    const QStringList parts = t.split(':');
    // Two or three parts of one or two digits each; missing seconds stay 0, so "7:05" gives
    // 07:05:00. QTime rejects values out of range, such as hour 24.
    if (parts.size() < 2 || parts.size() > 3) return {};
    int values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts[i];
        if (p.isEmpty() || p.size() > 2) return {};
        values[i] = Digits(p, 0, int(p.size()));
        if (values[i] < 0) return {};
    }
    return QTime(values[0], values[1], values[2]);
}

QString GermanNumber(double value)
{
    // A whole number below 1e15 in size prints with no exponent or fraction (3.0 gives "3"); any
    // other value gets 15 significant digits with a comma, so 2.5 gives "2,5" and 1e20 gives
    // "1e+20".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    text.replace('.', ',');
    return text;
}
}

// An invalid date leaves the members as they were initialised, so the value keeps its default
// type.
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

// Called on a temporary, a text value hands its string over by move; every other type uses the
// const overload.
QString DbValue::toString() &&
{
    if (m_type == Type::Text)
        return std::move(m_text);
    return static_cast<const DbValue &>(*this).toString();
}

QString DbValue::toString() const &
{
    switch (m_type) {
    // Raise never returns, so the Null case cannot fall through into Bool.
    case Type::Null: DbError::Raise(DbError::InvalidUseOfNull);
    case Type::Bool: return m_int ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case Type::Int: return QString::number(m_int);
    case Type::Double: return GermanNumber(m_double);
    case Type::Text: return m_text;
    case Type::Date:
        // Rearranges the stored characters directly: "2024-03-05" becomes "05.03.2024".
        if (m_text.size() == 10 && m_text[4] == '-' && m_text[7] == '-') {
            // "yyyy-mm-dd" -> "dd.mm.yyyy" without a round trip through QDate.
            QString out(10, Qt::Uninitialized);
            const QChar *src = m_text.constData();
            QChar *dst = out.data();
            dst[0] = src[8]; dst[1] = src[9]; dst[2] = '.'; dst[3] = src[5]; dst[4] = src[6];
            dst[5] = '.'; dst[6] = src[0]; dst[7] = src[1]; dst[8] = src[2]; dst[9] = src[3];
            return out;
        }
        return toDate().toString("dd.MM.yyyy");
    // A time is shown exactly as stored, "HH:mm:ss".
    case Type::Time: return m_text;
    case Type::DateTime: {
        const QDateTime dt = toDateTime();
        // At midnight only the date is shown: "2024-03-05 00:00:00" becomes "05.03.2024".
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
    // llround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
    case Type::Double: return static_cast<qint64>(std::llround(m_double));
    case Type::Text: {
        bool ok = false;
        const QString t = m_text.trimmed();
        // Whole-number text is tried first; otherwise a comma is read as the decimal point, so "
        // 2,5 " gives 3. Grouped text such as "1.000,5" becomes "1.000.5", which fails and raises
        // 13.
        const qint64 v = t.toLongLong(&ok);
        if (ok) return v;
        QString d = t;
        d.replace(',', '.');
        const double dv = d.toDouble(&ok);
        if (ok) return static_cast<qint64>(std::llround(dv));
        DbError::Raise(DbError::TypeMismatch);
    }
    // Dates and times are never converted to numbers.
    default: DbError::Raise(DbError::TypeMismatch);
    }
}

int DbValue::toInt() const
{
    const qint64 v = toLongLong();
    // For example, 3000000000 fits in qint64 but not in int, so it raises 6 (Overflow).
    if (v < INT32_MIN || v > INT32_MAX)
        DbError::Raise(DbError::Overflow);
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
        // Text values go through the same parser as stored dates, so a Text "5.3.2024" converts as
        // well.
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
    // A pure date carries no time of day, so it reads as midnight.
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
    // A time alone is placed on the fixed day 30 Dec 1899.
    case Type::Time: return QDateTime(QDate(1899, 12, 30), toTime());
    case Type::DateTime:
    case Type::Text: {
        // The text is split at its first space: "05.03.2024 14:30" gives 5 March 2024 at 14:30:00,
        // and a date without a time part gives midnight.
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
    // Values of different types never compare equal, so Int 1 and Double 1.0 differ, and so do a
    // Date and a Text with the same characters; two nulls are equal.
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
    // Dates and times show their stored text between '#' signs.
    default: return "#" + m_text + "#";
    }
}

// The buffer comes from new[] and belongs to the caller, who frees it with delete[]. The copy
// takes size + 1 bytes so that the terminating zero of the UTF-8 debugText comes along.
char *toString(const DbValue &value)
{
    const QByteArray bytes = value.debugText().toUtf8();
    char *out = new char[bytes.size() + 1];
    std::memcpy(out, bytes.constData(), bytes.size() + 1);
    return out;
}
