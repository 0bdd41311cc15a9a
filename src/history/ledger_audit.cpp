/*
 * Checks and rebuilds the ledger by replaying backup sets. retainedSets reads the sets from disk,
 * applies the ledger's patches and sorts them by time; checkLedger and rebuildLedger both walk
 * that list. The check compares each replayed run with the stored rows through tables of column
 * names and functions that show a field as text, and stops at the first difference. The rebuild
 * finds a cut point in the ledger, removes what lies from there on and records the replayed runs
 * in its place, so its steps depend on their order and share one transaction.
 */
#include "history/ledger_audit.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <tuple>

#include "common/files.h"
#include "platform/store.h"
#include "processing/backup_set.h"

namespace ludrix::history {
namespace {

using ledger::SetPurpose;

// ---- the first difference, in words -------------------------------------------------------

template <class T>
std::string shown(T v) {
    // Without a precision, to_chars gives the shortest text that reads back as the same value. Two
    // different doubles thus never show alike, which matters because fields are compared by this
    // text. A double needs at most 24 characters, so the buffer suffices.
    if constexpr (std::is_floating_point_v<T>) {
        char buf[32];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);  // exactly
    } else {
        return std::to_string(v);
    }
}
// The quotes make an empty name or a trailing space visible in the message, and keep a name that
// reads none apart from an empty optional.
std::string shown(const std::string& s) {
    return "\"" + s + "\"";
}
template <class T>
std::string shown(const std::vector<T>& values) {
    std::string s;
    // The values 1, 2 and 3 show as (1 2 3), an empty list as ().
    for (const T& v : values) s += (s.empty() ? "" : " ") + shown(v);
    return "(" + s + ")";
}
template <class T>
std::string shown(const std::optional<T>& v) {
    return v ? shown(*v) : "none";
}
template <class T, std::size_t N>
std::string shown(const std::array<T, N>& values) {
    return shown(std::vector<T>(values.begin(), values.end()));
}

// A row's fields by the names of their columns, each shown as text.
template <class Row>
using Fields = std::vector<std::pair<std::string, std::function<std::string(const Row&)>>>;

// The member is pasted in as text, so a nested one such as settings.holePoints works as well as a
// plain one.
#define LUDRIX_FIELD(name, member)                          \
    {                                                       \
        name, [](const auto& r) { return shown(r.member); } \
    }

// Season and week are not among these fields, since a replay cannot tell them; weekDifference
// judges them from the order of the runs instead. The order of a table decides which of several
// differences is named.
const Fields<ledger::Run>& runFields() {
    static const Fields<ledger::Run> fields = {
        LUDRIX_FIELD("Date", date),
        LUDRIX_FIELD("Time", time),
        LUDRIX_FIELD("HolePoints", settings.holePoints),
        LUDRIX_FIELD("TeamPoints", settings.teamPoints),
        LUDRIX_FIELD("NoshowPenalty", settings.noshowPenalty),
        LUDRIX_FIELD("hcapnumber", settings.hcapnumber),
        LUDRIX_FIELD("hcappercent", settings.hcappercent),
        LUDRIX_FIELD("HighDrop", settings.highDrop),
        LUDRIX_FIELD("LowDrop", settings.lowDrop),
        LUDRIX_FIELD("HandicapCap", settings.handicapCap),
    };
    return fields;
}

const Fields<ledger::Round>& roundFields() {
    static const Fields<ledger::Round> fields = [] {
        Fields<ledger::Round> f = {
            LUDRIX_FIELD("PlayerID", player), LUDRIX_FIELD("Name", name),
            LUDRIX_FIELD("TeamID", team),     LUDRIX_FIELD("OpponentID", opponent),
            LUDRIX_FIELD("CourseID", course),
        };
        // The holes go in between the course and the gross score, so that a changed hole is named
        // before the totals that follow from it. Index 0 is the column Hole_1.
        for (int h = 0; h < 9; ++h) {
            f.push_back({"Hole_" + std::to_string(h + 1),
                         [h](const ledger::Round& r) { return shown(r.holes[h]); }});
        }
        const Fields<ledger::Round> rest = {
            LUDRIX_FIELD("Gross", gross),
            LUDRIX_FIELD("Par", par),
            LUDRIX_FIELD("Strokes", strokes),
            LUDRIX_FIELD("FullHandicap", fullHandicap),
            LUDRIX_FIELD("HandicapBefore", handicapBefore),
            LUDRIX_FIELD("HandicapAfter", handicapAfter),
            LUDRIX_FIELD("Used", used),
            LUDRIX_FIELD("UsedSum", usedSum),
            LUDRIX_FIELD("HighDrops", highDrops),
            LUDRIX_FIELD("LowDrops", lowDrops),
            LUDRIX_FIELD("Sum", sum),
            LUDRIX_FIELD("Count", count),
            LUDRIX_FIELD("MatchSeq", match),
        };
        f.insert(f.end(), rest.begin(), rest.end());
        return f;
    }();
    return fields;
}

const Fields<ledger::Match>& matchFields() {
    static const Fields<ledger::Match> fields = [] {
        Fields<ledger::Match> f = {LUDRIX_FIELD("CourseID", course)};
        // A pointer to the member a or b lets one body make the columns of both sides; all of side
        // A's come before side B's.
        for (const auto& [letter, side] :
             {std::pair{"A", &ledger::Match::a}, {"B", &ledger::Match::b}}) {
            const std::string x = letter;
            // The functions live on in the static table after this loop, so each captures its own
            // copy of the pointer, and of the hole number, by value.
            const auto s = side;
            f.push_back(
                {"Player" + x, [s](const ledger::Match& m) { return shown((m.*s).player); }});
            f.push_back({"Team" + x, [s](const ledger::Match& m) { return shown((m.*s).team); }});
            f.push_back(
                {"Strokes" + x, [s](const ledger::Match& m) { return shown((m.*s).strokes); }});
            f.push_back({"Net" + x, [s](const ledger::Match& m) { return shown((m.*s).net); }});
            for (int h = 0; h < 9; ++h) {
                f.push_back({"Score" + x + "_" + std::to_string(h + 1),
                             [s, h](const ledger::Match& m) { return shown((m.*s).scores[h]); }});
            }
            f.push_back(
                {"Points" + x, [s](const ledger::Match& m) { return shown((m.*s).points); }});
        }
        return f;
    }();
    return fields;
}

const Fields<ledger::TeamWeek>& teamFields() {
    static const Fields<ledger::TeamWeek> fields = {
        LUDRIX_FIELD("TeamID", team),
        LUDRIX_FIELD("Name", name),
        LUDRIX_FIELD("Opponent", opponent),
        LUDRIX_FIELD("Net", net),
        LUDRIX_FIELD("OpponentNet", opponentNet),
        LUDRIX_FIELD("Player1", player1),
        LUDRIX_FIELD("Player2", player2),
        LUDRIX_FIELD("MatchPoints", matchPoints),
        LUDRIX_FIELD("Deducted", deducted),
        LUDRIX_FIELD("WeekPoints", weekPoints),
        LUDRIX_FIELD("TotalPoints", totalPoints),
    };
    return fields;
}

#undef LUDRIX_FIELD

// Compares the fields as text in the order of the table and words the first that differs. A stored
// 99 against a replayed 12 gives "TotalPoints is 99 in the ledger but 12 when its backup set is
// replayed"; nullopt means that all listed fields agree.
template <class Row>
std::optional<std::string> fieldDifference(const Row& stored, const Row& replayed,
                                           const Fields<Row>& fields) {
    for (const auto& [name, value] : fields) {
        const std::string a = value(stored), b = value(replayed);
        if (a != b) {
            return name + " is " + a + " in the ledger but " + b +
                   " when its backup set is replayed";
        }
    }
    return std::nullopt;
}

// The first difference between two lists of rows; `what` names a row of them.
template <class Row>
std::optional<std::string> listDifference(const std::vector<Row>& stored,
                                          const std::vector<Row>& replayed, const char* plural,
                                          const Fields<Row>& fields,
                                          const std::function<std::string(const Row&)>& what) {
    // Rows are paired by position, not by player or team. A row missing at the front therefore
    // shows up as a different PlayerID in the first pair; the counts are named only when the
    // shorter list agrees to its end.
    for (std::size_t i = 0; i < std::min(stored.size(), replayed.size()); ++i) {
        if (auto d = fieldDifference(stored[i], replayed[i], fields))
            return what(stored[i]) + ": " + *d;
    }
    if (stored.size() != replayed.size()) {
        return "the ledger has " + std::to_string(stored.size()) + " " + plural +
               ", replaying its backup set gives " + std::to_string(replayed.size());
    }
    return std::nullopt;
}

std::string runName(const ledger::Run& r) {
    return "Season " + std::to_string(r.season) + ", week " + std::to_string(r.week) +
           " (the run of " + r.date + ", backup set " + std::to_string(r.setNumber) + ")";
}

// Goes from the run's settings to rounds, matches and teams, and looks at each list only while no
// difference has been found.
std::optional<std::string> rowsDifference(const ledger::RunRows& stored,
                                          const ledger::RunRows& replayed) {
    std::optional<std::string> d = fieldDifference(stored.run, replayed.run, runFields());
    if (!d) {
        // The row type is spelled out because it cannot be deduced from a lambda passed where a
        // std::function is expected.
        d = listDifference<ledger::Round>(
            stored.rounds, replayed.rounds, "scored rounds", roundFields(), [](const auto& r) {
                return "the round of " + r.name + " (player " + std::to_string(r.player) + ")";
            });
    }
    if (!d) {
        d = listDifference<ledger::Match>(
            stored.matches, replayed.matches, "matches", matchFields(),
            [](const auto& m) { return "the match of player " + std::to_string(m.a.player); });
    }
    if (!d) {
        d = listDifference<ledger::TeamWeek>(
            stored.teams, replayed.teams, "team weeks", teamFields(),
            [](const auto& t) { return "team " + std::to_string(t.team) + " (" + t.name + ")"; });
    }
    if (!d) return std::nullopt;
    return runName(stored.run) + ": " + *d + ".";
}

// Each season's weeks count 1, 2, 3, ... in run order, and seasons only go up.
std::optional<std::string> weekDifference(const std::vector<ledger::Run>& runs) {
    const ledger::Run* previous = nullptr;
    for (const ledger::Run& r : runs) {
        const bool newSeason = !previous || r.season > previous->season;
        // The very first run must be week 1 whatever its season. After weeks 1 and 2 of season 1,
        // the next run must be week 3 of season 1 or week 1 of a later season; a skipped season
        // number is accepted.
        const int week = newSeason ? 1 : previous->week + 1;
        if (previous && r.season < previous->season) {
            return runName(r) + ": its season is before that of the run before it (" +
                   std::to_string(previous->season) + ").";
        }
        if (r.week != week) {
            return runName(r) + ": the week is " + std::to_string(r.week) + " in the ledger but " +
                   std::to_string(week) + " in the order of the runs.";
        }
        previous = &r;
    }
    return std::nullopt;
}

// Whether the set's run is to be replayed. A run's set whose run the ledger does not hold
// had its run undone by a restore: that run never happened in the league as it stands.
bool takenBeforeRun(const RetainedSet& s) {
    // A purpose the ledger has recorded settles the matter, and then the run must still be there.
    // Only a set without a recorded purpose is judged by its records.
    if (s.known && s.known->purpose != SetPurpose::Unknown) {
        return s.known->purpose == SetPurpose::Run && s.known->run;
    }
    return looksTakenBeforeRun(s.league);
}

}  // namespace

std::vector<RetainedSet> retainedSets(store::Database& db) {
    const std::vector<ledger::KnownSet> known = ledger::sets(db);
    const std::vector<ledger::SetPatch> patches = ledger::setPatches(db);
    std::vector<RetainedSet> sets;
    for (int n = 1; files::exists(processing::backupFileName(n)); ++n) {
        std::string bytes = files::readAll(processing::backupFileName(n));
        // The stamp comes from the file's own bytes, before a patch can replace them. A file
        // shorter than the header is no problem here, as substr shortens its count to what there
        // is.
        const auto stamp = processing::backupStamp(
            std::string_view(bytes).substr(0, processing::kBackupHeaderLength));
        const auto set = stamp ? ledger::findSet(known, n, *stamp) : std::nullopt;
        // Only a set that some patch names is taken apart and put together again; the others go on
        // with the bytes of their file.
        if (set && std::any_of(patches.begin(), patches.end(),
                               [&](const ledger::SetPatch& p) { return p.setId == set->id; })) {
            if (auto records = readRecords(bytes)) {
                applyPatches(*records, set->id, patches);
                // Turned back into bytes so that patched and unpatched sets pass through the same
                // readSetLeague below.
                bytes = setBytes(*records);
            }
        }
        auto league = readSetLeague(bytes);
        if (!stamp || !league) continue;  // neither listed nor restorable
        sets.push_back({n, *stamp, std::move(*league), set});
    }
    // When they were written; of equal stamps (one second), in the order the ledger
    // recorded them, then by number.
    const auto order = [](const RetainedSet& s) {
        // A set the ledger does not know gets the highest possible id and so comes after the known
        // ones of its second: ids 4 and 7 and an unknown set sort as 4, 7, unknown.
        return std::tuple(ledger::calendarKey(s.stamp),
                          s.known ? s.known->id : std::numeric_limits<long long>::max(), s.number);
    };
    std::stable_sort(sets.begin(), sets.end(),
                     [&](const auto& a, const auto& b) { return order(a) < order(b); });
    return sets;
}

bool ledgerMissing(db::League& league) {
    // Sets are numbered from 1 without gaps, so without the first file there is nothing to rebuild
    // from.
    if (!files::exists(processing::backupFileName(1))) return false;
    store::Database& db = league.database();
    if (!ledger::runs(db).empty()) return false;
    const std::vector<ledger::KnownSet> known = ledger::sets(db);
    for (const processing::ListedSet& set : processing::listBackupSets()) {
        // One unknown set is enough. A ledger without runs that knows all its sets is not missing:
        // its runs may have been undone by a restore.
        if (!ledger::findSet(known, set.number, set.stamp)) return true;
    }
    return false;
}

CheckResult checkLedger(db::League& league) {
    store::Database& db = league.database();
    CheckResult result;
    // This must come first: with no run in the ledger the loop below would compare nothing,
    // weekDifference would find nothing to object to, and the result would be agreement.
    if (ledgerMissing(league)) {
        result.agrees = false;
        result.difference =
            "The ledger holds no run, but the league has backup sets it does not know: "
            "\"ludrix history --rebuild\" rebuilds it from them.";
        return result;
    }
    for (const RetainedSet& s : retainedSets(db)) {
        if (!s.known) {
            ++result.unknown;
            continue;
        }
        if (!s.known->run) continue;  // not a run's, or its run was undone by a restore
        const ledger::RunRows stored = ledger::runRows(db, *s.known->run);
        Replayed replayed = replay(s.league, {s.number, s.stamp, false});
        // Counted before the comparison, so a set that turns out to differ is included.
        ++result.replayed;
        // The ledger gives these; the replay cannot.
        replayed.rows.run.id = stored.run.id;
        replayed.rows.run.season = stored.run.season;
        replayed.rows.run.week = stored.run.week;
        if (auto d = rowsDifference(stored, replayed.rows)) {
            result.agrees = false;
            result.difference = *d;
            return result;
        }
    }
    // Covers all the ledger's runs, also those whose sets are gone and could not be replayed
    // above.
    if (auto d = weekDifference(ledger::runs(db))) {
        result.agrees = false;
        result.difference = *d;
    }
    return result;
}

RebuildResult rebuildLedger(db::League& league) {
    store::Database& db = league.database();
    const std::vector<RetainedSet> sets = retainedSets(db);
    // When no set qualifies, first is the end: the loop below then makes every set known, and no
    // run is removed or recorded.
    const auto first = std::find_if(sets.begin(), sets.end(), takenBeforeRun);
    store::Transaction tx(db);
    RebuildResult result;
    // Sets before the first run's are only made known (their runs' sets are gone).
    for (auto s = sets.begin(); s != first; ++s) {
        if (!s->known) ledger::addSet(db, {s->number, s->stamp, false}, SetPurpose::Unknown);
    }
    if (first != sets.end()) {
        // Where the replayed runs begin in the ledger: at the first set's own run when the
        // ledger has it, otherwise at the first set recorded at or after its time.
        const std::vector<ledger::KnownSet> known = ledger::sets(db);
        // Decides both where the cut lies and, at the end, whether the ledger's completeness has
        // to be stated anew.
        const bool knewFirst = first->known && first->known->run;
        // Starts just past the last known set, which is the right cut when no known set is as late
        // as the first one to replay.
        long long cutSet = known.empty() ? 1 : known.back().id + 1;
        // The highest value stands for "no run found yet" until the loop and the test below have
        // settled the cut.
        long long cutRun = std::numeric_limits<long long>::max();
        if (knewFirst) {
            cutSet = first->known->id;
        } else {
            for (const ledger::KnownSet& k : known) {
                if (ledger::calendarKey(k.stamp) >= ledger::calendarKey(first->stamp)) {
                    cutSet = k.id;
                    break;
                }
            }
        }
        // Takes the earliest run belonging to a set from the cut on. If sets 3, 4 and 5 hold run
        // 3, no run and run 4, a cut at set 3 gives run 3.
        for (const ledger::KnownSet& k : known) {
            if (k.id >= cutSet && k.run) cutRun = std::min(cutRun, *k.run);
        }
        std::vector<ledger::Run> kept = ledger::runs(db);
        // No run lies behind the cut, so it goes just past the last one and all are kept: after
        // runs 1 and 2 it is 3.
        if (cutRun == std::numeric_limits<long long>::max()) {
            cutRun = kept.empty() ? 1 : kept.back().id + 1;
        }
        if (ledger::exists(db)) ledger::removeFrom(db, cutRun, cutSet);
        // Brings the list read before the removal in line with it, as the season test below looks
        // at the last run kept.
        std::erase_if(kept, [&](const ledger::Run& r) { return r.id >= cutRun; });
        // False for a ledger without runs, so the first replayed run joins the current season
        // instead of opening another, even though its set shows no points yet.
        bool seasonHasRuns = !kept.empty() && kept.back().season == ledger::currentSeason(db);
        std::optional<long long> firstRun;
        for (auto s = first; s != sets.end(); ++s) {
            const bool run = takenBeforeRun(*s);
            // The ledger's own record of a purpose outranks the guess from the set's records.
            const SetPurpose purpose = s->known && s->known->purpose != SetPurpose::Unknown
                                           ? s->known->purpose
                                           : (run ? SetPurpose::Run : SetPurpose::Unknown);
            long long setId = 0;
            if (s->known) {
                setId = s->known->id;
                // Happens only when an Unknown set has been judged to be a run's, since any other
                // recorded purpose is kept as it is.
                if (s->known->purpose != purpose) ledger::setPurpose(db, setId, purpose);
            } else {
                setId = ledger::addSet(db, {s->number, s->stamp, false}, purpose);
            }
            // Seasons begun by sets before the cut still stand and must not be started twice.
            // Clearing seasonHasRuns keeps the first run after this set, which also shows no
            // points, from starting yet another season below.
            if (purpose == SetPurpose::NewSeason && setId >= cutSet) {
                ledger::startSeason(db, setId);
                seasonHasRuns = false;
            }
            // Passes over sets that belong to no standing run, and those whose run lies before the
            // cut: that run was kept, and recording it again would double it.
            if (!run || (s->known && s->known->run && *s->known->run < cutRun)) continue;
            // For sets whose new season nobody recorded. With three runs, a new season and two
            // more, the fourth replayed set shows no points while the season has runs, so season 2
            // starts there.
            if (beginsSeason(s->league) && seasonHasRuns) ledger::startSeason(db, setId);
            Replayed replayed = replay(s->league, {s->number, s->stamp, false});
            ledger::recordRun(db, replayed.rows, setId);
            // Read after recordRun, because a replay by itself has no run id to give.
            if (!firstRun) firstRun = replayed.rows.run.id;
            seasonHasRuns = true;
            ++result.replayed;
        }
        // If the ledger already held the first set's run, what it says about its completeness
        // still holds and is left alone.
        if (!knewFirst && firstRun) ledger::setCompleteFrom(db, *firstRun);
    }
    tx.commit();
    result.completeness = completenessText(db);
    return result;
}

std::string completenessText(store::Database& db) {
    const std::vector<ledger::Run> runs = ledger::runs(db);
    if (runs.empty()) return "The ledger holds no run yet.";
    const std::optional<long long> from = ledger::completeFrom(db);
    if (!from) return "The ledger holds every run of the league.";
    // The run marked as the start need not be in the ledger any more, so the first one at or after
    // it is named. With no such run, only runs from before the mark are left.
    const auto at =
        std::find_if(runs.begin(), runs.end(), [&](const ledger::Run& r) { return r.id >= *from; });
    if (at == runs.end()) {
        return "The ledger is complete from the next run on; earlier runs are not in it.";
    }
    return "The ledger is complete from week " + std::to_string(at->week) + " of season " +
           std::to_string(at->season) + " (the run of " + at->date +
           "); earlier runs are not in it.";
}

}  // namespace ludrix::history
