#pragma once
#include <QString>

class MurvexError;

// The one error box of the program: "number, description" with the critical icon. A class
// member titles it "clsName - Member" (properties with " Get" / " Let"), a window procedure
// with the application name (an empty title).
void ShowErrorBox(int number, const QString &description, const QString &title = QString());
// An error the user has been told of earlier in the same action shows no box.
void ShowErrorBox(const MurvexError &error, const QString &title = QString());

// For exceptions that are not ours (std::bad_alloc and the like).
void ShowErrorBox(const std::exception &error, const QString &title = QString());

// The text shown when a key that should exist is no longer found.
inline const char *const kInconsistencyText = "Fehler - Inkonstistenz der Datenbank";
