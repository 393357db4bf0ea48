#pragma once
#include <QString>
#include <QStringList>

// The secured set-up. A workgroup file is an SQLite file of accounts, each with an Argon2id
// hash of its password. A logbook file marked as secured in its header opens only after the
// engine-wide sign-on (workgroup file, account and password, set once at start) has been
// verified against that workgroup; otherwise every open fails with error 3029.
//
// This protects the logbook inside the program only: the files themselves are protected by
// the file system's permissions.
namespace Workgroup {

// The header mark of a workgroup file (PRAGMA application_id), "MRVW".
constexpr int kWorkgroupApplicationId = 0x4D525657;

// The longest password the sign-on dialog takes, and so the workgroup tool.
constexpr int kMaxPasswordLength = 128;

// Administration of a workgroup file. Failures throw MurvexError with a German description.
// Account names lose their leading and trailing blanks and compare with full case folding
// ("Jürgen" and "JÜRGEN" are one account, and so are "Straße" and "STRASSE"); passwords must hold more than blanks and be at
// most kMaxPasswordLength characters. Remove and SetPassword return the account's name as
// stored.
void CreateWorkgroup(const QString &path);
void AddAccount(const QString &path, const QString &account, const QString &password);
QString RemoveAccount(const QString &path, const QString &account);
QString SetPassword(const QString &path, const QString &account, const QString &password);
QStringList Accounts(const QString &path);
// The account's name as stored; throws 3030 when there is no such account, and the file's
// errors (3024 missing, 3044 unreadable, 3343 no workgroup file).
QString StoredAccountName(const QString &path, const QString &account);
// Refuses an empty or blank password, or one longer than kMaxPasswordLength (3031).
void CheckNewPassword(const QString &password);

// True when the account exists in the workgroup file and the password matches. A missing,
// unreadable or foreign file, an unknown account and a wrong password all give false.
bool VerifyAccount(const QString &path, const QString &account, const QString &password);
// The same check for the sign-on, which tells the file's faults apart: a missing or
// unreadable workgroup file, or one that is none, throws its engine error naming the file
// (3024, 3044, 3343); only a wrong account or password gives false.
bool CheckAccount(const QString &path, const QString &account, const QString &password);
// Only the file's part of that check, made before anyone is asked for a password.
void CheckWorkgroupFile(const QString &path);

// Marks a logbook file as secured, or removes the mark. The file must be a logbook file
// (not a workgroup file); failures throw MurvexError.
void SetSecured(const QString &logbookPath, bool secured);
bool IsSecured(const QString &logbookPath);

// The engine-wide sign-on: sets the engine's SystemDB, DefaultUser and DefaultPassword in this
// order and lets secured files open once the account has been verified. The verification
// runs on the first open of a secured file and its result is kept for the rest of the run
// (Argon2id is slow on purpose).
void SignOn(const QString &systemDb, const QString &account, const QString &password);
// Verifies the sign-on now, as CheckAccount does (the file's faults throw), and keeps the
// result for the run: the first open of a secured file does not verify again. False when
// there is no sign-on or the account or password is refused.
bool CheckSignOn();
// Back to the engine's defaults: no sign-on, secured files refuse to open.
void SignOff();

}
