#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The few pieces every user of the SQLite C API in the layer shares: a handle that closes
// itself, a statement that finalizes itself, and the one mapping of SQLite's result codes to
// the engine's errors.
namespace dbdetail {

// Throws the engine error for an SQLite result code, read together with the handle's last
// message (`db` may be null). `path` names the file in the descriptions that name one,
// `context` the SQL text or object the error is about. A write that the system refused for a
// cause it named (a file-size limit, a quota) is told as any failed write of a file is
// (OsError::WriteError), naming `path`.
[[noreturn]] void RaiseSqliteError(sqlite3 *db, int rc, const QString &path,
                                   const QString &context = QString());

struct BusyWait;
class HeldFileName;
struct CloseSqlite {
    // The wait of the connection for a file another program holds (set by OpenSqlite).
    std::shared_ptr<BusyWait> busyWait;
    // The name of the file a connection of OpenHeldFile has, until the connection closed.
    std::shared_ptr<HeldFileName> held;
    void operator()(sqlite3 *db) const;
};
// An open SQLite connection, closed when the last owner lets go of it. Statements still
// alive keep the connection until they are finalized (sqlite3_close_v2).
using SqliteHandle = std::unique_ptr<sqlite3, CloseSqlite>;

// Opens a file with sqlite3_open_v2 and the given flags (extended result codes on). A file
// another program holds is waited for up to `busyTimeoutMs` as HoldWait waits (the hourglass
// shows; a hold that outlasted a wait in the running action is not waited for again).
// A failed open closes what SQLite handed out and raises the engine error.
SqliteHandle OpenSqlite(const QString &path, int flags, int busyTimeoutMs);

// Opens, for reading and writing, the new file that the caller made and holds open as `fd`
// (a Replacement's, made in the folder a walk holds): SQLite reads and writes that file only,
// through its descriptor (HeldFileName), never by its path, so nothing put on the path after
// the walk leads a byte elsewhere. `path` names the file in messages and in the write watch.
// The file has no journal and no locks: it is the caller's alone until it is complete. The
// descriptor stays the caller's; it must stay open as long as the handle.
SqliteHandle OpenHeldFile(int fd, const QString &path);

// One prepared statement, finalized when the object goes away.
class Statement {
public:
    Statement() = default;
    // Prepares `sql`; raises the engine error (with `path` for the descriptions) on failure.
    Statement(sqlite3 *db, const QByteArray &sql, const QString &path,
              unsigned int prepareFlags = 0);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    operator sqlite3_stmt *() const { return m_stmt; }

    // One step: true when a row is there, false at the end; an error resets the statement
    // and raises the engine error.
    bool step();
    // Steps to the end.
    void run();
    void reset();

    void bindText(int index, const QString &text);
    void bindInt64(int index, qint64 value);
    QString text(int column) const;   // "" for Null

    const QString &path() const { return m_path; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    QString m_path;
};

}
