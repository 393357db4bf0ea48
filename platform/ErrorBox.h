#pragma once
#include <QString>

class MurvexError;

// The one error box of the program: "number, description" with the critical icon. A class
// member titles it "clsName - Member" (properties with " Get" / " Let"), a window procedure
// with the application name (an empty title).
void ShowErrorBox(int number, const QString &description, const QString &title = QString());
void ShowErrorBox(const MurvexError &error, const QString &title = QString());
// After a fault that the user has been told of once for the whole run (the refused sign-on),
// error boxes with its number are not shown again: every later open fails the same way.
void TellErrorOnlyOnce(int number);
// Every number is told again (tests start each case afresh).
void ForgetToldErrors();

// For exceptions that are not ours (std::bad_alloc and the like).
void ShowErrorBox(const std::exception &error, const QString &title = QString());

// The text shown when a key that should exist is no longer found.
inline const char *const kInconsistencyText = "Fehler - Inkonstistenz der Datenbank";
