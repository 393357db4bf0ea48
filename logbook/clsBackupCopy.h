#pragma once
#include <QString>

class MurvexError;
class Hourglass;

// The one way the maintenance windows copy the database file: through the database engine,
// which copies it as a consistent database (also when a crash left a write unfinished) beside
// the target and replaces the target only when the copy is complete and on disk, so a failed
// copy leaves the previous file as it was. A target that is the database file itself is
// refused.
namespace clsBackupCopy {

// Error number of the refusal to copy the database onto itself.
constexpr int kTargetIsDatabase = 32101;

// True when both paths name the same file (symbolic links and "." / ".." resolved; a target
// that does not exist yet is compared through its folder).
bool SameFile(const QString &a, const QString &b);

// Copies source to target; throws MurvexError (70 access denied, 71 drive not ready, 76 path
// not found, kTargetIsDatabase, ...).
void CopyDatabase(const QString &source, const QString &target);

// The sentence that tells that another program holds the logbook, which every box about such
// a hold begins with.
QString InUseSentence();
// The box text for a logbook that another program holds (3218) during a copy or a compact.
QString InUseText();
// The box text for lookup lists that could not be loaded while another program holds the
// logbook.
QString ListsNotLoadedText();
// Shows the box for lists that could not be loaded while another program holds the logbook
// `pathDB` (`text`: its words; the lookup lists' when empty), unless a box of the running
// action told that hold already.
void TellListsNotLoaded(const QString &pathDB, const QString &text = QString());

// Shows the box for a failed file operation: Retry/Cancel for 70, 71 and a logbook that
// another program holds (3218), the refusal text for kTargetIsDatabase, "number,
// description" otherwise. True when the user chose Retry: the next try waits again for a
// logbook another program holds. An error whose cause a box of the action told already shows
// no box (false).
bool AskRetry(const MurvexError &error);

// Copies with the retry handling of AskRetry; the hourglass goes back to normal before a box.
// True when the copy was made.
bool CopyWithRetry(const QString &source, const QString &target, Hourglass &hourglass);
}
