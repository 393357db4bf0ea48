#pragma once
#include <sqlite3.h>

// The raw side of every benchmark opens its files with SQLite's own file layer by name. The
// program installs a thin layer of its own over it as SQLite's default (it notes where a
// write failed); a raw open without a name would measure through that layer too.
inline constexpr const char *kLeanVfs = "unix";

// Opens `path` as leanly as SQLite allows: its own file layer, and no mutex on the handle (as
// the program opens its handles, each used by one thread only). `flags` are the rest of the
// open flags (read-only or read-write, create).
inline int LeanOpen(const char *path, sqlite3 **db, int flags)
{
    return sqlite3_open_v2(path, db, flags | SQLITE_OPEN_NOMUTEX, kLeanVfs);
}
