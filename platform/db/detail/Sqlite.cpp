#include "platform/db/detail/Sqlite.h"

#include "platform/core/Errors.h"
#include "platform/db/DbErrors.h"
#include "platform/db/detail/HeldFile.h"
#include "platform/db/detail/WriteWatch.h"
#include "platform/files/HoldWait.h"
#include "platform/files/OsError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace dbdetail {

namespace {
// Whether SQLite failed to put data into one of the files of a database (the file itself, its
// journal, a temporary file of a VACUUM), as opposed to reading it.
bool IsFailedWrite(int extended)
{
    return extended == SQLITE_IOERR_WRITE || extended == SQLITE_IOERR_FSYNC
           || extended == SQLITE_IOERR_DIR_FSYNC || extended == SQLITE_IOERR_TRUNCATE;
}

// The system's error number behind SQLite's last I/O failure, 0 when it named none. SQLite
// keeps it for the connection when the journal or a temporary file failed; a failed write of
// the database file itself is kept by that file, since the rollback after it overwrites errno.
int SystemErrorOf(sqlite3 *db)
{
    if (!db)
        return 0;
    int code = sqlite3_system_errno(db);
    if (code == 0 && sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &code) != SQLITE_OK)
        code = 0;
    return code;
}
}

// SQLite asks this after each try that found the file held, until it answers 0; a new hold
// starts with count 0.
struct BusyWait {
    QString name;
    std::chrono::milliseconds time{0};
    std::optional<HoldWait::Wait> wait;

    static int Pause(void *self, int count)
    {
        auto *busy = static_cast<BusyWait *>(self);
        if (count == 0 || !busy->wait)
            busy->wait.emplace(busy->name, HoldWait::Clock::now() + busy->time);
        return busy->wait->pause() ? 1 : 0;
    }
};

void RaiseSqliteError(sqlite3 *db, int rc, const QString &path, const QString &context)
{
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db))
                               : QString::fromUtf8(sqlite3_errstr(rc));
    // A temporary file that could not be written is the temporary folder's failure, not the
    // database file's: told as that folder's, whatever the statement was.
    const auto failed = TakeFailedWrite();
    if (failed && failed->temporary && ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR))
        throw TemporaryFolderError(failed->code);
    static const QRegularExpression checkName(R"(CHECK constraint failed: (\w+))");
    static const QRegularExpression notNull(R"(NOT NULL constraint failed: [\w]+\.(\w+))");
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY
            || extended == SQLITE_CONSTRAINT_ROWID)
            DbError::Raise(DbError::DuplicateKey);
        if (extended == SQLITE_CONSTRAINT_NOTNULL) {
            const auto m = notNull.match(message);
            DbError::Raise(DbError::RequiredIsNull, m.hasMatch() ? m.captured(1) : QString());
        }
        if (extended == SQLITE_CONSTRAINT_CHECK) {
            const auto m = checkName.match(message);
            if (m.hasMatch() && m.captured(1).startsWith("len_"))
                DbError::Raise(DbError::FieldTooSmall);
            if (m.hasMatch() && m.captured(1).startsWith("req_"))
                DbError::Raise(DbError::RequiredIsNull, m.captured(1).mid(4));
        }
        DbError::Raise(DbError::ConversionError);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Also where SQLite answers at once, without a wait (a wait that ran out earlier in
        // the action, or one that could only deadlock): the cause is the same hold.
        throw DbError::HeldError(path);
    case SQLITE_READONLY:
        if (extended == SQLITE_READONLY_ROLLBACK)
            DbError::Raise(DbError::InterruptedWrite, path);
        DbError::Raise(DbError::ReadOnlyObject);
    case SQLITE_NOTADB: DbError::Raise(DbError::UnrecognizedFormat, path);
    case SQLITE_CORRUPT: DbError::Raise(DbError::Corrupt, path);
    case SQLITE_FULL: throw DbError::DiskFullError(path);
    case SQLITE_IOERR:
        if (const int code = !IsFailedWrite(extended)       ? 0
                             : failed && failed->code != 0 ? failed->code
                                                           : SystemErrorOf(db))
            throw OsError::WriteError(path, code);
        DbError::Raise(DbError::IoError, path);
    case SQLITE_CANTOPEN: DbError::Raise(DbError::IoError, path);
    case SQLITE_MISMATCH: DbError::Raise(DbError::ConversionError);
    default: break;
    }
    static const QRegularExpression noTable(R"(no such table: (?:\w+\.)?(.+))");
    static const QRegularExpression noColumn(R"(no such column: (.+))");
    static const QRegularExpression noIndex(R"(no such index: (.+))");
    if (auto m = noTable.match(message); m.hasMatch())
        DbError::Raise(DbError::TableNotFound, m.captured(1));
    if (auto m = noColumn.match(message); m.hasMatch())
        DbError::Raise(DbError::TooFewParameters, m.captured(1));
    if (auto m = noIndex.match(message); m.hasMatch())
        DbError::Raise(DbError::ItemNotFound);
    if (message.contains("duplicate column name"))
        DbError::Raise(DbError::FieldDefinedTwice, context);
    if (message.contains("already exists") && message.startsWith("index"))
        DbError::Raise(DbError::IndexExists);
    if (message.contains("syntax error") || message.contains("incomplete input")
        || message.contains("unrecognized token"))
        DbError::Raise(DbError::SyntaxError, context);
    throw MurvexError(DbError::EngineFault, "Fehler im Datenbankmodul (" + message + ").");
}

void CloseSqlite::operator()(sqlite3 *db) const
{
    // A statement still alive keeps the connection beyond this, while its wait goes now:
    // such a statement waits as SQLite itself does.
    if (busyWait)
        sqlite3_busy_timeout(db, int(busyWait->time.count()));
    sqlite3_close_v2(db);
}

SqliteHandle OpenSqlite(const QString &path, int flags, int busyTimeoutMs)
{
    InstallWriteWatch();
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   flags | SQLITE_OPEN_EXRESCODE, nullptr);
    // SQLite hands out a handle even when the open fails; it closes with the holder.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        if ((flags & SQLITE_OPEN_READWRITE) && (rc & 0xff) == SQLITE_CANTOPEN)
            DbError::Raise(DbError::CannotOpenFile, path);
        RaiseSqliteError(raw, rc, path, path);
    }
    sqlite3_extended_result_codes(raw, 1);
    auto &busy = db.get_deleter().busyWait;
    busy = std::make_shared<BusyWait>();
    busy->name = QFileInfo(path).absoluteFilePath();
    busy->time = std::chrono::milliseconds(busyTimeoutMs);
    sqlite3_busy_handler(raw, &BusyWait::Pause, busy.get());
    return db;
}

SqliteHandle OpenHeldFile(int fd, const QString &path)
{
    InstallWriteWatch();
    auto held = std::make_shared<HeldFileName>(fd, path);
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(held->name().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX
                                       | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    SqliteHandle db(raw);
    db.get_deleter().held = std::move(held);
    // Only the system can refuse the open, when it cannot give the file another descriptor
    // (too many open files): told as its cause, naming the file.
    if (rc != SQLITE_OK) {
        const int code = raw ? sqlite3_system_errno(raw) : 0;
        if ((rc & 0xff) == SQLITE_CANTOPEN)
            throw OsError::WriteError(path, code != 0 ? code : EIO);
        RaiseSqliteError(raw, rc, path, path);
    }
    sqlite3_extended_result_codes(raw, 1);
    // The file takes no journal: it is not in place before it is complete, and a failed copy
    // is removed as a whole.
    Statement(raw, "PRAGMA journal_mode = OFF", path).run();
    return db;
}

Statement::Statement(sqlite3 *db, const QByteArray &sql, const QString &path,
                     unsigned int prepareFlags)
    : m_path(path)
{
    const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), prepareFlags,
                                      &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        RaiseSqliteError(db, rc, path, QString::fromUtf8(sql));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_path(std::move(other.m_path))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool Statement::step()
{
    ForgetFailedWrite();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    RaiseSqliteError(sqlite3_db_handle(m_stmt), rc, m_path,
                     QString::fromUtf8(sqlite3_sql(m_stmt)));
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

void Statement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bindInt64(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

QString Statement::text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(text, text ? sqlite3_column_bytes(m_stmt, column) : 0);
}

}
