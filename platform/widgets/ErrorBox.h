#pragma once
#include "platform/core/Errors.h"

#include <QString>

// The one error box of the program: "number, description" with the critical icon. A class
// member titles it "clsName - Member" (properties with " Get" / " Let"), a window procedure
// with the application name (an empty title).
void ShowErrorBox(int number, const QString &description, const QString &title = QString());
// An error whose outside cause a box of the running action told already shows no box; one
// that shows records its cause as told.
void ShowErrorBox(const MurvexError &error, const QString &title = QString());

// The same with what the failure left, on a line of its own: how far a command that stopped got
// ("5.400 von 24.576 Qsos gelöscht."), or what the user misses.
void ShowErrorBox(const MurvexError &error, const QString &title, const QString &outcome);

// For exceptions that are not ours (std::bad_alloc and the like).
void ShowErrorBox(const std::exception &error, const QString &title = QString());

// Whether the caller's box should tell `error`: false where a box of the running action told
// its outside cause (another program's hold, a full disk, a size limit at the same place)
// already. Where it should, the cause counts as told from now on, by the box the caller shows
// at once. Every box that tells such a cause asks this, so a failure gets exactly one box.
bool TellNow(const MurvexError &error);
bool TellNow(OutsideCause cause, const QString &place);
// For a box that nothing before it in its action can have told the same cause at the same
// place (it tells the action's first failure, and the action stops there): the cause counts
// as told from now on, by the box the caller shows at once, with nothing to ask.
void RecordTold(const MurvexError &error);

// Whether a failure with an outside cause came to a box while the object lived: told in its
// box, or spared one because a box of the action had told that cause before. Either way what
// ran meanwhile met the cause and did not get done. In the thread that made the object.
class OutsideCauseWatch {
public:
    OutsideCauseWatch();
    bool met() const;

private:
    quint64 m_before;
};

// The text shown when a key that should exist is no longer found.
inline const char *const kInconsistencyText = "Fehler - Inkonstistenz der Datenbank";
