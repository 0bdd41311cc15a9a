#include "database/league.h"

#include <optional>
#include <string>
#include <vector>

#include "common/files.h"

namespace ludrix::db {

namespace {

constexpr const char* kCreatingNotice = "Creating Ludrix DataBase...One Moment Please.";

struct IndexDef {
    int file;
    const char* name;
    bool unique;
    std::vector<std::string> columns;
};

// The eight indexes in the order in which a new league creates them.
const std::vector<IndexDef>& indexDefs() {
    static const std::vector<IndexDef> defs = {
        {kPlayerFile, "NameIndex", true, {"Name"}},
        {kPlayerFile, "TeamNameIndex", false, {"Team", "Name"}},
        {kPlayerFile, "IdIndex", true, {"ID"}},
        {kCourseFile, "IdIndex", true, {"ID"}},
        {kTeamFile, "IdIndex", true, {"ID"}},
        {kTeamFile, "PointsIndex", false, {"TotalPoints"}},
        {kRoundFile, "IdIndex", true, {"PlayerID"}},
        {kConfigFile, "IDIndex", true, {"RcdType"}},
    };
    return defs;
}

void createIndexes(store::Database& db) {
    for (const auto& ix : indexDefs())
        db.table(ix.file).createIndex(ix.name, ix.unique, ix.columns);
}

}  // namespace

League::~League() {
    try {
        close();
    } catch (...) {  // closing never fails in a way the caller could still act on
    }
}

void League::openTables() {
    // The order in which a new league creates its tables.
    player.bind(&db_->openTable(kPlayerFile, layoutOf<PlayerRecord>()));
    course.bind(&db_->openTable(kCourseFile, layoutOf<CourseRecord>()));
    team.bind(&db_->openTable(kTeamFile, layoutOf<TeamRecord>()));
    config.bind(&db_->openTable(kConfigFile, layoutOf<ConfigRecord>()));
    round.bind(&db_->openTable(kRoundFile, layoutOf<RoundRecord>()));
}

void League::openOrCreate(const Notice& notice) {
    close();
    std::string name = files::resolve(kDatabaseName);
    bool missing = !files::exists(name);
    if (missing && notice) notice(kCreatingNotice);
    try {
        db_ = std::make_unique<store::Database>(name);
        // A file without tables is one whose creation was cut short: it is created anew.
        bool create = db_->created();
        if (create && !missing && notice) notice(kCreatingNotice);
        // A new league appears whole or not at all; an existing one is opened in one read.
        std::optional<store::Transaction> tx;
        const store::ReadTransaction read(*db_);
        if (create) tx.emplace(*db_);
        openTables();
        // An existing file has them all, unless a hand removed one: it is made again.
        createIndexes(*db_);
        config.buf.RcdType = "X";
        config.setIndex("IDIndex");
        config.seekEqual({config.buf.RcdType.str()});
        if (!config.eof()) {
            config.retrieve();
        } else {
            config.buf = ConfigRecord{};
            config.insert();
        }
        if (tx) tx->commit();
    } catch (...) {
        close();
        throw;
    }
}

void League::createEmpty(const std::string& path) {
    League league;
    league.db_ = std::make_unique<store::Database>(path);
    store::Transaction tx(*league.db_);
    league.openTables();
    createIndexes(*league.db_);
    tx.commit();
    league.close();
}

void League::close() {
    if (!db_) return;
    auto closeOne = [&](auto& table, int file) {
        table.bind(nullptr);
        db_->closeTable(file);
    };
    // The order of the program's exit.
    closeOne(player, kPlayerFile);
    closeOne(config, kConfigFile);
    closeOne(team, kTeamFile);
    closeOne(course, kCourseFile);
    closeOne(round, kRoundFile);
    db_->close();
    db_.reset();
}

const std::vector<std::string>& League::unfitValues() const {
    static const std::vector<std::string> none;
    return db_ ? db_->unfitValues() : none;
}

bool League::needsUpgrade() const {
    return db_ && db_->needsUpgrade();
}

void League::upgrade() {
    database().upgrade();
}

bool League::isOpen() const {
    return db_ != nullptr;
}

store::Database& League::database() {
    if (!db_) throw store::StoreError("The league database is not open.");
    return *db_;
}

}  // namespace ludrix::db
