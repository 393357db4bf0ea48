#include "logbook/QsoCellTexts.h"

#include <initializer_list>
#include <type_traits>

namespace {
bool isDigits(const QString &text, std::initializer_list<int> positions)
{
    for (int i : positions)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

int number(const QString &text, int from, int digits)
{
    int value = 0;
    for (int i = from; i < from + digits; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return value;
}

bool isDigits(QUtf8StringView text, std::initializer_list<int> positions)
{
    for (int i : positions)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

int number(QUtf8StringView text, int from, int digits)
{
    int value = 0;
    for (int i = from; i < from + digits; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}
}

QString QsoCellTexts::Shared(const QString &text)
{
    const auto it = m_texts.constFind(text);
    if (it != m_texts.constEnd())
        return *it;
    m_texts.insert(text);
    return text;
}

std::pair<QString, QString> QsoCellTexts::Day(const DbValue &value)
{
    if (value.isNull())
        return {};
    // A day in the store's own form "yyyy-mm-dd" is cut apart directly, and found again by
    // its number where it is all digits; any other value goes through the date conversion.
    const QString &stored = value.storedText();
    if (value.type() == DbValue::Type::Date && stored.size() == 10 && stored[4] == u'-'
        && stored[7] == u'-') {
        const bool digits = isDigits(stored, {0, 1, 2, 3, 5, 6, 8, 9});
        const int day = digits ? number(stored, 0, 4) * 10000 + number(stored, 5, 2) * 100
                                     + number(stored, 8, 2)
                               : 0;
        if (digits) {
            if (const auto it = m_dayNumbers.constFind(day); it != m_dayNumbers.constEnd())
                return *it;
        }
        auto it = m_days.constFind(stored);
        if (it == m_days.constEnd()) {
            const QStringView s(stored);
            QString sortable;
            sortable.reserve(8);
            sortable.append(s.mid(0, 4)).append(s.mid(5, 2)).append(s.mid(8, 2));
            QString shown;
            shown.reserve(10);
            shown.append(s.mid(8, 2)).append(u'.').append(s.mid(5, 2)).append(u'.').append(
                s.mid(0, 4));
            if (digits)
                return *m_dayNumbers.insert(day, {sortable, shown});
            it = m_days.insert(stored, {sortable, shown});
        }
        return *it;
    }
    const QDate day = value.toDate();
    return {day.toString(QStringLiteral("yyyyMMdd")), day.toString(QStringLiteral("dd.MM.yyyy"))};
}

QString QsoCellTexts::Time(const DbValue &value)
{
    if (value.isNull())
        return QString();
    // "hh:nn", cut from the stored "hh:mm:ss" where it can be; a time of digits is found
    // again by its hour and minute.
    const QString &stored = value.storedText();
    if (value.type() == DbValue::Type::Time && stored.size() == 8 && stored[2] == u':') {
        if (isDigits(stored, {0, 1, 3, 4})) {
            if (m_minutes.isEmpty())
                m_minutes.resize(100 * 100);
            QString &text = m_minutes[number(stored, 0, 2) * 100 + number(stored, 3, 2)];
            if (text.isNull())
                text = stored.left(5);
            return text;
        }
        auto it = m_times.constFind(stored);
        if (it == m_times.constEnd())
            it = m_times.insert(stored, stored.left(5));
        return *it;
    }
    return value.toTime().toString(QStringLiteral("HH:mm"));
}

bool QsoCellTexts::IsStoredDay(QUtf8StringView text)
{
    return text.size() == 10 && text[4] == '-' && text[7] == '-'
           && isDigits(text, {0, 1, 2, 3, 5, 6, 8, 9});
}

int QsoCellTexts::StoredDayNumber(QUtf8StringView text)
{
    return number(text, 0, 4) * 10000 + number(text, 5, 2) * 100 + number(text, 8, 2);
}

bool QsoCellTexts::IsStoredTime(QUtf8StringView text)
{
    return text.size() == 8 && text[2] == ':' && isDigits(text, {0, 1, 3, 4});
}

template <class Rows>
void QsoCellTexts::addDay(Rows &rows, const DbRowView &row, int column, bool sortable)
{
    // A day in the store's own form "yyyy-mm-dd" is cut apart directly; any other value goes
    // through the date conversion.
    if (row.IsText(column)) {
        const QUtf8StringView stored = row.Text(column);
        if (IsStoredDay(stored)) {
            const int year = number(stored, 0, 4), month = number(stored, 5, 2),
                      day = number(stored, 8, 2);
            if (sortable)
                rows.AddDay(year, month, day, ListRows::DayForm::Digits);
            rows.AddDay(year, month, day, ListRows::DayForm::Dotted);
            return;
        }
    }
    const DbValue value = row.Value(column);
    if constexpr (std::is_same_v<Rows, ListRows>) {
        if (sortable) {
            AddDay(rows, value);
            return;
        }
    }
    rows.AddText(Day(value).second);
}

template <class Rows>
void QsoCellTexts::addTime(Rows &rows, const DbRowView &row, int column)
{
    if (row.IsText(column)) {
        const QUtf8StringView stored = row.Text(column);
        if (IsStoredTime(stored)) {
            rows.AddTime(number(stored, 0, 2), number(stored, 3, 2));
            return;
        }
    }
    if constexpr (std::is_same_v<Rows, ListRows>)
        AddTime(rows, row.Value(column));
    else
        rows.AddText(Time(row.Value(column)));
}

void QsoCellTexts::AddDay(ListRows &rows, const DbRowView &row, int column, bool sortable)
{
    addDay(rows, row, column, sortable);
}

void QsoCellTexts::AddTime(ListRows &rows, const DbRowView &row, int column)
{
    addTime(rows, row, column);
}

void QsoCellTexts::AddDay(ReportRows &rows, const DbRowView &row, int column)
{
    addDay(rows, row, column, false);
}

void QsoCellTexts::AddTime(ReportRows &rows, const DbRowView &row, int column)
{
    addTime(rows, row, column);
}

QString QsoCellTexts::RowKey(qint64 number)
{
    // Made in one piece: the key of every row of a whole logbook.
    char digits[24];
    int n = 0;
    const bool negative = number < 0;
    quint64 rest = negative ? 0 - quint64(number) : quint64(number);
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    QString key;
    key.reserve(n + 3);
    key.append(u'I').append(u'L');
    if (negative)
        key.append(u'-');
    while (n > 0)
        key.append(QLatin1Char(digits[--n]));
    return key;
}

void QsoCellTexts::AddDay(ListRows &rows, const DbValue &value)
{
    const QString &stored = value.storedText();
    if (value.type() == DbValue::Type::Date && stored.size() == 10 && stored[4] == u'-' &&
        stored[7] == u'-' && isDigits(stored, {0, 1, 2, 3, 5, 6, 8, 9})) {
        const int year = number(stored, 0, 4), month = number(stored, 5, 2),
                  day = number(stored, 8, 2);
        rows.AddDay(year, month, day, ListRows::DayForm::Digits);
        rows.AddDay(year, month, day, ListRows::DayForm::Dotted);
        return;
    }
    const auto day = Day(value);
    rows.AddText(day.first);
    rows.AddText(day.second);
}

void QsoCellTexts::AddTime(ListRows &rows, const DbValue &value)
{
    const QString &stored = value.storedText();
    if (value.type() == DbValue::Type::Time && stored.size() == 8 && stored[2] == u':' &&
        isDigits(stored, {0, 1, 3, 4})) {
        rows.AddTime(number(stored, 0, 2), number(stored, 3, 2));
        return;
    }
    rows.AddText(Time(value));
}
