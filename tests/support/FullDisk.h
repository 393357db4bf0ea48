#pragma once

// A database file that can grow by only a few pages, as on a nearly full disk: while the
// object lives, every connection opened afterwards may add at most `sparePages` pages to
// its file; a write beyond that fails with SQLite's "database or disk is full", and SQLite
// ends an open transaction on its own, as it does when the disk is really full.
class FullDisk {
public:
    explicit FullDisk(int sparePages);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};
