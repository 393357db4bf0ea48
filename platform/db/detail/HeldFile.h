#pragma once
#include <QByteArray>
#include <QString>

struct sqlite3_file;

// A file the program made itself and holds open (the new file beside a target, made with
// openat in the folder a walk holds), handed to SQLite by its descriptor: SQLite opens a path
// by its text only, and the kernel follows a folder on the way that was swapped for a link
// after the walk. Under a name of the program's own, which is no path, the write watch
// (WriteWatch) gives SQLite the descriptor in place of a file it would open: SQLite reads,
// writes, truncates and syncs that file and no other. The file is the program's alone (made
// with O_EXCL, mode 0600, not yet in place), so its locks are none, and SQLite gets no other
// file for the name (no journal, no write-ahead log: the file takes no journal before it is in
// place). Only Linux and the like: the layer is the unix one.
namespace dbdetail {

class HeldFileName {
public:
    // Registers the descriptor `fd`, which the caller keeps open for as long as this object
    // lives, under a new name; `path` is the file's path, which the write watch's notes and its
    // seam name.
    HeldFileName(int fd, const QString &path);
    ~HeldFileName();
    HeldFileName(const HeldFileName &) = delete;
    HeldFileName &operator=(const HeldFileName &) = delete;

    // The name to open with SQLite.
    const QByteArray &name() const { return m_name; }

private:
    QByteArray m_name;
};

// For the write watch, which passes every other name on to the system's layer.
namespace heldfile {
// Whether SQLite's full name of a file is one of the layer's: a registered name, or one SQLite
// made from it (its journal). The system's layer gives every other name as an absolute path.
bool IsHeldName(const char *name);
// A registered name as its full name (it is one already); false for any other name.
bool FullName(const char *name, int size, char *out);
// Bytes an open file of the layer takes.
int FileSize();
// Opens the registered `name` as SQLite's main database on a duplicate of its descriptor;
// anything else under such a name is refused (SQLITE_CANTOPEN). `path` is set to the file's
// path (kept until the file closes).
int Open(const char *name, sqlite3_file *file, int flags, int *outFlags, const char **path);
// Whether such a name exists: the registered one does, nothing made from it.
int Access(const char *name, int *out);
}
}
