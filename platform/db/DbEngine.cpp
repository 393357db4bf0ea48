#include "platform/db/DbEngine.h"

#include "platform/db/DbErrors.h"
#include "platform/db/Transaction.h"
#include "platform/db/detail/Connection.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/db/detail/WriteWatch.h"
#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct EngineState {
    QString systemDb;
    QString user;
    QString password;
    DBEngine::SecuredOpenCheck securedCheck;
    int busyTimeout = 5000;
    DBEngine::WriteProtectedProbe writeProtected;
    DBEngine::FreeSpaceProbe freeSpace;
    std::function<void()> afterLook;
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

// The first column of the first row of `sql`, 0 where there is none.
qint64 Number(sqlite3 *db, const char *sql, const QString &path)
{
    dbdetail::Statement stmt(db, sql, path);
    return stmt.step() ? sqlite3_column_int64(stmt, 0) : 0;
}

// The first read of a file: its header's application id, which marks a secured logbook. The
// read also finds out whether the file is a database at all (3343) and whether a write was
// interrupted there (a hot rollback journal, InterruptedWrite on a read-only handle).
int ReadApplicationId(sqlite3 *db, const QString &path)
{
    return int(Number(db, "PRAGMA application_id", path));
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
// Runs a statement that writes the file; a full disk is told as for any other write of a
// file, with the file's name (the temporary folder's own failures name that folder).
template <typename Work>
auto Writing(const QString &path, Work &&work) -> decltype(work())
{
    try {
        return work();
    } catch (const MurvexError &error) {
        if (error.number() == DbError::DiskFull)
            throw OsError::WriteError(path, ENOSPC);
        throw;
    }
}

// The integrity check's findings, empty for a sound file. A file too damaged to be read at
// all is one finding, its error; any other failure (a hold, a failed read) is thrown.
QStringList IntegrityFindings(sqlite3 *db, const QString &path)
{
    QStringList findings;
    try {
        // Without a limit of its own the check stops at 100 faults.
        const QByteArray sql = "PRAGMA integrity_check("
                               + QByteArray::number(DBEngine::RepairResult::kFindingsLimit) + ')';
        dbdetail::Statement check(db, sql, path);
        // SQLite gives the findings of one tree as one row, lines under a heading that names
        // the database.
        while (check.step())
            for (const QString &line : check.text(0).split(u'\n', Qt::SkipEmptyParts))
                if (line != "ok" && !line.startsWith("*** in database "))
                    findings << line;
    } catch (const MurvexError &error) {
        if (error.number() != DbError::Corrupt && error.number() != DbError::UnrecognizedFormat)
            throw;
        findings << error.description();
    }
    return findings;
}

// Whether every finding is about an index (entries missing, too many, or twice in a unique
// one): what rebuilding the indexes from their tables mends.
bool IndexFaultsOnly(const QStringList &findings)
{
    static const QRegularExpression indexFault(
        R"(^(row \d+ missing from index |wrong # of entries in index |non-unique entry in index ))");
    return std::all_of(findings.begin(), findings.end(),
                       [](const QString &line) { return indexFault.match(line).hasMatch(); });
}

QString Megabytes(qint64 bytes)
{
    return QLocale().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// A folder's disk: which one it is and how much room it has. A disk the system cannot tell
// the free space of counts as roomy: it is not refused.
struct Place {
    QString disk;
    qint64 available;
};
Place PlaceOf(const QString &folder)
{
    const QStorageInfo info(folder);
    const auto &probe = State().freeSpace;
    const qint64 available = probe ? probe(folder) : info.bytesAvailable();
    return {QString::fromUtf8(info.device()) + '\n' + info.rootPath(),
            available < 0 ? std::numeric_limits<qint64>::max() / 4 : available};
}

QString Needed(qint64 least, qint64 most)
{
    return QStringLiteral("mindestens %1 freien Platz (höchstens %2)")
        .arg(Megabytes(least), Megabytes(most));
}

// A want of room in `folder`, before anything is written: `need` says who needs how much.
[[noreturn]] void RefuseForRoom(const QString &folder, const QString &need, qint64 available,
                                const QString &advice = QString())
{
    throw MurvexError(61, QStringLiteral("Nicht genügend Speicher auf dem Datenträger: \"%1\". %2, frei "
                                         "sind %3.%4 Die Logbuch-Daten wurden nicht verändert.")
                              .arg(folder, need, Megabytes(available), advice))
        .setCause(OutsideCause::DiskFull, folder);
}

// Throws unless the new file `fd` holds the whole copy of `pages` pages that the backup
// made: a database whose header tells that many pages, and exactly as long as they are. A
// copy that is not whole never takes the target's place.
void CheckWholeCopy(int fd, int pages, const QString &target)
{
    unsigned char header[100] = {};
    ssize_t read = 0;
    do
        read = ::pread(fd, header, sizeof header, 0);
    while (read < 0 && errno == EINTR);
    struct stat info {};
    const bool database = read == ssize_t(sizeof header)
                          && std::memcmp(header, "SQLite format 3", 16) == 0
                          && ::fstat(fd, &info) == 0;
    const qint64 pageSize = header[16] == 0 && header[17] == 1 ? 65536 : header[16] << 8 | header[17];
    const qint64 headerPages = qint64(header[28]) << 24 | header[29] << 16 | header[30] << 8 | header[31];
    if (!database || pages <= 0 || headerPages != pages || info.st_size != pages * pageSize)
        throw OsError::WriteError(target, 0,
                                  QStringLiteral("Die neue Datei daneben enthält nicht genau die "
                                                 "geschriebene Kopie; die bisherige Datei ist "
                                                 "unverändert"));
}

// The file a copy to `target` replaces; a target the copy is going to refuse, as it stands.
QString CopyTarget(const QString &target)
{
    try {
        return FileOps::ResolvedTarget(target);
    } catch (const MurvexError &) {
        return target;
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

RepairResult RepairDatabase(const QString &path)
{
    Database db = OpenDatabase(path, false, false);
    RepairResult result;
    result.findings = IntegrityFindings(db.Handle(), path);
    // Damage in the data itself is no index's: nothing is rebuilt, the file stays as it was.
    if (!IndexFaultsOnly(result.findings))
        return result;
    // The rebuilt indexes count only where a check afterwards finds the file sound.
    Transaction rebuild = Writing(path, [&] { return Transaction(db); });
    try {
        Writing(path, [&] { dbdetail::Statement(db.Handle(), "REINDEX", path).run(); });
        if (!result.findings.isEmpty() && !IntegrityFindings(db.Handle(), path).isEmpty()) {
            rebuild.Rollback();
            return result;
        }
        Writing(path, [&] { rebuild.Commit(); });
    } catch (const MurvexError &error) {
        // Indexes that the file's damage keeps from being rebuilt: a finding too. The rebuild
        // is rolled back as the check ends.
        if (error.number() == DbError::Corrupt) {
            result.findings << error.description();
            return result;
        }
        throw;
    }
    result.repaired = !result.findings.isEmpty();
    return result;
}

void CompactInPlace(const QString &path)
{
    Database db = OpenDatabase(path, false, false);
    dbdetail::Statement vacuum(db.Handle(), "VACUUM", path);
    Writing(path, [&] { vacuum.run(); });
}

QString TemporaryFolder() { return dbdetail::TemporaryFolder(); }

void SetFreeSpaceProbe(FreeSpaceProbe probe) { State().freeSpace = std::move(probe); }

CompactRoom RoomForCompact(const QString &path)
{
    Database db = OpenDatabase(path, false, true);
    CompactRoom room;
    const qint64 pageSize = Number(db.Handle(), "PRAGMA page_size", path);
    const qint64 pages = Number(db.Handle(), "PRAGMA page_count", path);
    room.copy = pages * pageSize;
    room.most = (pages - Number(db.Handle(), "PRAGMA freelist_count", path)) * pageSize;
    // The bytes the data takes in its pages: the compacted file cannot be smaller.
    try {
        room.least = Number(db.Handle(), "SELECT sum(pgsize - unused) FROM dbstat "
                                         "WHERE aggregate = TRUE", path);
    } catch (const MurvexError &) {
        // A library without the page statistics: half the pages in use, a sure lower bound
        // only for files that are not mostly empty pages.
        room.least = room.most / 2;
    }
    return room;
}

void CheckRoomForCompact(const QString &path, const CompactRoom &room, const QString &keptCopy)
{
    const QString temporary = TemporaryFolder();
    const QString own = QFileInfo(path).absolutePath();
    const Place temporaryPlace = PlaceOf(temporary);
    const Place ownPlace = PlaceOf(own);
    const auto compacting = [&](const QString &where, qint64 factor) {
        return QStringLiteral("Das Komprimieren braucht %1 %2")
            .arg(where, Needed(factor * room.least, factor * room.most));
    };
    if (temporaryPlace.available < room.least)
        RefuseForRoom(temporary, compacting(QStringLiteral("im Ordner für temporäre Dateien"), 1),
                      temporaryPlace.available, ' ' + dbdetail::TemporaryFolderAdvice());
    if (ownPlace.available < room.least)
        RefuseForRoom(own, compacting(QStringLiteral("im Ordner der Datenbank"), 1), ownPlace.available);
    if (temporaryPlace.disk == ownPlace.disk && ownPlace.available < 2 * room.least)
        RefuseForRoom(own,
                      compacting(QStringLiteral("im Ordner der Datenbank und im Ordner für temporäre "
                                                "Dateien \"%1\" auf demselben Datenträger zusammen")
                                     .arg(temporary),
                                 2),
                      ownPlace.available);
    if (keptCopy.isEmpty())
        return;

    // The copy is written beside the file it replaces (a link followed) and takes its place
    // only when complete: it needs its whole size there, the earlier file still standing.
    const QString copyFolder = QFileInfo(keptCopy).absolutePath();
    const QFileInfo replaced(CopyTarget(keptCopy));
    const Place copyPlace = PlaceOf(replaced.absolutePath());
    if (copyPlace.available < room.copy)
        RefuseForRoom(copyFolder,
                      QStringLiteral("Die Sicherungsdatei braucht dort %1 freien Platz")
                          .arg(Megabytes(room.copy)),
                      copyPlace.available);
    // Once in place the copy stays, and the compact needs its room beside it on that disk.
    const qint64 kept = room.copy - (replaced.isFile() ? replaced.size() : 0);
    QStringList places{QStringLiteral("im Ordner der Sicherungsdatei")};
    if (copyPlace.disk == ownPlace.disk)
        places << QStringLiteral("im Ordner der Datenbank \"%1\"").arg(own);
    if (copyPlace.disk == temporaryPlace.disk)
        places << QStringLiteral("im Ordner für temporäre Dateien \"%1\"").arg(temporary);
    const qint64 shares = places.size() - 1;
    const qint64 least = kept + shares * room.least;
    if (shares > 0 && copyPlace.available < least)
        RefuseForRoom(copyFolder,
                      QStringLiteral("Die Sicherungsdatei und das Komprimieren brauchen %1 und %2 auf "
                                     "demselben Datenträger zusammen %3")
                          .arg(places.mid(0, places.size() - 1).join(QStringLiteral(", ")), places.last(),
                               Needed(least, kept + shares * room.most)),
                      copyPlace.available);
}

void CopyDatabase(const QString &source, const QString &target)
{
    FileOps::CopyThrough(source, target, [&](const FileOps::Replacement &partial) {
        OpenedFile from = OpenFile(source, true);
        // SQLite writes the new file through the descriptor it was made with in the folder the
        // walk holds, never by its path: a folder on the way swapped for a link meanwhile, or
        // a file of the same name elsewhere, gets no byte.
        dbdetail::SqliteHandle to = dbdetail::OpenHeldFile(partial.handle(), partial.file());
        sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.db.get(), "main");
        if (!backup)
            dbdetail::RaiseSqliteError(to.get(), sqlite3_errcode(to.get()), target);
        dbdetail::ForgetFailedWrite();
        const int rc = sqlite3_backup_step(backup, -1);
        const int pages = sqlite3_backup_pagecount(backup);
        sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE) {
            CheckWholeCopy(partial.handle(), pages, target);
            return;
        }
        // Another program took the file while it was copied: told as for any other lock.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            throw DbError::HeldError(source);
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
    if (const auto &afterLook = State().afterLook)
        afterLook();
    return false;
}

void SetAfterLookCall(std::function<void()> call) { State().afterLook = std::move(call); }
}
