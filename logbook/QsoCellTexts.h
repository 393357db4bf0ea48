#pragma once
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/pages/ListRows.h"
#include "platform/pages/ReportRows.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <utility>

// The cell texts that the QSO lists and reports make from stored values. Texts that repeat
// from row to row (bands, modes, reports, days, times, QSL states) are made once and shared by
// every row showing them, so a list of a whole logbook stays small and quick to fill. One
// object serves one fill.
class QsoCellTexts {
public:
    // The text, or an equal text made before (sharing its storage).
    QString Shared(const QString &text);

    // A day as "yyyymmdd" (sorts in date order) and as "dd.mm.yyyy"; Null gives two empty
    // texts. A value that is no date fails as the engine's conversion does.
    std::pair<QString, QString> Day(const DbValue &value);

    // A time of day as "hh:nn"; Null gives "".
    QString Time(const DbValue &value);

    // The same two day cells and the time cell added to list rows, a value in the store's own
    // form kept as a value (see ListRows).
    void AddDay(ListRows &rows, const DbValue &value);
    void AddTime(ListRows &rows, const DbValue &value);
    // The same from a column of a row as the engine hands it over; `sortable` false adds only
    // the day as shown.
    void AddDay(ListRows &rows, const DbRowView &row, int column, bool sortable = true);
    void AddTime(ListRows &rows, const DbRowView &row, int column);
    // The day as shown and the time to a report's rows.
    void AddDay(ReportRows &rows, const DbRowView &row, int column);
    void AddTime(ReportRows &rows, const DbRowView &row, int column);

    // A day in the store's own form "yyyy-mm-dd", and a time in its "hh:mm:ss" (hour and
    // minute digits), as the engine hands them over.
    static bool IsStoredDay(QUtf8StringView text);
    // The digits of a day in that form as one number, yyyymmdd.
    static int StoredDayNumber(QUtf8StringView text);
    static bool IsStoredTime(QUtf8StringView text);

    // The key of a QSO's list row: "IL" and its number.
    static QString RowKey(qint64 number);

private:
    template <class Rows>
    void addDay(Rows &rows, const DbRowView &row, int column, bool sortable);
    template <class Rows>
    void addTime(Rows &rows, const DbRowView &row, int column);

    QSet<QString> m_texts;
    QHash<QString, std::pair<QString, QString>> m_days;
    QHash<int, std::pair<QString, QString>> m_dayNumbers; // by yyyymmdd
    QHash<QString, QString> m_times;
    QList<QString> m_minutes; // by hh * 100 + mm
};
