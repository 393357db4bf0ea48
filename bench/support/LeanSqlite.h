#pragma once
// The raw side of every benchmark opens its files with SQLite's own file layer by name. The
// program installs a thin layer of its own over it as SQLite's default (it notes where a
// write failed); a raw open without a name would measure through that layer too.
inline constexpr const char *kLeanVfs = "unix";
