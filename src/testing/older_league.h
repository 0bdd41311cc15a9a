// A league file as the program wrote it before the types and ranges of its fields were in
// its schema (see testing/older_form.h): tests of what the program does with such a file
// (reading a value that does not fit, finding a value of another type, the upgrade) make
// one from a league built as usual.
#pragma once
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "database/league.h"
#include "testing/older_form.h"
#include "testing/temp_dir.h"

namespace ludrix::testing {

// A new league file of the older form, without records: the schema the program then
// wrote (tests/data/league/older_schema.sql, taken from such a file) and its mark.
inline void createOlderLeagueFile(const std::string& path = db::kDatabaseName) {
    std::ifstream in(sourceData("league/older_schema.sql"));
    const std::string schema((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (schema.empty()) throw std::runtime_error("tests/data/league/older_schema.sql is missing");
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    execOrThrow(db, "PRAGMA application_id=" + std::to_string(store::Database::kApplicationId));
    execOrThrow(db, schema);
    sqlite3_close(db);
}

// The five tables of the closed league file at path rewritten in the older form.
inline void makeOlderLeague(const std::string& path = db::kDatabaseName) {
    makeOlderForm(path, db::layoutOf<db::PlayerRecord>());
    makeOlderForm(path, db::layoutOf<db::CourseRecord>());
    makeOlderForm(path, db::layoutOf<db::TeamRecord>());
    makeOlderForm(path, db::layoutOf<db::RoundRecord>());
    makeOlderForm(path, db::layoutOf<db::ConfigRecord>());
}

// The open league closed, made older and opened again (not upgraded).
inline void reopenInOlderForm(db::League& league) {
    const std::string path = league.database().path();
    league.close();
    makeOlderLeague(path);
    league.openOrCreate();
}

}  // namespace ludrix::testing
