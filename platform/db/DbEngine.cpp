#include "platform/db/DbEngine.h"

#include "platform/db/DbErrors.h"
#include "platform/db/detail/Connection.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>

namespace {
struct EngineState {
    QString systemDb;
    QString user;
    QString password;
    DBEngine::SecuredOpenCheck securedCheck;
    int busyTimeout = 5000;
    DBEngine::WriteProtectedProbe writeProtected;
};

EngineState &State()
{
    static EngineState state;
    return state;
}

// Opens the file with SQLite, never creating it.
dbdetail::SqliteHandle OpenHandle(const QString &path, bool readOnly)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || info.isDir())
        DbError::Raise(DbError::InvalidPath, path);
    if (!info.exists()) {
        if (!info.absoluteDir().exists())
            DbError::Raise(DbError::InvalidPath, path);
        DbError::Raise(DbError::FileNotFound, path);
    }
    // SQLite takes an empty file for an empty database; no logbook is empty.
    if (info.size() == 0)
        DbError::Raise(DbError::UnrecognizedFormat, path);
    return dbdetail::OpenSqlite(path,
                                (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                                    | SQLITE_OPEN_NOMUTEX,
                                State().busyTimeout);
}

bool WriteProtected(const QString &path)
{
    const auto &probe = State().writeProtected;
    return probe ? probe(path) : !QFileInfo(path).isWritable();
}

// The first read of a file: its header's application id, which marks a secured logbook. The
// read also finds out whether the file is a database at all (3343) and whether a write was
// interrupted there (a hot rollback journal, InterruptedWrite on a read-only handle).
int ReadApplicationId(sqlite3 *db, const QString &path)
{
    dbdetail::Statement stmt(db, "PRAGMA application_id", path);
    return stmt.step() ? sqlite3_column_int(stmt, 0) : 0;
}

struct OpenedFile {
    dbdetail::SqliteHandle db;
    int applicationId = 0;
};

OpenedFile OpenFile(const QString &path, bool readOnly)
{
    OpenedFile file{OpenHandle(path, readOnly)};
    try {
        file.applicationId = ReadApplicationId(file.db.get(), path);
        return file;
    } catch (const MurvexError &error) {
        if (!readOnly || error.number() != DbError::InterruptedWrite)
            throw;
    }
    // A write of an earlier run was cut off and left its journal: a read-only handle cannot
    // roll it back. One open for writing does (its first read restores the file), and the
    // read-only open goes on. A file that cannot be written stays unreadable until it can.
    file.db.reset();
    if (WriteProtected(path))
        DbError::Raise(DbError::InterruptedWrite, path);
    ReadApplicationId(OpenHandle(path, false).get(), path);
    file.db = OpenHandle(path, true);
    file.applicationId = ReadApplicationId(file.db.get(), path);
    return file;
}
}

Database OpenDatabase(const QString &path, bool /*exclusive*/, bool readOnly)
{
    OpenedFile file = OpenFile(path, readOnly);
    if (!readOnly && (sqlite3_db_readonly(file.db.get(), "main") == 1 || WriteProtected(path)))
        DbError::Raise(DbError::CannotOpenFile, path);
    if (file.applicationId == DBEngine::kSecuredApplicationId) {
        const auto &check = State().securedCheck;
        if (!check || !check())
            DbError::Raise(DbError::InvalidAccount);
    }
    Database database;
    database.m_conn = std::make_shared<dbdetail::Connection>(std::move(file.db), path, readOnly);
    return database;
}

namespace {
// Runs a VACUUM statement; its failures name the file it writes (the statement's path).
void RunVacuum(dbdetail::Statement &vacuum)
{
    try {
        vacuum.run();
    } catch (const MurvexError &error) {
        // A full disk is told as for any other write of a file, with the file's name.
        if (error.number() == DbError::DiskFull)
            throw OsError::WriteError(vacuum.path(), ENOSPC);
        throw;
    }
}
}

namespace DBEngine {
void SetSystemDB(const QString &path) { State().systemDb = path; }
QString SystemDB() { return State().systemDb; }
void SetDefaultUser(const QString &user) { State().user = user; }
QString DefaultUser() { return State().user; }
void SetDefaultPassword(const QString &password) { State().password = password; }
QString DefaultPassword() { return State().password; }
void SetSecuredOpenCheck(SecuredOpenCheck check) { State().securedCheck = std::move(check); }
void SetBusyTimeout(int milliseconds) { State().busyTimeout = milliseconds; }
void SetWriteProtectedProbe(WriteProtectedProbe probe) { State().writeProtected = std::move(probe); }

QStringList RepairDatabase(const QString &path)
{
    Database db = OpenDatabase(path, false, false);
    QStringList findings;
    {
        dbdetail::Statement check(db.Handle(), "PRAGMA integrity_check", path);
        while (check.step()) {
            const QString line = check.text(0);
            if (line != "ok")
                findings << line;
        }
    }
    char *message = nullptr;
    const int rc = sqlite3_exec(db.Handle(), "REINDEX", nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        findings << QString::fromUtf8(message ? message : "REINDEX");
    sqlite3_free(message);
    return findings;
}

void CompactDatabase(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target))
        DbError::Raise(DbError::AlreadyExists, target);
    Database db = OpenDatabase(source, false, true);
    dbdetail::Statement vacuum(db.Handle(), "VACUUM INTO ?1", target);
    vacuum.bindText(1, target);
    RunVacuum(vacuum);
}

void CompactInPlace(const QString &path)
{
    Database db = OpenDatabase(path, false, false);
    dbdetail::Statement vacuum(db.Handle(), "VACUUM", path);
    RunVacuum(vacuum);
}

void CopyDatabase(const QString &source, const QString &target)
{
    FileOps::CopyThrough(source, target, [&](const QString &partial) {
        OpenedFile from = OpenFile(source, true);
        dbdetail::SqliteHandle to = dbdetail::OpenSqlite(
            partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, State().busyTimeout);
        // The new file needs no journal of its own: it is not in place before it is complete.
        sqlite3_exec(to.get(), "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
        sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.db.get(), "main");
        if (!backup)
            dbdetail::RaiseSqliteError(to.get(), sqlite3_errcode(to.get()), target);
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE)
            return;
        // Another program took the file while it was copied: told as for any other lock.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            DbError::Raise(DbError::CouldNotUpdateLocked);
        // The source was read and checked when it opened: what fails now is the writing. A
        // full disk is told as for any other write of a file, with the file's name, and so is
        // any cause the system named for the new file (a file-size limit, a quota).
        if ((rc & 0xff) == SQLITE_FULL)
            throw OsError::WriteError(target, ENOSPC);
        dbdetail::RaiseSqliteError(to.get(), rc, target);
    });
}

bool InUseByAnotherProgram(const QString &path)
{
    try {
        OpenFile(path, true);
    } catch (const MurvexError &error) {
        return error.number() == DbError::CouldNotUpdateLocked;
    }
    return false;
}
}
