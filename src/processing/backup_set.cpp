#include "processing/backup_set.h"

#include <regex>

#include "common/clock.h"
#include "common/files.h"
#include "common/numbers.h"
#include "undo/steps.h"

namespace ludrix::processing {
namespace {

constexpr std::size_t kStampLength = 31;

// A record type of a set: its type letter, its length and the table it belongs in.
struct RecordKind {
    uint8_t type;
    int length;
    int fileNumber;
    const store::Layout& (*layout)();
};

template <class R>
constexpr RecordKind kindOf(char type, int fileNumber) {
    return {static_cast<uint8_t>(type), R::kLength, fileNumber, &db::layoutOf<R>};
}

// In the order a restore opens their tables.
constexpr RecordKind kRecordKinds[] = {
    kindOf<db::PlayerRecord>('P', db::kPlayerFile), kindOf<db::CourseRecord>('C', db::kCourseFile),
    kindOf<db::TeamRecord>('T', db::kTeamFile),     kindOf<db::RoundRecord>('R', db::kRoundFile),
    kindOf<db::ConfigRecord>('X', db::kConfigFile),
};

// The position of the type in kRecordKinds; -1 for an unknown type.
int kindIndex(uint8_t type) {
    for (std::size_t k = 0; k < std::size(kRecordKinds); ++k) {
        if (kRecordKinds[k].type == type) return static_cast<int>(k);
    }
    return -1;
}

// The text after the first "." of a header; nullopt without a ".". The scan compares it
// for a set's first 36 bytes: the stamp with the header's padding after it (two blanks for
// sets 1 to 9, one for 10 to 99), so of two sets with the same date and time the one with
// the shorter padding counts as older.
std::optional<std::string> scanStamp(std::string_view prefix) {
    const auto dot = prefix.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return std::string(prefix.substr(dot + 1));
}

int recordLength(uint8_t type) {
    const int k = kindIndex(type);
    return k < 0 ? 0 : kRecordKinds[k].length;
}

// Inserts the records, each into the table of its type (parseBackupSet has checked every
// type), in one transaction; false when a table refuses one (a duplicate key, a value no
// field takes), and nothing is inserted. `progress` is told 0 to 80 percent as they go in.
bool insertRecords(store::Database& db, const BackupContents& contents,
                   const Progress& progress = {}) {
    std::array<store::Table*, std::size(kRecordKinds)> tables{};
    for (std::size_t k = 0; k < tables.size(); ++k) {
        tables[k] = &db.openTable(kRecordKinds[k].fileNumber, kRecordKinds[k].layout());
    }
    try {
        store::Transaction tx(db);
        ProgressCount filled(progress, static_cast<long long>(contents.records.size()), 0, 80);
        for (const auto& r : contents.records) {
            tables[kindIndex(r[0])]->insert(r);
            filled.add();
        }
        tx.commit();
    } catch (const store::DuplicateKey&) {
        return false;
    } catch (const store::BadValue&) {  // a Double that is not a number
        return false;
    }
    return true;
}

// Fills a freshly created league file with the records and the ledger of the league file
// `from` (none when empty) as it stood before the set; false when a table refuses a record.
bool fillLeagueFile(const std::string& path, const BackupContents& contents,
                    const std::string& from, int number, std::string_view stamp,
                    const Progress& progress) {
    store::Database db(path);
    if (!insertRecords(db, contents, progress)) return false;
    if (!from.empty()) ledger::copyForRestore(db, from, number, stamp);
    db.close();
    return true;
}

}  // namespace

std::string backupFileName(int number) {
    return std::to_string(number) + ".buf";
}

std::string backupHeader(int number, std::string_view date, std::string_view time) {
    return str(number) + ". Date:" + std::string(date) + "  Time:" + std::string(time);
}

std::optional<std::string> backupStamp(std::string_view header) {
    const auto stamp = scanStamp(header);
    if (!stamp) return std::nullopt;
    return stamp->substr(0, kStampLength);
}

int nextBackupNumber(int keep) {
    // Greater than any real stamp, which starts with a blank.
    std::string best = *scanStamp("99.9999999999999999999999999");
    int replace = 0;
    int n = 1;
    for (; files::exists(backupFileName(n)); ++n) {
        const auto stamp = scanStamp(files::readPrefix(backupFileName(n), 36));
        if (stamp && *stamp < best) {
            best = *stamp;
            replace = n;
        }
    }
    return keep < n && replace > 0 ? replace : n;
}

SetRecords readSetRecords(db::League& league, const Progress& progress) {
    SetRecords records;
    const auto none = [](std::span<const uint8_t>, store::Bookmark) {};
    if (progress) {
        ProgressCount read(progress, league.player.table().count());
        appendRecords(league.player, records.players,
                      [&](std::span<const uint8_t>, store::Bookmark) { read.add(); });
    } else {
        appendRecords(league.player, records.players, none);
    }
    appendRecords(league.team, records.teams, none);
    appendRecords(league.course, records.courses, none);
    appendRecords(league.round, records.rounds, none);
    return records;
}

std::string setBytes(std::string_view header, const SetRecords& records, db::League& league) {
    std::string bytes(header);
    bytes.resize(kBackupHeaderLength, ' ');
    bytes.reserve(bytes.size() + records.players.size() + records.teams.size() +
                  records.courses.size() + records.rounds.size() + db::ConfigRecord::kLength);
    for (const std::string* table :
         {&records.players, &records.teams, &records.courses, &records.rounds}) {
        bytes += *table;
    }
    std::array<uint8_t, db::ConfigRecord::kLength> config{};
    if (league.seekConfig()) {
        league.config.table().retrieve(config);
        bytes.append(reinterpret_cast<const char*>(config.data()), config.size());
    }
    return bytes;
}

ledger::SetWritten writeSetAside(db::League& league, const SetRecords& records,
                                 std::optional<files::AsideFile>& aside) {
    const bool first = !files::exists(backupFileName(1));
    const int number = nextBackupNumber(league.config.buf.Bufiles);
    const std::string header = backupHeader(number, clock::dateText(), clock::timeText());
    const std::string name = files::resolve(backupFileName(number));
    files::checkReplaceable(name);
    aside.emplace(name);
    aside->write(setBytes(header, records, league));
    return {number, backupStamp(header).value_or(""), first};
}

ledger::SetWritten writeSet(db::League& league, const SetRecords& records) {
    std::optional<files::AsideFile> aside;
    const ledger::SetWritten written = writeSetAside(league, records, aside);
    aside->place();
    return written;
}

ledger::SetWritten writeSet(db::League& league) {
    return writeSet(league, readSetRecords(league));
}

int writeBackupSet(db::League& league, const SetRecords& records) {
    return writeSet(league, records).number;
}

namespace {

// "3.buf" for the temporary names ".3.buf.done" and ".3.buf.part"; "" for another name.
std::string setOfAside(const std::string& name) {
    static const std::regex form(R"(\.([0-9]+\.buf)\.[a-z]+)");
    std::smatch m;
    if (!std::regex_match(name, m, form)) return "";
    const std::string set = m[1];
    return name == files::asideFinished(set) || name == files::asideWriting(set) ? set : "";
}

}  // namespace

namespace {

// Whether the set finished aside under `name` (a set `number`.buf) committed.
bool setCommitted(db::League& league, const std::string& name, int number, bool committed) {
    std::vector<ledger::KnownSet> known;
    try {
        if (!league.isOpen() || !ledger::exists(league.database())) return committed;
        known = ledger::sets(league.database());
    } catch (const store::StoreError&) {  // a ledger this program does not know
        return committed;
    }
    const auto stamp = backupStamp(files::readPrefix(name, kBackupHeaderLength));
    if (!stamp || !ledger::findSet(known, number, *stamp)) return false;
    // The set in place may be the one the ledger knows, written in the same second.
    const std::string placed = backupFileName(number);
    if (files::exists(placed) &&
        backupStamp(files::readPrefix(placed, kBackupHeaderLength)) == stamp) {
        return committed;
    }
    return true;
}

}  // namespace

void settleBackupSets(db::League& league, bool committed) {
    for (const std::string& name : files::list(".*.buf.*")) {
        const std::string set = setOfAside(name);
        if (set.empty()) continue;
        if (name == files::asideFinished(set) &&
            setCommitted(league, name, std::stoi(set), committed)) {
            files::placeAside(set);
        }
        files::dropAside(set);
    }
}

void placeSetAfter(files::AsideFile& aside, const ledger::SetWritten& set, std::string_view done) {
    try {
        aside.place();
    } catch (const FileError& e) {
        aside.keep();
        throw SetNotInPlace(std::string(done) + ", but backup set " + std::to_string(set.number) +
                            " is not in place yet: " + e.what() +
                            ". It is put in place at the next start.");
    }
}

int writeBackupSet(db::League& league) {
    return writeSet(league).number;
}

std::optional<BackupContents> parseBackupSet(std::string_view bytes) {
    BackupContents contents;
    // Positions from 1: records from 101 on while the position is before the last byte.
    std::size_t pos = kBackupHeaderLength + 1;
    while (pos < bytes.size()) {
        const auto type = static_cast<uint8_t>(bytes[pos - 1]);
        const int length = recordLength(type);
        if (length == 0 || pos - 1 + length > bytes.size()) return std::nullopt;
        const auto* start = reinterpret_cast<const uint8_t*>(bytes.data()) + pos - 1;
        contents.records.emplace_back(start, start + length);
        pos += length;
    }
    return contents;
}

std::vector<ListedSet> listBackupSets() {
    std::vector<ListedSet> sets;
    for (int n = 1; files::exists(backupFileName(n)); ++n) {
        const auto length = files::length(backupFileName(n));
        if (!length || *length <= 200) continue;
        const auto stamp = backupStamp(files::readPrefix(backupFileName(n), kBackupHeaderLength));
        if (stamp) sets.push_back({n, *stamp});
    }
    return sets;
}

std::vector<std::string> listBackupStamps() {
    std::vector<std::string> stamps;
    for (const ListedSet& set : listBackupSets()) stamps.push_back(set.stamp);
    return stamps;
}

std::optional<int> findBackupSet(std::string_view description) {
    if (description.find("Date:") == std::string_view::npos) return std::nullopt;
    for (int n = 1; files::exists(backupFileName(n)); ++n) {
        const std::string header = files::readPrefix(backupFileName(n), kBackupHeaderLength);
        if (header.find(description) != std::string::npos) return n;
    }
    return std::nullopt;
}

bool loadBackupSet(db::League& league, const BackupContents& contents) {
    // A scratch league holds no more than its Config record: one removal a record serves.
    store::Transaction tx(league.database());
    for (store::Table* table :
         {&league.player.table(), &league.team.table(), &league.course.table(),
          &league.round.table(), &league.config.table()}) {
        table->moveFirst();
        while (!table->eof()) table->remove();
    }
    if (!insertRecords(league.database(), contents)) return false;
    tx.commit();
    // The settings in force are the set's, as after a restore.
    league.loadConfig();
    return true;
}

RestoreResult restoreBackupSet(db::League& league, int number, const Progress& progress) {
    const std::string bytes = files::readAll(backupFileName(number));
    const auto contents = parseBackupSet(bytes);
    if (!contents) return RestoreResult::Corrupted;
    const std::string stamp =
        backupStamp(std::string_view(bytes).substr(0, kBackupHeaderLength)).value_or("");

    const std::string target =
        league.isOpen() ? league.database().path() : files::resolve(db::kDatabaseName);
    db::LeagueFileAside fresh(target, db::kRestoreFileSuffix);
    // A league that could not be opened (damaged) is not read for its ledger.
    const std::string ledgerFrom = league.isOpen() ? target : "";
    const bool filled = fresh.build([&](const std::string& path) {
        db::League::createEmpty(path);
        return fillLeagueFile(path, *contents, ledgerFrom, number, stamp, progress);
    });
    if (!filled) return RestoreResult::Corrupted;

    // The rename is the one step that switches leagues: before it the old file is whole,
    // after it the new one is.
    league.close();
    try {
        fresh.place();
    } catch (const FileError&) {
        league.openOrCreate();
        throw;
    }
    league.openOrCreate();
    league.database().checkWhole();
    undo::clearSteps(league);  // none of the steps was taken on the restored records
    if (progress) progress(100);
    return RestoreResult::Restored;
}

int bringUpToDate(db::League& league) {
    if (!league.needsUpgrade()) return 0;
    std::optional<files::AsideFile> aside;
    const ledger::SetWritten set = writeSetAside(league, readSetRecords(league), aside);
    league.upgrade([&] { ledger::addSet(league.database(), set, ledger::SetPurpose::Migration); });
    placeSetAfter(*aside, set, "The league file is up to date");
    return set.number;
}

}  // namespace ludrix::processing
