#include "processing/backup_set.h"

#include <filesystem>

#include "common/clock.h"
#include "common/files.h"
#include "common/numbers.h"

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

// Fills a freshly created league file with the records, each into the table of its type
// (parseBackupSet has checked every type); false when a table refuses one (a duplicate
// key, a value no field takes).
bool fillLeagueFile(const std::string& path, const BackupContents& contents,
                    const Progress& progress) {
    store::Database db(path);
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

int writeBackupSet(db::League& league, const SetRecords& records) {
    const int number = nextBackupNumber(league.config.buf.Bufiles);
    std::string bytes = backupHeader(number, clock::dateText(), clock::timeText());
    bytes.resize(kBackupHeaderLength, ' ');
    bytes.reserve(bytes.size() + records.players.size() + records.teams.size() +
                  records.courses.size() + records.rounds.size() + db::ConfigRecord::kLength);
    for (const std::string* table :
         {&records.players, &records.teams, &records.courses, &records.rounds}) {
        bytes += *table;
    }
    std::array<uint8_t, db::ConfigRecord::kLength> config{};
    league.config.setIndex("IDIndex");
    league.config.seekEqual({std::string("X")});
    if (!league.config.eof()) {
        league.config.table().retrieve(config);
        bytes.append(reinterpret_cast<const char*>(config.data()), config.size());
    }
    files::writeAtomically(files::resolve(backupFileName(number)), bytes);
    return number;
}

int writeBackupSet(db::League& league, const Progress& progress) {
    const Progress reading = [&](int percent) {
        if (progress) progress(percent * 9 / 10);  // the writing takes the last tenth
    };
    const int set = writeBackupSet(league, readSetRecords(league, progress ? reading : Progress{}));
    if (progress) progress(100);
    return set;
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

std::vector<std::string> listBackupStamps() {
    std::vector<std::string> stamps;
    for (int n = 1; files::exists(backupFileName(n)); ++n) {
        const auto length = files::length(backupFileName(n));
        if (!length || *length <= 200) continue;
        const auto stamp = backupStamp(files::readPrefix(backupFileName(n), kBackupHeaderLength));
        if (stamp) stamps.push_back(*stamp);
    }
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

namespace {

// Removes the half-built league file (and its journal) on every way out but the rename,
// and the record of its closed state in any case: it is no longer the file's once renamed.
struct RestoreFileGuard {
    std::string path;
    bool keep = false;
    ~RestoreFileGuard() {
        std::error_code ignored;
        std::filesystem::remove(path + "-closed", ignored);
        if (keep) return;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(path + "-journal", ignored);
    }
};

}  // namespace

RestoreResult restoreBackupSet(db::League& league, int number, const Progress& progress) {
    const auto contents = parseBackupSet(files::readAll(backupFileName(number)));
    if (!contents) return RestoreResult::Corrupted;

    namespace fs = std::filesystem;
    const std::string target =
        league.isOpen() ? league.database().path() : files::resolve(db::kDatabaseName);
    RestoreFileGuard fresh{target + ".restore"};
    std::error_code ignored;
    fs::remove(fresh.path, ignored);
    db::League::createEmpty(fresh.path);
    if (!fillLeagueFile(fresh.path, *contents, progress)) return RestoreResult::Corrupted;

    // The rename is the one step that switches leagues: before it the old file is whole,
    // after it the new one is.
    league.close();
    std::error_code renamed;
    fs::rename(fresh.path, target, renamed);
    fresh.keep = !renamed;
    league.openOrCreate();
    if (renamed) throw FileError("Cannot replace " + target + ": " + renamed.message());
    league.database().checkWhole();
    if (progress) progress(100);
    return RestoreResult::Restored;
}

int bringUpToDate(db::League& league) {
    if (!league.needsUpgrade()) return 0;
    const int set = writeBackupSet(league);
    league.upgrade();
    return set;
}

}  // namespace ludrix::processing
