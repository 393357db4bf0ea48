#pragma once
struct sqlite3;

namespace dbdetail {
// Registers the engine dialect's functions (Like patterns, Format, Left, Mid, ...) and
// collations on a connection.
void RegisterJetFunctions(sqlite3 *db);
}
