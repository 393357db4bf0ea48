#pragma once
#include "platform/core/Errors.h"

#include <QString>

// Error numbers of the database engine. Numbers that the program's callers test keep their
// well-known meaning; every error carries a German description.
namespace DbError {
enum : int {
    Overflow = 6,                 // "Überlauf"
    TypeMismatch = 13,            // "Typen unverträglich"
    InvalidUseOfNull = 94,        // "Unzulässige Verwendung von Null"
    InvalidArgument = 3001,
    NoCurrentRecord = 3021,
    DuplicateKey = 3022,
    UpdateWithoutEdit = 3020,
    FileNotFound = 3024,
    ReadOnlyObject = 3027,
    InvalidAccount = 3029,
    AccountNameInvalid = 3030,    // workgroup: no such account, or no valid name
    PasswordInvalid = 3031,       // workgroup: an empty password
    AccountExists = 3390,         // workgroup: the account exists already
    NoTransaction = 3034,         // commit or rollback without a transaction
    AlreadyExists = 3204,         // the file to be made exists already
    InvalidPath = 3044,
    FileLocked = 3050,            // the file is locked by another program
    CannotOpenFile = 3051,        // opened for writing but the file is write-protected
    TooFewParameters = 3061,      // an unknown name in SQL text
    SyntaxError = 3075,
    TableNotFound = 3078,
    NoCurrentIndex = 3019,
    RecordDeleted = 3167,
    FieldTooSmall = 3163,
    FieldNotUpdatable = 3164,
    NotAnIndex = 3015,
    FieldDefinedTwice = 3191,
    CouldNotUpdateLocked = 3218,
    NotSupported = 3251,
    ItemNotFound = 3265,
    IndexExists = 3284,
    RequiredIsNull = 3314,
    TableDoesNotExist = 3376,
    ObjectClosed = 3420,
    ConversionError = 3421,
    UnrecognizedFormat = 3343,
    Corrupt = 3049,
    DiskFull = 3035,
    IoError = 3043,
    EngineFault = 3000,           // any other failure of SQLite, with its own message
    // A read-only open of a file whose last write was interrupted (a rollback journal lies
    // beside it) that cannot be written to roll the journal back.
    InterruptedWrite = 3800,
    // SQLite ended an open transaction on its own after an error (a full disk, a failed
    // write) and threw its changes away: the connection writes nothing more until the caller
    // rolls the transaction back, so no change can land outside the transaction it opened.
    TransactionEnded = 3801,
};

// The German description of an engine error; "|" placeholders are filled from `detail`.
QString Description(int number, const QString &detail = QString());

// Whether an error is the table's refusal of one row (a duplicate key, a value too long, a
// missing required value, a value of the wrong kind), after which the file and an open
// transaction are as they were before the row.
bool RefusesRow(int number);

// 3218 for the database file `path` that another program holds: the engine's words, and what
// they mean for the user, who can repeat the action once the other program is done.
MurvexError HeldError(const QString &path);
// 3035 for a full disk under the database file `path`, naming the folder that ran full.
MurvexError DiskFullError(const QString &path);

// Throws MurvexError(number, Description(number, detail)).
[[noreturn]] void Raise(int number, const QString &detail = QString());
}
