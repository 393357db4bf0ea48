#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

// One value of a database field: Null, a boolean, a whole number, a double, a text, a date
// (a day), a time of day or a date with time. Null and the empty text are different values.
//
// The strict readers (toString, toInt, toDate, ...) fail with engine error 94 on Null, as a
// field that the reader does not accept as Null must; the *OrEmpty / *OrZero readers take Null
// as "" or 0. Dates read as text give "dd.mm.yyyy", times "hh:mm:ss"; a text in one of these
// forms reads as a date or time.
class DbValue {
public:
    enum class Type { Null, Bool, Int, Double, Text, Date, Time, DateTime };

    DbValue() = default;                       // Null
    DbValue(std::nullptr_t) {}                 // Null
    DbValue(bool value) : m_type(Type::Bool), m_int(value ? -1 : 0) {}
    DbValue(int value) : m_type(Type::Int), m_int(value) {}
    DbValue(qint64 value) : m_type(Type::Int), m_int(value) {}
    DbValue(long value) : m_type(Type::Int), m_int(value) {}
    DbValue(double value) : m_type(Type::Double), m_double(value) {}
    DbValue(const QString &value) : m_type(Type::Text), m_text(value) {}
    DbValue(QString &&value) : m_type(Type::Text), m_text(std::move(value)) {}
    DbValue(const char *value) : m_type(Type::Text), m_text(QString::fromUtf8(value)) {}
    DbValue(QDate value);                      // Null when the date is invalid
    DbValue(QTime value);                      // Null when the time is invalid
    DbValue(const QDateTime &value);           // Null when invalid

    static DbValue Null() { return DbValue(); }

    // For the engine layer: a date, time or date-time from its stored text ("yyyy-mm-dd",
    // "hh:mm:ss", "yyyy-mm-dd hh:mm:ss"), taken as it stands; and that stored text back.
    static DbValue FromStored(Type type, QString stored)
    {
        DbValue v;
        v.m_type = type;
        v.m_text = std::move(stored);
        return v;
    }
    const QString &storedText() const { return m_text; }

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isText() const { return m_type == Type::Text; }

    // Strict readers: Null fails with error 94, an unconvertible value with error 13.
    QString toString() const &;
    QString toString() &&;   // a text value hands its text over without a copy
    qint64 toLongLong() const;
    int toInt() const;
    double toDouble() const;
    bool toBool() const;       // any number other than 0 is True; "Wahr"/"True"/"-1" too
    QDate toDate() const;      // a date, date-time, or a text "dd.mm.yyyy" / "yyyy-mm-dd"
    QTime toTime() const;      // a time, date-time, or a text "hh:mm[:ss]"
    QDateTime toDateTime() const;

    // Lenient readers: Null gives "" / 0 / false.
    QString toStringOrEmpty() const & { return isNull() ? QString() : toString(); }
    QString toStringOrEmpty() && { return isNull() ? QString() : std::move(*this).toString(); }
    qint64 toLongLongOrZero() const { return isNull() ? 0 : toLongLong(); }
    int toIntOrZero() const { return isNull() ? 0 : toInt(); }
    double toDoubleOrZero() const { return isNull() ? 0.0 : toDouble(); }

    // Same type and value (Null equals Null; texts compare exactly).
    bool operator==(const DbValue &other) const;
    bool operator!=(const DbValue &other) const { return !(*this == other); }

    // A readable form for test output and logs ("Null", "'text'", "12", "#2000-02-29#").
    QString debugText() const;

private:
    Type m_type = Type::Null;
    qint64 m_int = 0;
    double m_double = 0.0;
    QString m_text;     // the text, or the stored form of a date/time ("yyyy-mm-dd", ...)
};

char *toString(const DbValue &value);   // QtTest prints values with this
