#pragma once
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// A field's text read as a day and a time of day exactly as the engine's Format and date-part
// functions read it in a query: a stored day "yyyy-mm-dd" (a time "hh:mm[:ss]" may follow after
// a blank or "T"), a day "dd.mm.yyyy" (a time may follow after a blank), or a time alone
// "h:mm[:ss]" (on 30.12.1899). Blanks around the text do not count; without a time it is
// 00:00. False when the text is none of these or names no real day or time. For a program that
// walks the rows itself and must count them as a query would.
bool ReadStoredDateTime(QStringView text, QDate *date, QTime *time);

// The engine's weekday number of a day: Sunday 1 ... Saturday 7.
int EngineWeekday(const QDate &date);

// The engine's Format of a day and time with a date pattern ("yyyy", "ww", "yyyy\/mm", ...), as
// a query's Format gives it for a field whose text ReadStoredDateTime read.
QString FormatStoredDateTime(const QDate &date, const QTime &time, const QString &pattern);
