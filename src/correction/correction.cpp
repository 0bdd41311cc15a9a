/*
 * Replays the league's history from one past week on with other cards and stores the outcome.
 * preview() puts the cards into that week's set and steps two replays through the runs side by
 * side, one on the history in force and one on the corrected one. After a run, its result is laid
 * over the whole league and joined with the next run's set, or with the present league after the
 * newest run; the differences collect in a Preview. apply() writes what the Preview holds,
 * provided the league still equals the one the preview read. The weeks come from pastWeeks(), and
 * preview() turns down one that carries a refusal.
 */
#include "correction/correction.h"

#include <algorithm>
#include <array>
#include <map>

#include "common/files.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "undo/steps.h"

namespace ludrix::correction {
namespace {

using history::LeagueRecords;

// The set of the run as its file holds it, when the file still holds that set.
bool setKept(const ledger::Run& run, const std::vector<ledger::KnownSet>& known) {
    const std::string name = processing::backupFileName(run.setNumber);
    if (!files::exists(name)) return false;
    // The file name comes from the number alone, so a file that exists may hold a different set;
    // the stamp in its header decides. The header is enough here, which keeps the check cheap when
    // pastWeeks() makes it for the whole ledger.
    const auto stamp =
        processing::backupStamp(files::readPrefix(name, processing::kBackupHeaderLength));
    if (stamp != run.setStamp) return false;
    // A matching file is not enough: the ledger must also tie the set to this very run.
    const auto set = ledger::findSet(known, run.setNumber, run.setStamp);
    return set && set->run == run.id;
}

std::string retained(db::League& league) {
    return "BackUps Retained is " + std::to_string(league.config.buf.Bufiles);
}

// The courses played in the run, by name ("Course 3" for one no longer there).
std::string coursesPlayed(const std::vector<std::pair<int, int>>& played,
                          const std::map<int, std::string>& names, int& rounds) {
    std::string text;
    rounds = 0;
    // With 8 rounds on course 1, named "Fours", and 4 on a course 3 that is gone, the text is
    // "Fours, Course 3" and rounds is 12.
    for (const auto& [course, count] : played) {
        const auto name = names.find(course);
        text += (text.empty() ? "" : ", ") +
                (name != names.end() ? name->second : "Course " + std::to_string(course));
        rounds += count;
    }
    return text;
}

// The runs from the week's on, oldest first.
std::vector<ledger::Run> runsFrom(store::Database& db, const ledger::Run& first) {
    std::vector<ledger::Run> runs = ledger::runs(db);
    // Relies on run ids growing with time. If the ledger holds runs 3, 4 and 5 and the week was
    // run 2, all three survive the erase but the front is 3, so the check below throws instead of
    // replaying from the wrong week.
    std::erase_if(runs, [&](const ledger::Run& r) { return r.id < first.id; });
    if (runs.empty() || runs.front().id != first.id) {
        throw CorrectionError("The ledger no longer holds " + weekName(first) + ".");
    }
    return runs;
}

// The run's set in the history in force, and its SetID.
struct WeekSet {
    LeagueRecords records;
    long long setId = 0;
};

WeekSet readWeekSet(const ledger::Run& run, const std::vector<ledger::KnownSet>& known,
                    const std::vector<ledger::SetPatch>& patches) {
    const auto set = ledger::findSet(known, run.setNumber, run.setStamp);
    const std::string name = processing::backupFileName(run.setNumber);
    // The file is read once and its stamp taken from the same bytes that are parsed below, so the
    // check and the records cannot come from two different files. A missing file becomes an empty
    // string and goes through the same check.
    const std::string bytes = files::exists(name) ? files::readAll(name) : std::string();
    const auto stamp =
        processing::backupStamp(std::string_view(bytes).substr(0, processing::kBackupHeaderLength));
    if (!set || stamp != run.setStamp) {
        throw CorrectionError("The backup set of " + weekName(run) + " is no longer kept.");
    }
    auto records = history::readRecords(bytes);
    if (!records) {
        throw CorrectionError("The backup set " + name + " of " + weekName(run) +
                              " is damaged: it cannot be replayed.");
    }
    // The file keeps the week as first processed; what earlier corrections changed in it lives in
    // the ledger as patches. Laying them over the records here is what lets a second correction
    // build on the first.
    history::applyPatches(*records, set->id, patches);
    return {std::move(*records), set->id};
}

std::string packed(const db::RoundRecord& r) {
    std::string bytes(db::RoundRecord::kLength, '\0');
    // pack() writes straight into the string's storage, so the string must have its full length
    // beforehand. The result can be compared byte for byte with the records of a set.
    db::pack(r, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
    return bytes;
}

// The records of `next` that differ from the set's own: what the set holds in the
// corrected history.
void addPatches(long long setId, const LeagueRecords& set, const LeagueRecords& next,
                std::vector<ledger::SetPatch>& patches) {
    const auto compare = [&](char kind, const std::map<int, std::string>& was,
                             const std::map<int, std::string>& now) {
        // A record that is new or differs in any byte is patched in whole, and one that is gone is
        // patched with an empty record. From {1: A, 2: B, 4: E} to {1: A, 2: C, 3: D} this gives C
        // for 2, D for 3 and an empty record for 4.
        for (const auto& [id, record] : now) {
            const auto w = was.find(id);
            if (w == was.end() || w->second != record) patches.push_back({setId, kind, id, record});
        }
        for (const auto& [id, record] : was) {
            if (!now.contains(id)) patches.push_back({setId, kind, id, {}});
        }
    };
    for (const history::RecordKind& kind : history::recordKinds()) {
        compare(kind.type, set.*kind.records, next.*kind.records);
    }
    // The settings are a single record without an id, hence the kind 'X' of their own and the id
    // 0.
    if (set.config != next.config) patches.push_back({setId, 'X', 0, next.config});
}

// The league as a run on `used` (its records of the league) left it: what the run wrote.
void leftBy(LeagueRecords& league, const LeagueRecords& used, const LeagueRecords& after) {
    // The run may have worked on fewer players than the league has, so a player missing from its
    // result was removed by it only if he was in `used`. With a league of 1, 2 and 9, a run on 1
    // and 2 that leaves 1 takes out 2 and keeps 9.
    for (const auto& [id, record] : used.players) {
        if (!after.players.contains(id)) league.players.erase(id);
    }
    for (const auto& [id, record] : after.players) league.players.insert_or_assign(id, record);
    // Unlike the players, these are taken over whole with no look at `used`, so the records given
    // to the run must include all of them that the league is to keep.
    league.teams = after.teams;
    league.courses = after.courses;
    league.rounds = after.rounds;
    league.config = after.config;
}

// ---- what a week's replay changes ---------------------------------------------------------

std::map<int, Played> playedIn(const ledger::RunRows& rows) {
    std::map<int, Played> played;
    for (const ledger::Round& r : rows.rounds) {
        Played p;
        p.gross = r.gross;
        p.handicap = r.handicapAfter;
        for (int h : r.holes) p.card += (p.card.empty() ? "" : " ") + std::to_string(h);
        // A round whose match index points at no match keeps 0 points and an empty result.
        // Otherwise the player is looked up on side A and taken for side B when he is not there:
        // 13 points against 5 reads as 13 and "won".
        if (r.match >= 0 && r.match < static_cast<int>(rows.matches.size())) {
            const ledger::Match& m = rows.matches[static_cast<std::size_t>(r.match)];
            const bool sideA = m.a.player == r.player;
            const float mine = sideA ? m.a.points : m.b.points;
            const float theirs = sideA ? m.b.points : m.a.points;
            p.points = mine;
            p.result = mine > theirs ? "won" : mine < theirs ? "lost" : "halved";
        }
        played[r.player] = p;  // a player scored twice keeps his last round
    }
    return played;
}

std::map<int, std::string> namesIn(const ledger::RunRows& a, const ledger::RunRows& b) {
    std::map<int, std::string> names;
    // Covers players who appear in just one of the two results. Where both name a player, the name
    // from `b` wins, being written last.
    for (const ledger::RunRows* rows : {&a, &b}) {
        for (const ledger::Round& r : rows->rounds) names[r.player] = r.name;
    }
    return names;
}

WeekChanges weekChanges(const ledger::RunRows& before, const ledger::RunRows& after) {
    WeekChanges w;
    w.run = before.run;
    const auto was = playedIn(before), now = playedIn(after);
    const auto names = namesIn(before, after);
    for (const auto& [player, name] : names) {
        // A player found on one side alone leaves the other optional empty, so having played
        // against not having played counts as a change too.
        const auto b = was.find(player), a = now.find(player);
        std::optional<Played> pb, pa;
        if (b != was.end()) pb = b->second;
        if (a != now.end()) pa = a->second;
        if (pb != pa) w.players.push_back({player, name, pb, pa});
    }
    const std::vector<int> placesBefore = ledger::places(before.teams);
    const std::vector<int> placesAfter = ledger::places(after.teams);
    // The places run parallel to the teams of their own result, and the two results need not list
    // the teams in the same order, so the match is made by team number and not by position.
    std::map<int, std::size_t> afterAt;
    for (std::size_t i = 0; i < after.teams.size(); ++i) afterAt[after.teams[i].team] = i;
    for (std::size_t i = 0; i < before.teams.size(); ++i) {
        const ledger::TeamWeek& t = before.teams[i];
        const auto at = afterAt.find(t.team);
        if (at == afterAt.end()) continue;  // a run scores the same teams either way
        const ledger::TeamWeek& u = after.teams[at->second];
        const TeamChange c{t.team,        t.name,        t.weekPoints,    u.weekPoints,
                           t.totalPoints, u.totalPoints, placesBefore[i], placesAfter[at->second]};
        if (c.weekBefore != c.weekAfter || c.totalBefore != c.totalAfter ||
            c.placeBefore != c.placeAfter) {
            w.teams.push_back(c);
        }
    }
    return w;
}

std::vector<HandicapChange> handicapChanges(const LeagueRecords& before,
                                            const LeagueRecords& after) {
    std::vector<HandicapChange> changes;
    for (const auto& [id, record] : after.players) {
        const auto was = before.players.find(id);
        // A player added since has no earlier handicap to compare, and equal bytes mean an equal
        // handicap, so neither is unpacked.
        if (was == before.players.end() || was->second == record) continue;
        // `a` is the player after and `b` the player before, which is why `b` comes first in the
        // change pushed below.
        db::PlayerRecord a, b;
        db::unpack({reinterpret_cast<const uint8_t*>(record.data()), record.size()}, a);
        db::unpack({reinterpret_cast<const uint8_t*>(was->second.data()), was->second.size()}, b);
        if (a.Handicap != b.Handicap)
            changes.push_back({id, a.Name.trimmed(), b.Handicap, a.Handicap});
    }
    return changes;
}

// ---- storing ------------------------------------------------------------------------------

store::Table& tableOf(db::League& league, char kind) {
    switch (kind) {
        case 'P':
            return league.player.table();
        case 'T':
            return league.team.table();
        case 'C':
            return league.course.table();
        // Any letter other than P, T and C ends up at the rounds, so the settings' 'X' must not be
        // passed here.
        default:
            return league.round.table();
    }
}

// The span looks into the string and copies nothing; the string must outlive it and stay unchanged
// meanwhile.
std::span<const uint8_t> bytesOf(const std::string& record) {
    return {reinterpret_cast<const uint8_t*>(record.data()), record.size()};
}

// Writes the records of `after` that differ from `before` (the league as it stands).
void storeLeague(db::League& league, const LeagueRecords& before, const LeagueRecords& after) {
    for (const history::RecordKind& kind : history::recordKinds()) {
        store::Table& table = tableOf(league, kind.type);
        table.setIndex("IDIndex");
        const auto& was = before.*kind.records;
        const auto& now = after.*kind.records;
        for (const auto& [id, record] : was) {
            if (now.contains(id)) continue;
            // The seek takes the old bytes because the table still holds the record under the key
            // they make. This needs `before` to be the league exactly as stored, which apply()
            // checks first; the update further down rests on the same.
            table.seekKeyOf(bytesOf(record));
            table.remove();
        }
        for (const auto& [id, record] : now) {
            const auto w = was.find(id);
            if (w == was.end()) {
                table.insert(bytesOf(record));
            } else if (w->second != record) {
                table.seekKeyOf(bytesOf(w->second));
                table.update(bytesOf(record));
            }
        }
    }
    // An empty `after.config` means there are no settings to unpack, and the stored ones are left
    // alone.
    if (before.config != after.config && !after.config.empty()) {
        db::ConfigRecord settings;
        db::unpack(bytesOf(after.config), settings);
        league.storeConfig(settings);
    }
}

}  // namespace

std::string weekName(const ledger::Run& run) {
    return "week " + std::to_string(run.week) + " of season " + std::to_string(run.season) + " (" +
           run.date + ")";
}

std::vector<Week> pastWeeks(db::League& league) {
    store::Database& db = league.database();
    const std::vector<ledger::Run> runs = ledger::runs(db);
    const std::vector<ledger::KnownSet> known = ledger::sets(db);
    const auto played = ledger::roundsByCourse(db);
    std::map<int, std::string> names;
    for (const db::CourseRecord& c : league.course.records("IDIndex"))
        names[c.ID] = c.Name.trimmed();
    std::vector<Week> weeks;
    std::string later;  // why the weeks before a set that is gone cannot be replayed
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
        Week w;
        w.run = *r;
        const auto p = played.find(r->id);
        if (p != played.end()) w.courses = coursesPlayed(p->second, names, w.rounds);
        // Going from the newest week back, `later` is set once, at the first set found gone. With
        // weeks 1 to 5 and the set of week 3 gone, 5 and 4 get no refusal, 3 gets its own, and 2
        // and 1, if their own sets are there, get the one naming the date of week 3.
        if (!setKept(*r, known)) {
            w.refusal = "the backup set of that week is no longer kept: " + retained(league);
            if (later.empty()) {
                later = "the backup set of the week of " + r->date +
                        " is no longer kept: " + retained(league);
            }
        } else {
            w.refusal = later;
        }
        weeks.push_back(std::move(w));
    }
    return weeks;
}

history::LeagueRecords weekSet(db::League& league, const Week& week) {
    store::Database& db = league.database();
    // week.refusal plays no part here: a week refused because of a later set can still be read as
    // long as its own set is there.
    return readWeekSet(week.run, ledger::sets(db), ledger::setPatches(db)).records;
}

void loadWeek(db::League& scratch, const history::LeagueRecords& set) {
    // The records are turned back into the bytes of a set and parsed again, since loadBackupSet()
    // takes parsed contents. A failure to parse and a failure to load end in the same error.
    const auto contents = processing::parseBackupSet(history::setBytes(set));
    if (!contents || !processing::loadBackupSet(scratch, *contents)) {
        throw CorrectionError("The week's backup set holds a record the league's tables refuse.");
    }
}

std::vector<db::RoundRecord> roundsOf(db::League& league) {
    std::vector<db::RoundRecord> rounds;
    for (const db::RoundRecord& r : league.round.records("IDIndex")) rounds.push_back(r);
    return rounds;
}

Preview preview(db::League& league, const Week& week, const std::vector<db::RoundRecord>& cards,
                const Progress& progress) {
    // The refusal dates from when the weeks were listed. A set file can disappear after that, so
    // readWeekSet() checks the stamps again as the sets are reached.
    if (!week.refusal.empty())
        throw CorrectionError("That week cannot be corrected: " + week.refusal + ".");
    store::Database& db = league.database();
    const std::vector<ledger::Run> runs = runsFrom(db, week.run);
    const std::vector<ledger::KnownSet> known = ledger::sets(db);
    const std::vector<ledger::SetPatch> patches = ledger::setPatches(db);
    Preview p;
    p.week = week;
    p.before = history::leagueRecords(league);

    WeekSet set = readWeekSet(runs.front(), known, patches);
    LeagueRecords input = set.records;
    // The cards replace the week's rounds altogether: a player with no card among them did not
    // play. The rounds are keyed by player, so a second card for one of them fails to go in and is
    // refused.
    input.rounds.clear();
    for (const db::RoundRecord& card : cards) {
        if (!input.rounds.emplace(card.Playerid, packed(card)).second) {
            throw CorrectionError("Player " + std::to_string(card.Playerid) +
                                  " has two cards for " + weekName(week.run) + ".");
        }
    }
    // Only the rounds differ at this point, so these patches are the cards added, changed or taken
    // away in the corrected week's own set.
    addPatches(set.setId, set.records, input, p.patches);
    // Both histories, as first processed and as corrected, each in memory and replayed
    // week after week on a scratch league of its own that holds the records the week's run
    // works on (history::weekRecords): what the run writes is laid over the whole league.
    // The first tells each run's own doings from the hand edits after it.
    WeekSet inHand = std::move(set);  // the week in hand as first processed
    // usedFirst and usedNow must stay the very records handed to the two replays, because leftBy()
    // tells from them which players a run removed. They are renewed together with the replays at
    // the end of the loop.
    LeagueRecords usedFirst = history::weekRecords(inHand.records);
    LeagueRecords usedNow = history::weekRecords(input);
    history::WeekReplay first(usedFirst, runs.front().setNumber);
    history::WeekReplay replay(usedNow, runs.front().setNumber);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ledger::Run& run = runs[i];
        if (progress) progress(static_cast<int>(i) + 1, static_cast<int>(runs.size()));
        const ledger::SetWritten written{run.setNumber, run.setStamp, false};
        ledger::RunRows was = first.run(written), now = replay.run(written);
        // The replays run on scratch leagues, so the rows are given the id, season and week of the
        // ledger's run. Both results then stand for the same run and can be compared and stored
        // under it.
        for (ledger::RunRows* rows : {&was, &now}) {
            rows->run.id = run.id;
            rows->run.season = run.season;
            rows->run.week = run.week;
        }
        // Both leagues must be brought to the state after the run before carryOver() sets them
        // against what came next.
        leftBy(inHand.records, usedFirst, first.league());
        leftBy(input, usedNow, replay.league());
        const bool newest = i + 1 == runs.size();
        // The next set, or the league now, with the edits made before it.
        std::optional<WeekSet> next;
        if (!newest) next = readWeekSet(runs[i + 1], known, patches);
        // What the first history left and what the next set holds differ by the edits made in
        // between, and those go on top of the replay. If the first run left a handicap of 4.5, the
        // next set holds 2 and the replay gives 0, then 2 stays and is listed as kept; had the
        // next set held 4.5, the replay's 0 would go on.
        Carried carried = carryOver(input, inHand.records, newest ? p.before : next->records,
                                    newest ? Next::League : Next::Set);
        WeekChanges changes = weekChanges(was, now);
        changes.kept = std::move(carried.kept);
        // A New Season set belongs to this week when its id lies between the week's set and the
        // next run's: with run sets 2 and 4, a New Season set 3 counts for the first of them.
        // After the newest run there is no upper bound, and `newest` is tested first because
        // `next` is empty then.
        changes.newSeasonAfter = std::any_of(known.begin(), known.end(), [&](const auto& k) {
            return k.purpose == ledger::SetPurpose::NewSeason && k.id > inHand.setId &&
                   (newest || k.id < next->setId);
        });
        p.weeks.push_back(std::move(changes));
        p.runsBefore.push_back(std::move(was));
        p.runsAfter.push_back(std::move(now));
        if (newest) {
            p.after = std::move(carried.league);
        } else {
            // The patches are worked out before the moves below, which empty both `next` and the
            // carried league. The corrected league then becomes the input of the next week, and
            // the next set the first history's.
            addPatches(next->setId, next->records, carried.league, p.patches);
            input = std::move(carried.league);
            inHand = std::move(*next);
            usedFirst = history::weekRecords(inHand.records);
            usedNow = history::weekRecords(input);
            first.become(usedFirst);
            replay.become(usedNow);
        }
    }
    p.now = handicapChanges(p.before, p.after);
    return p;
}

Applied apply(db::League& league, const Preview& preview) {
    // storeLeague() writes differences only and finds records by their old bytes, so a league
    // edited in the meantime would end up as a mixture. Rounds entered since the preview count as
    // a change as well.
    if (history::leagueRecords(league) != preview.before) {
        throw CorrectionError(
            "The league has changed since the preview: preview the correction again.");
    }
    store::Database& db = league.database();
    // Declared outside the block below because it must outlive the transaction: the file gets its
    // place only once the commit stands.
    std::optional<files::AsideFile> aside;
    const ledger::SetWritten set =
        processing::writeSetAside(league, processing::readSetRecords(league), aside);
    {
        store::Transaction tx(db);
        storeLeague(league, preview.before, preview.after);
        // The set is entered first, since the correction is recorded under its id. All of this
        // shares one transaction, so the league, its runs and the patches cannot come apart.
        const long long setId = ledger::addSet(db, set, ledger::SetPurpose::Correction);
        ledger::recordCorrection(db, setId, preview.runsAfter, preview.patches);
        undo::clearSteps(league);  // the steps were taken on the league before the correction
        tx.commit();
    }
    // Committed: from here on nothing may fail but the set's placing, which the next start
    // finishes. (A run leaves the settings as they were, so the Config buffer holds them.)
    Applied applied{set.number, {}};
    try {
        aside->place();
    } catch (const FileError& e) {
        // The ledger already names this set, so the file is kept where it is. The trouble goes
        // into `problem` and is not thrown, because an exception from here would tell the caller
        // that nothing was changed.
        aside->keep();
        applied.problem = "Backup set " + std::to_string(set.number) +
                          " is not in place yet: " + e.what() +
                          ". It is put in place at the next start.";
    }
    return applied;
}

}  // namespace ludrix::correction
