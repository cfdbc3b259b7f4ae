// Build step: turns the base SQL script of the local results database into the initial database file.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <script.sql> <database file>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream script;
    script << in.rdbuf();

    // Built beside the target and moved into place, so a failed build never leaves half a database.
    const std::filesystem::path target = argv[2];
    std::filesystem::path partial = target;
    partial += ".partial";
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::remove(partial, ec);

    sqlite3* db = nullptr;
    if (sqlite3_open(partial.string().c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", partial.string().c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    const std::string text = "begin;\n" + script.str() + "\n;commit;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        sqlite3_close(db);
        std::filesystem::remove(partial, ec);
        return 1;
    }
    sqlite3_close(db);
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::fprintf(stderr, "cannot write %s: %s\n", target.string().c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
