#include "platform/db/DbEngine.h"

#include "platform/db/DbErrors.h"
#include "platform/db/detail/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Opens the file with SQLite, never creating it. Returns the handle or raises.
sqlite3 *OpenHandle(const QString &path, bool readOnly)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || info.isDir())
        DbError::Raise(DbError::InvalidPath, path);
    if (!info.exists()) {
        if (!info.absoluteDir().exists())
            DbError::Raise(DbError::InvalidPath, path);
        DbError::Raise(DbError::FileNotFound, path);
    }
    sqlite3 *db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        if (!readOnly && (rc & 0xff) == SQLITE_CANTOPEN)
            DbError::Raise(DbError::CannotOpenFile, path);
        DbError::Raise(DbError::IoError, path);
    }
    return db;
}

// The file header tells whether the file is a database at all, and whether it is marked as
// secured (application id at offset 68, big-endian).
int ReadHeader(sqlite3 *db, const QString &path)
{
    QByteArray header(100, '\0');
    // Read through the file SQLite has open already; fall back to opening it here.
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->xRead(file, header.data(), 100, 0) != SQLITE_OK) {
        QFile plain(path);
        if (!plain.open(QIODevice::ReadOnly))
            DbError::Raise(QFileInfo(path).isReadable() ? DbError::IoError
                                                         : DbError::CannotOpenFile,
                           path);
        header = plain.read(100);
    }
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        DbError::Raise(DbError::UnrecognizedFormat, path);
    const auto *b = reinterpret_cast<const unsigned char *>(header.constData()) + 68;
    return int((quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3]);
}
}

Database OpenDatabase(const QString &path, bool /*exclusive*/, bool readOnly)
{
    sqlite3 *db = OpenHandle(path, readOnly);
    auto conn = std::make_shared<dbdetail::Connection>(db, path, readOnly);
    sqlite3_busy_timeout(db, State().busyTimeout);
    sqlite3_extended_result_codes(db, 1);
    const int applicationId = ReadHeader(db, path);
    const auto &probe = State().writeProtected;
    const bool writeProtected = probe ? probe(path) : !QFileInfo(path).isWritable();
    if (!readOnly && (sqlite3_db_readonly(db, "main") == 1 || writeProtected))
        DbError::Raise(DbError::CannotOpenFile, path);
    if (applicationId == DBEngine::kSecuredApplicationId) {
        const auto &check = State().securedCheck;
        if (!check || !check())
            DbError::Raise(DbError::InvalidAccount);
    }
    Database database;
    database.m_conn = conn;
    return database;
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
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db.Handle(), "PRAGMA integrity_check", -1, &raw, nullptr)
            != SQLITE_OK)
            DbError::Raise(DbError::Corrupt, path);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            const QString line =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
            if (line != "ok")
                findings << line;
        }
        sqlite3_finalize(raw);
        if (rc != SQLITE_DONE)
            DbError::Raise(DbError::Corrupt, path);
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
        DbError::Raise(3204, target);   // the target exists already
    Database db = OpenDatabase(source, false, true);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), "VACUUM INTO ?1", -1, &stmt, nullptr) != SQLITE_OK)
        DbError::Raise(DbError::IoError, source);
    const QByteArray file = QFile::encodeName(target);
    sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        DbError::Raise(DbError::IoError, target);
}
}
