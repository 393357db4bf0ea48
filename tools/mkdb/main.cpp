// Makes the starter logbook database from the schema and seed SQL files, unless the target
// file exists already (a logbook that holds the user's QSOs is never touched).
//
//   murvex-mkdb <target.mdb> <schema.sql> <seed.sql>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

static bool ReadFile(const fs::path &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: murvex-mkdb <target.mdb> <schema.sql> <seed.sql>\n";
        return 2;
    }
    const fs::path target = argv[1];
    if (fs::exists(target)) {
        std::cout << "murvex-mkdb: " << target.string() << " exists, left as it is\n";
        return 0;
    }
    std::string schema, seed;
    if (!ReadFile(argv[2], schema) || !ReadFile(argv[3], seed)) {
        std::cerr << "murvex-mkdb: cannot read the schema or seed file\n";
        return 1;
    }
    // Build into a temporary file and rename it at the end, so an interrupted run leaves no
    // half-made database behind.
    const fs::path temp = target.string() + ".new";
    fs::remove(temp);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(temp.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        std::cerr << "murvex-mkdb: cannot create " << temp.string() << "\n";
        sqlite3_close(db);
        return 1;
    }
    const std::string sql = "BEGIN;\n" + schema + "\n" + seed + "\nCOMMIT;";
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::cerr << "murvex-mkdb: " << (message ? message : "error") << "\n";
        sqlite3_free(message);
        sqlite3_close(db);
        fs::remove(temp);
        return 1;
    }
    sqlite3_close(db);
    std::error_code error;
    fs::rename(temp, target, error);
    if (error) {
        std::cerr << "murvex-mkdb: " << error.message() << "\n";
        fs::remove(temp);
        return 1;
    }
    std::cout << "murvex-mkdb: made " << target.string() << "\n";
    return 0;
}
