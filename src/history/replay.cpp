/*
 * Replays a processing run on a league held in an in-memory database. A set's bytes are parsed
 * into records keyed by number, loaded into the scratch tables by the WeekReplay constructor,
 * scored by run() and packed again by setBytes. The maps in league_ mirror those tables: become()
 * merges them with the next league's and run() follows the core's writes through a callback, so a
 * write to scratch_ by another route would leave the two apart. replay() handles one set from
 * start to end; for a chain of weeks, become() goes before each later run().
 */
#include "history/replay.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "database/league.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "processing/ledger_rows.h"
#include "processing/run_core.h"

namespace ludrix::history {
namespace {

// The replayed run's questions: the run it replays was confirmed; a message means it does
// not go through.
class ReplayDialogs : public processing::ProcessingDialogs {
public:
    // Texts are gathered, not shown, so that run() can put them into its ReplayError when the core
    // stops.
    void message(std::string_view text) override { messages += std::string(text) + " "; }
    bool confirm(std::string_view) override { return true; }
    std::string messages;
};

// The set being replayed stands for the set the run wrote; nothing is written.
class ReplayedSet : public processing::BackupStep {
public:
    explicit ReplayedSet(ledger::SetWritten set) : set_(std::move(set)) {}
    // Both arguments are ignored: the core gets back the number and stamp handed to the
    // constructor, as if it had just saved the set.
    ledger::SetWritten save(db::League&, const processing::SetRecords&) override { return set_; }

private:
    ledger::SetWritten set_;
};

template <class R>
void unpackInto(const std::vector<uint8_t>& bytes, std::vector<R>& out) {
    R r;
    db::unpack(bytes, r);
    out.push_back(r);
}

template <class R>
void packOnto(const R& r, std::string& out) {
    // The buffer starts zeroed and is appended whole, so each record takes exactly R::kLength
    // bytes whatever its fields hold.
    std::array<uint8_t, R::kLength> bytes{};
    db::pack(r, bytes);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// Keeps the records in file order and lets a repeated number through; such a set is refused only
// later, when replay() passes it to readRecords.
std::optional<SetLeague> readSetLeague(std::string_view bytes) {
    const auto contents = processing::parseBackupSet(bytes);
    if (!contents || bytes.size() < processing::kBackupHeaderLength) return std::nullopt;
    SetLeague league;
    league.header = std::string(bytes.substr(0, processing::kBackupHeaderLength));
    for (const std::vector<uint8_t>& r : contents->records) {
        switch (r[0]) {
            case 'P':
                unpackInto(r, league.players);
                break;
            case 'T':
                unpackInto(r, league.teams);
                break;
            case 'C':
                unpackInto(r, league.courses);
                break;
            case 'R':
                unpackInto(r, league.rounds);
                break;
            // A first byte that is none of the four letters marks the configuration record. If
            // several come, the last one stays.
            default: {
                db::ConfigRecord c;
                db::unpack(r, c);
                league.config = c;
            }
        }
    }
    return league;
}

std::string setBytes(const SetLeague& league) {
    std::string out = league.header;
    // The records must begin right after a header of fixed length, so a short header is filled up
    // with blanks and a longer one is cut.
    out.resize(processing::kBackupHeaderLength, ' ');
    for (const auto& r : league.players) packOnto(r, out);
    for (const auto& r : league.teams) packOnto(r, out);
    for (const auto& r : league.courses) packOnto(r, out);
    for (const auto& r : league.rounds) packOnto(r, out);
    if (league.config) packOnto(*league.config, out);
    return out;
}

namespace {

// The order here is the order of a set, and setBytes and become() both walk it. numberOf finds a
// kind's place by its address in this array, so a RecordKind passed to it must be an element of
// the array and not a copy.
const RecordKind kKinds[] = {
    {'P', db::layoutOf<db::PlayerRecord>(), &LeagueRecords::players},
    {'T', db::layoutOf<db::TeamRecord>(), &LeagueRecords::teams},
    {'C', db::layoutOf<db::CourseRecord>(), &LeagueRecords::courses},
    {'R', db::layoutOf<db::RoundRecord>(), &LeagueRecords::rounds},
};

// Where a record of the kind keeps its number: ID, or the round's player.
int keyOffset(const RecordKind& kind) {
    const std::string_view key = kind.type == 'R' ? "Playerid" : "ID";
    for (const store::Field& f : kind.layout.fields) {
        if (f.name == key) return f.offset;
    }
    // Reached only if a layout has no field of that name, which is a mistake in the program and
    // not in a set, hence logic_error and not ReplayError.
    throw std::logic_error("A record kind without its number");
}

int numberOf(const RecordKind& kind, std::string_view record) {
    // The field names are searched once, on the first call; later calls only look up the offset,
    // which matters as this runs for each record read or changed.
    static const std::array<int, std::size(kKinds)> offsets = [] {
        std::array<int, std::size(kKinds)> o{};
        for (std::size_t k = 0; k < o.size(); ++k) o[k] = keyOffset(kKinds[k]);
        return o;
    }();
    int16_t n;
    // Copied out byte by byte because the field may lie at an odd address within the record. The
    // record must reach at least two bytes past the offset.
    std::memcpy(&n, record.data() + offsets[&kind - kKinds], sizeof n);
    return n;
}

const RecordKind* kindOfType(char type) {
    for (const RecordKind& k : kKinds) {
        if (k.type == type) return &k;
    }
    // Null has a meaning for the callers: readRecords takes the record as the configuration,
    // applyPatches passes over the patch.
    return nullptr;
}

const RecordKind* kindOfTable(const std::string& table) {
    for (const RecordKind& k : kKinds) {
        if (k.layout.table == table) return &k;
    }
    return nullptr;
}

// The span only borrows the bytes, so the string behind the view must outlive it.
std::span<const uint8_t> bytesOf(std::string_view record) {
    return {reinterpret_cast<const uint8_t*>(record.data()), record.size()};
}

}  // namespace

std::span<const RecordKind> recordKinds() {
    return kKinds;
}

std::optional<LeagueRecords> readRecords(std::string_view bytes) {
    const auto contents = processing::parseBackupSet(bytes);
    if (!contents || bytes.size() < processing::kBackupHeaderLength) return std::nullopt;
    LeagueRecords league;
    league.header = std::string(bytes.substr(0, processing::kBackupHeaderLength));
    for (const std::vector<uint8_t>& r : contents->records) {
        std::string record(r.begin(), r.end());
        if (const RecordKind* kind = kindOfType(static_cast<char>(r[0]))) {
            // The number is read before the record is moved into the map on the next line.
            const int number = numberOf(*kind, record);
            // emplace does not overwrite: a second 'P' record with number 12 gives false here, and
            // the whole set is refused instead of one of the two being dropped silently.
            if (!(league.*kind->records).emplace(number, std::move(record)).second) {
                return std::nullopt;
            }
        } else if (league.config.empty()) {
            // The first record of no numbered kind becomes the configuration record; a second one
            // makes the set unreadable.
            league.config = std::move(record);
        } else {
            return std::nullopt;
        }
    }
    return league;
}

// The maps give the records in rising number, so a set that held players 9, 4, 7 comes out as 4,
// 7, 9. An empty configuration adds no bytes.
std::string setBytes(const LeagueRecords& league) {
    std::string out = league.header;
    out.resize(processing::kBackupHeaderLength, ' ');
    for (const RecordKind& kind : kKinds) {
        for (const auto& [number, record] : league.*kind.records) out += record;
    }
    return out + league.config;
}

// Patches are applied in the order given, so of two for the same record the later one stands.
// Those of other sets are skipped.
void applyPatches(LeagueRecords& set, long long setId,
                  const std::vector<ledger::SetPatch>& patches) {
    for (const ledger::SetPatch& p : patches) {
        if (p.setId != setId) continue;
        // 'X' is the configuration record, which has no number; an empty record here leaves the
        // league without one.
        if (p.kind == 'X') {
            set.config = p.record;
            continue;
        }
        const RecordKind* kind = kindOfType(p.kind);
        if (!kind) continue;
        auto& records = set.*kind->records;
        // An empty record means removal: kind 'P', id 12 and "" takes player 12 out, and does
        // nothing if there is no such player. Otherwise the record is added or replaces the one
        // held.
        if (p.record.empty()) {
            records.erase(p.id);
        } else {
            records.insert_or_assign(p.id, p.record);
        }
    }
}

LeagueRecords weekRecords(const LeagueRecords& league) {
    LeagueRecords week;
    week.header = league.header;
    week.teams = league.teams;
    week.courses = league.courses;
    week.rounds = league.rounds;
    week.config = league.config;
    for (const auto& [id, bytes] : league.rounds) {
        db::RoundRecord r;
        db::unpack(bytesOf(bytes), r);
        // Cards 5 against 9 and 9 against 5 bring in players 5 and 9 once each, as insert ignores
        // a number already there. A number without a player record is passed over.
        for (const int player : {int(r.Playerid), int(r.Opponentid)}) {
            const auto p = league.players.find(player);
            if (p != league.players.end()) week.players.insert(*p);
        }
    }
    return week;
}

// Goes by way of a set's bytes, so the records come out packed just as those read from a file and
// the two can be compared with ==.
LeagueRecords leagueRecords(db::League& league, std::string_view header) {
    const auto records =
        readRecords(processing::setBytes(header, processing::readSetRecords(league), league));
    if (!records) throw ReplayError("the league holds a record twice");
    return *records;
}

WeekReplay::WeekReplay(const LeagueRecords& league, int setNumber) : league_(league) {
    scratch_.openFile(":memory:");
    // The records are packed and parsed again because loadBackupSet takes a parsed set. setNumber
    // serves the error text only.
    const auto contents = processing::parseBackupSet(setBytes(league));
    if (!contents || !processing::loadBackupSet(scratch_, *contents)) {
        throw ReplayError("the backup set " + std::to_string(setNumber) +
                          " holds a record the league's tables refuse");
    }
}

void WeekReplay::become(LeagueRecords next) {
    // One transaction spans all the tables, so the step to the next league is committed as a
    // whole.
    store::Transaction tx(scratch_.database());
    for (const RecordKind& kind : kKinds) {
        store::Table& table = scratch_.database().table(kind.type == 'P'   ? db::kPlayerFile
                                                        : kind.type == 'T' ? db::kTeamFile
                                                        : kind.type == 'C' ? db::kCourseFile
                                                                           : db::kRoundFile);
        table.setIndex("IDIndex");
        auto& held = league_.*kind.records;
        const auto& wanted = next.*kind.records;
        // Both in number order: one pass over the two.
        auto h = held.begin();
        auto w = wanted.begin();
        while (h != held.end() || w != wanted.end()) {
            // With 3, 5, 8 held and 3, 6, 8 wanted: 3 is compared, 5 is removed, 6 is inserted, 8
            // is compared. The end of each map is tested before its iterator is read.
            if (w == wanted.end() || (h != held.end() && h->first < w->first)) {
                table.seekKeyOf(bytesOf(h->second));
                table.remove();
                ++h;
            } else if (h == held.end() || w->first < h->first) {
                table.insert(bytesOf(w->second));
                ++w;
            } else {
                // Equal bytes mean no write at all, which is the gain over loading the league
                // anew. The seek uses the held bytes, as they are what the table has now.
                if (h->second != w->second) {
                    table.seekKeyOf(bytesOf(h->second));
                    table.update(bytesOf(w->second));
                }
                ++h;
                ++w;
            }
        }
        held = std::move(next.*kind.records);
    }
    if (league_.config != next.config) {
        store::Table& config = scratch_.config.table();
        // Removing and inserting covers a changed, a new and a dropped configuration alike; with
        // next.config empty the table is left without one.
        if (scratch_.seekConfig()) config.remove();
        if (!next.config.empty()) config.insert(bytesOf(next.config));
    }
    tx.commit();
    // Moved only now, because the comparison and the insert above still needed both the old and
    // the new configuration.
    league_.config = std::move(next.config);
    league_.header = std::move(next.header);
    // The configuration was changed through its table, so the league has to load it again before
    // the next run uses it.
    scratch_.loadConfig();
}

ledger::RunRows WeekReplay::run(const ledger::SetWritten& set) {
    ReplayDialogs dialogs;
    ReplayedSet backup(set);
    processing::LedgerRows rows;
    processing::RunObserver* observers[] = {&rows};
    store::Database& db = scratch_.database();
    store::Transaction tx(db);
    // Every record the run writes, as it leaves it.
    db.watchChanges([this](const store::Layout& table, std::span<const uint8_t> before,
                           std::span<const uint8_t> after) {
        const RecordKind* kind = kindOfTable(table.table);
        if (!kind) return;
        auto& records = league_.*kind->records;
        const std::string_view was(reinterpret_cast<const char*>(before.data()), before.size());
        const std::string_view now(reinterpret_cast<const char*>(after.data()), after.size());
        // An empty `was` is an insert and an empty `now` a removal. The old number goes first, so
        // a record whose number changes from 5 to 9 does not stay under 5 as well.
        if (!was.empty()) records.erase(numberOf(*kind, was));
        if (!now.empty()) records.insert_or_assign(numberOf(*kind, now), std::string(now));
    });
    // Ends the watch on a throw as well as on return. Left in place, the callback would erase
    // entries from the maps while become() is walking them. Being declared after tx, it is
    // destroyed before it.
    struct Unwatch {
        store::Database& db;
        ~Unwatch() { db.watchChanges({}); }
    } unwatch{db};
    const processing::RunOutcome outcome =
        processing::runCore(scratch_, dialogs, backup, observers);
    // Thrown before the commit, but league_ may already have taken in some of the run's writes,
    // which is why the object cannot be used afterwards.
    if (outcome != processing::RunOutcome::Processed) {
        throw ReplayError("the run after the backup set " + std::to_string(set.number) +
                          " does not go through: " + dialogs.messages);
    }
    tx.commit();
    return std::move(rows.rows());
}

Replayed replay(const SetLeague& set, const ledger::SetWritten& written) {
    // Passing through bytes turns the ordered lists into maps by number and refuses a number held
    // twice, before any table is made.
    const auto records = readRecords(setBytes(set));
    if (!records) {
        throw ReplayError("the backup set " + std::to_string(written.number) +
                          " holds a record the league's tables refuse");
    }
    WeekReplay week(*records, written.number);
    Replayed result;
    result.rows = week.run(written);
    result.league = setBytes(week.league());
    return result;
}

// One team with a net of 38 is enough for false. A league without teams gives true, as all_of does
// for an empty range.
bool looksTakenBeforeRun(const SetLeague& league) {
    return std::all_of(league.teams.begin(), league.teams.end(), [](const db::TeamRecord& t) {
        return t.Net == 0 && t.Opponent == 0 && t.Player1 == 0 && t.Player2 == 0 &&
               t.WeekPoints == 0;
    });
}

bool beginsSeason(const SetLeague& league) {
    return std::all_of(league.teams.begin(), league.teams.end(),
                       [](const db::TeamRecord& t) { return t.TotalPoints == 0; });
}

}  // namespace ludrix::history
