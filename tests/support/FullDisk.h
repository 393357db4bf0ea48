#pragma once
#include <QString>
#include <cerrno>

// A database file that can grow by only a few pages, as on a nearly full disk: while the
// object lives, every connection opened afterwards may add at most `sparePages` pages to
// its file; a write beyond that fails with SQLite's "database or disk is full". A statement
// that SQLite does not guard with a statement journal (a single-row insert) then ends the
// open transaction, as a really full disk does.
class FullDisk {
public:
    explicit FullDisk(int sparePages);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};

// A full folder for the files SQLite writes: while the object lives, every write SQLite makes
// to a file in `folder` (the database, its journal), or to its temporary files where `folder`
// is empty, fails with the system's error `code` (ENOSPC: the disk is full; EFBIG: a size
// limit). Counts the writes it refused.
class FullFolder {
public:
    explicit FullFolder(const QString &folder, int code = ENOSPC);
    ~FullFolder();
    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    int refused() const { return m_refused; }

private:
    int m_refused = 0;
};
