// Another program that holds a database file: a process of its own with one connection, as a
// `sqlite3` shell keeps it. It reads commands line by line from its input and answers each on
// its output once done:
//   exclusive | immediate | read   takes that hold ("held", or "failed <code>")
//   after <ms> <kind>              answers "waiting" at once, takes the hold <ms> later by
//                                  itself and then answers "held"
//   release                        ends the hold ("released")
// It ends when its input ends.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
int Take(sqlite3 *db, const std::string &kind)
{
    const char *begin = kind == "exclusive"   ? "BEGIN EXCLUSIVE"
                        : kind == "immediate" ? "BEGIN IMMEDIATE"
                                              : "BEGIN; SELECT count(*) FROM sqlite_schema";
    return sqlite3_exec(db, begin, nullptr, nullptr, nullptr);
}

void Answer(const char *text, int code = -1)
{
    if (code >= 0)
        std::printf("%s %d\n", text, code);
    else
        std::printf("%s\n", text);
    std::fflush(stdout);
}
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 3;
    // The hold is taken even while the test's own connection writes for a moment.
    sqlite3_busy_timeout(db, 30000);
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        std::string command(line, std::strcspn(line, "\r\n"));
        if (command == "release") {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            Answer("released");
            continue;
        }
        if (command.rfind("after ", 0) == 0) {
            const std::string rest = command.substr(6);
            const std::size_t space = rest.find(' ');
            const long ms = std::stol(rest.substr(0, space));
            Answer("waiting");
            ::usleep(useconds_t(ms) * 1000);
            command = rest.substr(space + 1);
        }
        const int rc = Take(db, command);
        if (rc == SQLITE_OK)
            Answer("held");
        else
            Answer("failed", rc);
    }
    sqlite3_close_v2(db);
    return 0;
}
