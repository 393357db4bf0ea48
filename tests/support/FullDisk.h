#pragma once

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
