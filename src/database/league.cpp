#include "database/league.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/files.h"

namespace ludrix::db {

namespace {

constexpr const char* kCreatingNotice = "Creating Ludrix DataBase...One Moment Please.";
constexpr const char* kConfigKey = "X";  // RcdType of the one Config record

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

namespace {

// A league file built aside and what its work leaves beside it: its journal, the record of
// its closed state.
void removeBuiltAside(const std::string& path) {
    files::remove(path);
    files::remove(path + "-journal");
    files::remove(store::Database::closedStateName(path));
}

}  // namespace

LeagueFileAside::LeagueFileAside(std::string target, std::string_view suffix)
    : target_(std::move(target)), path_(target_ + std::string(suffix)) {
    removeBuiltAside(path_);
}

LeagueFileAside::~LeagueFileAside() {
    if (!placed_) removeBuiltAside(path_);
}

void LeagueFileAside::place() {
    files::rename(path_, target_);
    placed_ = true;
    files::remove(store::Database::closedStateName(path_));  // it was the file's under that name
}

void League::openOrCreate(const Notice& notice) {
    const std::string name = files::resolve(kDatabaseName);
    open(name, !files::exists(name), notice);
}

void League::openFile(const std::string& path) {
    open(path, false, {});
}

void League::open(const std::string& name, bool missing, const Notice& notice) {
    close();
    // Only a missing file makes a new league: an empty one has lost its league.
    if (!missing && files::length(name) == std::uintmax_t{0}) {
        throw store::DamagedFile("The league file " + name + " is damaged: it is empty");
    }
    if (missing) {
        if (notice) notice(kCreatingNotice);
        LeagueFileAside fresh(name, kNewFileSuffix);
        fresh.build(createEmpty);
        fresh.place();
    }
    try {
        fileLock_.emplace(name);
        db_ = std::make_unique<store::Database>(name);
        // A file of ours without tables is one whose creation was cut short (by a program
        // that made it in place): it is created anew.
        bool create = db_->created();
        if (create && notice) notice(kCreatingNotice);
        // A new league appears whole or not at all; an existing one is opened in one read.
        std::optional<store::Transaction> tx;
        const store::ReadTransaction read(*db_);
        if (create) tx.emplace(*db_);
        openTables();
        // An existing file has them all, unless a hand removed one: it is made again.
        createIndexes(*db_);
        if (!loadConfig()) storeConfig(ConfigRecord{});
        if (tx) tx->commit();
    } catch (...) {
        close();
        throw;
    }
}

bool League::seekConfig() {
    config.setIndex("IDIndex");
    config.seekEqual({std::string(kConfigKey)});
    return !config.eof();
}

bool League::loadConfig() {
    if (!seekConfig()) return false;
    config.retrieve();
    return true;
}

void League::storeConfig(const ConfigRecord& settings) {
    const ConfigRecord before = config.buf;
    try {
        const bool found = seekConfig();
        config.buf = settings;
        config.buf.RcdType = kConfigKey;
        if (found) {
            config.update();
        } else {
            config.insert();
        }
    } catch (...) {
        config.buf = before;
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

void League::removeLeftovers() {
    const std::string name = files::resolve(kDatabaseName);
    for (const char* suffix : {kNewFileSuffix, kRestoreFileSuffix}) removeBuiltAside(name + suffix);
}

void League::close() {
    if (!db_) {
        fileLock_.reset();
        return;
    }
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
    fileLock_.reset();
}

const std::vector<std::string>& League::unfitValues() const {
    static const std::vector<std::string> none;
    return db_ ? db_->unfitValues() : none;
}

bool League::needsUpgrade() const {
    return db_ && db_->needsUpgrade();
}

void League::upgrade(const std::function<void()>& withIt) {
    database().upgrade(withIt);
}

bool League::isOpen() const {
    return db_ != nullptr;
}

store::Database& League::database() {
    if (!db_) throw store::StoreError("The league database is not open.");
    return *db_;
}

}  // namespace ludrix::db
