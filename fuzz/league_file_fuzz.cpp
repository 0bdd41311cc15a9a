// A damaged ludrix.mdb: the league opens it or refuses it with a StoreError, and every walk
// along every index, forwards and backwards, ends - within one step more than the table has
// records; the steps kept in it are listed, undone and redone, or refused, and a refusal
// changes no record. An input starting with "--sql" is SQL run by another application on a new
// league file (any values in any column, indexes dropped or changed); any other input is the file
// itself.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"
#include "fuzz_support.h"
#include "platform/store.h"
#include "undo/steps.h"

namespace {

using namespace ludrix;

constexpr std::string_view kSqlMark = "--sql";

// What the other application may do: change the file's tables and rows, nothing outside it.
int authorize(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return SQLITE_DENY;
        default:
            return SQLITE_OK;
    }
}

int stopLongStatements(void* steps) {
    return ++*static_cast<int*>(steps) > 2000;  // called every 1000 instructions
}

void damageWithSql(const std::string& sql) {
    db::League::createEmpty(db::kDatabaseName);
    if (sql.find("vacuum") != std::string::npos || sql.find("VACUUM") != std::string::npos)
        return;  // VACUUM INTO writes other files
    sqlite3* h = nullptr;
    if (sqlite3_open(db::kDatabaseName, &h) != SQLITE_OK) fuzz::fail("cannot open the new file");
    sqlite3_set_authorizer(h, authorize, nullptr);
    int steps = 0;
    sqlite3_progress_handler(h, 1000, stopLongStatements, &steps);
    sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 100000);
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

template <class F>
bool attempt(F&& f) {
    try {
        f();
        return true;
    } catch (const store::StoreError&) {
        return false;
    }
}

template <class R>
void walk(db::TableOf<R>& table, const char* index) {
    long long count = 0;
    if (!attempt([&] { table.setIndex(index); }) ||
        !attempt([&] { count = table.table().count(); }))
        return;
    const long long bound = count + 1;
    const std::string where = std::string(table.table().layout().table) + "." + index;
    auto check = [&](long long& steps) {
        if (++steps > bound) fuzz::fail("a walk along " + where + " does not end");
    };
    long long steps = 0;
    if (attempt([&] { table.moveFirst(); }))
        while (!table.eof()) {
            check(steps);
            attempt([&] { table.retrieve(); });
            if (!attempt([&] { table.moveNext(); })) break;
        }
    steps = 0;
    if (attempt([&] { table.moveLast(); }))
        while (!table.bof()) {
            check(steps);
            attempt([&] { table.retrieve(); });
            if (!attempt([&] { table.movePrevious(); })) break;
        }
}

// The records of every table as stored; nullopt when a table cannot be read whole.
std::optional<std::vector<std::vector<uint8_t>>> records(db::League& league) {
    std::vector<std::vector<uint8_t>> all;
    const bool read = attempt([&] {
        for (store::Table* t :
             {&league.player.table(), &league.course.table(), &league.team.table(),
              &league.round.table(), &league.config.table()}) {
            std::vector<uint8_t> bytes(static_cast<std::size_t>(t->layout().length));
            for (store::Table& at : t->walk("IdIndex")) {
                at.retrieve(bytes);
                all.push_back(bytes);
            }
        }
    });
    if (!read) return std::nullopt;
    return all;
}

// An undo or redo that is refused, or fails, leaves every record as it was.
void takeStep(db::League& league, undo::Outcome (*take)(db::League&)) {
    const auto before = records(league);
    undo::Outcome outcome;
    if (attempt([&] { outcome = take(league); }) && outcome.done) return;
    if (before && records(league) != before) fuzz::fail("a refused step changed records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);
    fuzz::WorkDir dir;
    if (bytes.starts_with(kSqlMark))
        damageWithSql(std::string(bytes));
    else
        dir.write(db::kDatabaseName, bytes);
    db::League league;
    if (!attempt([&] { league.openOrCreate(); })) {
        if (league.isOpen()) fuzz::fail("a refused file left the league open");
        return 0;
    }
    walk(league.player, "NameIndex");
    walk(league.player, "TeamNameIndex");
    walk(league.player, "IdIndex");
    walk(league.course, "IdIndex");
    walk(league.team, "IdIndex");
    walk(league.team, "PointsIndex");
    walk(league.round, "IdIndex");
    walk(league.config, "IDIndex");
    attempt([&] { undo::listSteps(league); });
    takeStep(league, undo::undoStep);
    takeStep(league, undo::redoStep);
    return 0;
}
