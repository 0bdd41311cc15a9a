// Tables as the program wrote them before their types and ranges were in the schema: each
// column declared TEXT, INTEGER or REAL, NOT NULL with a default (text COLLATE NOCASE), and
// nothing more, so SQLite took any value of any size. Tests turn a table of a file into
// that form to see how the program opens, reads and upgrades a league file of that time.
#pragma once
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store.h"

namespace ludrix::testing {

inline std::vector<std::string> columnNames(const store::Layout& layout) {
    std::vector<std::string> names;
    for (const auto& f : layout.fields) {
        for (int i = 0; i < f.count; ++i)
            names.push_back(f.count == 1 ? f.name : f.name + "_" + std::to_string(i + 1));
    }
    return names;
}

// The CREATE TABLE statement of the older form, under the name.
inline std::string olderFormTable(const store::Layout& layout, const std::string& name) {
    std::string sql = "CREATE TABLE \"" + name + "\" (";
    std::size_t column = 0;
    for (const auto& f : layout.fields) {
        const char* type = f.type == store::FieldType::Text    ? "TEXT"
                           : f.type == store::FieldType::Int16 ? "INTEGER"
                                                               : "REAL";
        const char* rest = f.type == store::FieldType::Text ? " NOT NULL DEFAULT '' COLLATE NOCASE"
                                                            : " NOT NULL DEFAULT 0";
        for (int i = 0; i < f.count; ++i, ++column) {
            if (column) sql += ", ";
            sql += "\"" + columnNames(layout)[column] + "\" " + type + rest;
        }
    }
    return sql + ")";
}

inline void execOrThrow(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string what = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(sql + ": " + what);
    }
}

// Rewrites the table of the file into the older form, keeping its records (with their
// rowids) and its indexes, on a connection of its own.
inline void makeOlderForm(const std::string& path, const store::Layout& layout) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    std::vector<std::string> indexes;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=?1 "
                       "AND sql IS NOT NULL",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, layout.table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    std::string columns = "rowid";
    for (const auto& c : columnNames(layout)) columns += ",\"" + c + "\"";
    const std::string t = "\"" + layout.table + "\"", older = "\"" + layout.table + "_older\"";
    execOrThrow(db, "BEGIN");
    execOrThrow(db, olderFormTable(layout, layout.table + "_older"));
    execOrThrow(db, "INSERT INTO " + older + " (" + columns + ") SELECT " + columns + " FROM " + t);
    execOrThrow(db, "DROP TABLE " + t);
    execOrThrow(db, "ALTER TABLE " + older + " RENAME TO " + t);
    for (const auto& sql : indexes) execOrThrow(db, sql);
    execOrThrow(db, "COMMIT");
    sqlite3_close(db);
}

}  // namespace ludrix::testing
