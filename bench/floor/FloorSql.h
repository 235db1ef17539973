#pragma once
// The statements the program's batch run and start-up send, done with the
// sqlite3 C API alone: the floor of the whole-process benchmarks. Plain
// C++, so the raw floor program loads nothing but SQLite.

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace floorsql {

inline sqlite3* Open(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(3);
    }
    if (!key.empty())
        sqlite3_key(db, key.data(), int(key.size()));
    return db;
}

// Steps through every row, reading every column; each row as one
// semicolon-separated line into out when given.
inline int ReadAll(sqlite3* db, const char* sql, const std::vector<std::string>& values = {},
                   std::FILE* out = nullptr) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(3);
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(st, int(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* text = sqlite3_column_text(st, c);
            if (out)
                std::fprintf(out, c ? ";%s" : "%s", text ? reinterpret_cast<const char*>(text) : "");
        }
        if (out)
            std::fputc('\n', out);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

inline std::string NextDay(const std::string& day) {
    int y = 0, m = 0, d = 0;
    std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d);
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (++d > lengths[m - 1] + (m == 2 && leap)) {
        d = 1;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

// The logbook opened, the master data read, and the lines of the day
// (yyyy-mm-dd) read in the given order; written to csvPath when given. The
// settings database with the server accounts is not read: the program
// opens it only when it needs an account, which neither a batch export nor
// a window's start does.
inline int StartAndRead(const std::string& folder, const std::string& day, const char* order,
                        const std::string& csvPath) {
    sqlite3* logbook = Open(folder + "/Vantrelo.db", {});
    for (const char* table : {"select * from tbSteuerer", "select * from tbOrte", "select * from tbFlugmodelle"})
        ReadAll(logbook, table);
    std::FILE* out = csvPath.empty() ? nullptr : std::fopen(csvPath.c_str(), "w");
    const std::string sql = std::string("select * from tbVantrelo where (Start >= ?) and (Start < ?) ") + order;
    const int rows = ReadAll(logbook, sql.c_str(), {day, NextDay(day)}, out);
    if (out)
        std::fclose(out);
    sqlite3_close(logbook);
    return rows;
}

}  // namespace floorsql
