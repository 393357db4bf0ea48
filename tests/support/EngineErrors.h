#pragma once
#include "platform/core/Errors.h"
#include "platform/db/DbErrors.h"

#include <QString>
#include <functional>

// Tests name engine errors by their DbError names:
//   QCOMPARE(ErrorOf([&] { OpenDatabase(path); }), DbError::FileNotFound);
//   QVERIFY(box.text.startsWith(ErrorBoxStart(DbError::FileNotFound)));

// The number of the error an action throws, 0 when it throws none.
inline int ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const MurvexError &error) {
        return error.number();
    }
    return 0;
}

// How an error box begins for an error: its number and ", ".
inline QString ErrorBoxStart(int number)
{
    return QString::number(number) + QStringLiteral(", ");
}
