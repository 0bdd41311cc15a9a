#include "processing/round_processor.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/clock.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/report_writer.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "processing/handicap_report.h"
#include "processing/ledger_rows.h"
#include "processing/match.h"
#include "processing/round_report.h"
#include "processing/run_core.h"
#include "processing/scoring.h"
#include "undo/steps.h"

namespace ludrix::processing {
namespace {

using db::mayStandForAnother;
using store::Compare;

// A lookup by number on the table's IDIndex: retrieves the record when there is one.
template <class R>
bool lookup(db::TableOf<R>& table, long long key) {
    table.seekEqual({key});
    if (table.eof()) return false;
    table.retrieve();
    return true;
}

// What the check of the round records found first; the messages follow the order.
enum class Incompatibility { None, Courses, Players, Teams, Rounds };
constexpr const char* kIncompatible[] = {
    "", "File Incompatability on Courses", "File Incompatability on Players",
    "File Incompatability on Teams", "File Incompatability on Rounds"};

// The run's two reports, written aside under temporary names until the run has committed.
class RunReports : public RunObserver {
public:
    // A name taken by something other than a file stops the run here, before any player
    // is scored.
    void begin(const ledger::SetWritten&, const db::ConfigRecord&) override {
        for (const char* name : kRunReports) files::checkReplaceable(name);
        const std::string date = clock::dateText();
        roundAside_.emplace(kRunReports[0]);
        round_.open(*roundAside_);
        writeRoundReportTitle(round_, date);
        handAside_.emplace(kRunReports[1]);
        handCalc_.open(*handAside_);
        writeHandicapReportTitle(handCalc_, date);
    }

    // Both reports whole on disk, still under their temporary names.
    void end() override {
        round_.close();
        handCalc_.close();
        roundAside_->finish();
        handAside_->finish();
    }

    // After the commit: the backup set and the reports replace the old ones. One that
    // cannot be put in place stays finished aside, and the next start puts it in place.
    // Returns the problems.
    std::string place(std::optional<files::AsideFile>& set) {
        std::string problems;
        for (auto* aside : {&set, &roundAside_, &handAside_}) {
            if (!*aside) continue;
            try {
                (*aside)->place();
            } catch (const FileError& e) {
                (*aside)->keep();
                problems += std::string(problems.empty() ? "" : " ") + e.what() + ".";
            }
        }
        return problems;
    }

    void roundScored(const db::RoundRecord& r, const PlayerScore& s) override {
        lines_.roundScored(r, s);
    }
    void courseSide(const db::CourseRecord& c, const MatchSide& b) override {
        lines_.courseSide(c, b);
    }
    void matchPlayed(const db::RoundRecord& a, const MatchResult& m) override {
        lines_.matchPlayed(a, m);
    }
    void teamPoints(const TeamPoints& p, const db::TeamRecord& t) override {
        lines_.teamPoints(p, t);
    }

private:
    // Declared before the writers, so that a writer is closed before its file is removed.
    std::optional<files::AsideFile> roundAside_, handAside_;
    ReportWriter round_, handCalc_;
    ReportLines lines_{round_, handCalc_};
};

// What the run did, for its summary: a round against the course is a match too.
struct Counted : RunObserver {
    void begin(const ledger::SetWritten& set, const db::ConfigRecord&) override {
        summary.backupSet = set.number;
    }
    void roundScored(const db::RoundRecord&, const PlayerScore&) override { ++summary.rounds; }
    void matchPlayed(const db::RoundRecord&, const MatchResult&) override { ++summary.matches; }
    RunSummary summary;
};

// The weekly run's backup set: N.buf in the league folder, written aside and put in place
// with the reports once the run has committed.
class BackupFile : public BackupStep {
public:
    ledger::SetWritten save(db::League& league, const SetRecords& records) override {
        return written_ = writeSetAside(league, records, aside_);
    }
    const ledger::SetWritten& written() const { return written_; }
    std::optional<files::AsideFile>& aside() { return aside_; }

private:
    std::optional<files::AsideFile> aside_;
    ledger::SetWritten written_;
};

// The ID of a player record's bytes (unpacking only that field: a run may read many).
int playerNumber(std::span<const uint8_t> record) {
    static const int offset = [] {
        for (const store::Field& f : db::layoutOf<db::PlayerRecord>().fields) {
            if (f.name == "ID") return f.offset;
        }
        throw std::logic_error("A player record has no ID");
    }();
    int16_t id;
    std::memcpy(&id, record.data() + offset, sizeof id);
    return id;
}

// One run's working state. Every table is read once, in one walk, and kept here while
// the run works on it: nothing else changes the league during the run (it is one
// transaction inside one event), the round records are deleted at its end, and the teams
// are written back once, after the team points. The walks give the backup set its records
// too; its teams are the ones read with their week fields cleared, as the scoring starts
// from them. Players are written one by one as they are scored. A player or team is
// written at the place where the walk found it (its bookmark), without a seek; only a
// number that may stand for another is sought. Every step works on the tables' IDIndex,
// chosen here.
class Run {
public:
    Run(db::League& league, BackupStep& backup, std::span<RunObserver* const> observers)
        : L(league), cfg(league.config.buf), backup_(backup), observers_(observers) {
        for (store::Table* table :
             {&L.team.table(), &L.player.table(), &L.round.table(), &L.course.table()}) {
            table->setIndex("IDIndex");
        }
    }

    // Reads every table. (Updating during a walk would make every step of it fetch anew.)
    void read() {
        appendRecords(L.player, set_.players, [&](std::span<const uint8_t> p, store::Bookmark at) {
            players_.emplace(playerNumber(p), PlayerPlace{set_.players.size() - p.size(), at});
        });
        appendRecords(L.team, set_.teams, [&](std::span<const uint8_t> bytes, store::Bookmark at) {
            db::TeamRecord t;
            db::unpack(bytes, t);
            unfitTeamNumber_ = unfitTeamNumber_ || mayStandForAnother(t.ID);
            teams_[t.ID] = t;
            teamPlaces_.insert_or_assign(t.ID, at);
        });
        appendUnpacked(L.course, set_.courses,
                      [&](const db::CourseRecord& c) { courses_.emplace(c.ID, c); });
        appendUnpacked(L.round, set_.rounds, [&](const db::RoundRecord& r) {
            allTeamids_.push_back(r.Teamid);
            if (r.Playerid <= 0) return;  // the run works on the records from Playerid 1 on
            byPlayer_[r.Playerid] = rounds_.size();
            rounds_.push_back(r);
        });
    }

    // The first round record that names something missing decides. Within one record a
    // missing course (or one whose hole ranks are not 1 to 9) ends the check; otherwise
    // the player, the team and the opposing player are all looked up, each failing lookup
    // setting the finding, so the last one missing decides; the opposing player's own
    // round record counts only when all of them exist.
    Incompatibility incompatibility() {
        for (const db::RoundRecord& r : rounds_) {
            const db::CourseRecord* c = course(r.Courseid);
            if (!c || !holeRanksValid(*c)) return Incompatibility::Courses;
            Incompatibility found = Incompatibility::None;
            if (!playerExists(r.Playerid)) found = Incompatibility::Players;
            if (!teams_.contains(r.Teamid)) found = Incompatibility::Teams;
            if (r.Opponentid > 0 && !playerExists(r.Opponentid)) found = Incompatibility::Players;
            if (found == Incompatibility::None && r.Opponentid > 0 &&
                !byPlayer_.contains(r.Opponentid)) {
                found = Incompatibility::Rounds;
            }
            if (found != Incompatibility::None) return found;
        }
        return Incompatibility::None;
    }

    // Clears every team's week fields; TotalPoints stays. The teams are stored at the end.
    void clearWeekFields() {
        for (auto& [id, t] : teams_) clearWeek(t);
    }

    // The set of the league as it stands once the week is cleared.
    void writeBackupSet() {
        if (unfitTeamNumber_) {
            // A seek by such a number may find another record than the walk gave it for:
            // the teams are stored now and read back as the table holds them.
            writeTeams();
            set_.teams.clear();
            appendRecords(L.team, set_.teams, [](std::span<const uint8_t>, store::Bookmark) {});
        } else {
            set_.teams = clearedTeamRecords();
        }
        written_ = backup_.save(L, set_);
    }

    // The highest team number, 0 without teams.
    int highestTeam() const { return teams_.empty() ? 0 : teams_.rbegin()->first; }

    // The teams (in ID order) whose number of round records is not two, with the count.
    std::vector<std::pair<int, int>> oddCounts() {
        const int highest = highestTeam();
        std::vector<int> counts(static_cast<std::size_t>(highest) + 1, 0);
        // Every record counts here, whatever its Playerid.
        for (const int t : allTeamids_) {
            if (t >= 1 && t <= highest) ++counts[t];
        }
        std::vector<std::pair<int, int>> odd;
        for (const auto& [id, team] : teams_) {
            const int n = id >= 1 && id <= highest ? counts[id] : 0;
            if (n != 2) odd.emplace_back(n, id);
        }
        return odd;
    }

    // Each record with an opponent pairs its team with the opponent's team.
    void pairOpponents() {
        for (const db::RoundRecord& r : rounds_) {
            if (r.Opponentid <= 0) continue;
            const auto b = byPlayer_.find(r.Opponentid);
            const int teamB = b == byPlayer_.end() ? 0 : rounds_[b->second].Teamid;
            if (r.Teamid > 0 && teamB > 0) {
                setOpponent(r.Teamid, teamB);
                setOpponent(teamB, r.Teamid);
            }
        }
    }

    void begin() {
        for (RunObserver* o : observers_) o->begin(written_, cfg);
    }

    // Every record once, in Playerid order; a record already handled as somebody's
    // opponent (or without scores) is passed over. The handled marks are kept here rather
    // than by negating Opponentid in the table: the records are deleted at the end of the
    // same transaction, so the table never shows them.
    void playMatches() {
        for (const db::RoundRecord& r : rounds_) {
            if (r.Hole[0] > 0 && r.Opponentid >= 0 && !handled_.contains(r.Playerid)) {
                playRecord(r);
            }
        }
    }

    void awardTeamPoints() {
        for (auto& [id, team] : teams_) {
            int opponentNet = 0;
            if (team.Opponent > 0) {
                const auto opponent = teams_.find(team.Opponent);
                if (opponent != teams_.end()) opponentNet = opponent->second.Net;
            } else if (team.WeekPoints > 0) {
                opponentNet = 2 * lastPar_;
            }
            const TeamPoints points = teamPoints(team, opponentNet, cfg);
            team.TotalPoints += points.points;
            team.WeekPoints += points.points;
            for (RunObserver* o : observers_) o->teamPoints(points, team);
        }
    }

    void end() {
        for (RunObserver* o : observers_) o->end();
    }

    // Stores every team as the run holds it.
    void writeTeams() {
        for (const auto& [id, team] : teams_) {
            if (mayStandForAnother(id)) {
                L.team.seekEqual({static_cast<long long>(id)});
                if (L.team.eof()) throw std::runtime_error("Team" + str(id) + " is missing");
            } else {
                L.team.table().goTo(teamPlaces_.at(id));
            }
            L.team.buf = team;
            L.team.update();
        }
    }

    void emptyRounds() { L.round.table().removeFrom({0LL}); }

private:
    // The team records as the table holds them once the run has stored its teams: one
    // record for each number, in ID order (the numbers are as stored).
    std::string clearedTeamRecords() const {
        std::string records;
        std::array<uint8_t, db::TeamRecord::kLength> bytes{};
        for (const auto& [id, team] : teams_) {
            db::pack(team, bytes);
            records.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        return records;
    }

    // The course as a seek by its number finds it; nullptr when it finds none.
    const db::CourseRecord* course(int id) {
        if (mayStandForAnother(id)) {
            if (!lookup(L.course, id)) return nullptr;
            return &(courses_[id] = L.course.buf);
        }
        const auto it = courses_.find(id);
        return it == courses_.end() ? nullptr : &it->second;
    }

    // Whether a seek by the number finds a player.
    bool playerExists(int id) {
        if (!mayStandForAnother(id)) return players_.contains(id);
        L.player.seekEqual({static_cast<long long>(id)});
        return !L.player.eof();
    }

    // The player as the table holds him now: as read, or as the run last stored him.
    db::PlayerRecord storedPlayer(int id) {
        if (const auto s = scored_.find(id); s != scored_.end()) return s->second;
        if (mayStandForAnother(id)) {
            if (!lookup(L.player, id)) throw std::runtime_error("Player" + str(id) + " is missing");
            return L.player.buf;
        }
        const auto at = players_.find(id);
        if (at == players_.end()) throw std::runtime_error("Player" + str(id) + " is missing");
        db::PlayerRecord p;
        db::unpack(
            std::span(reinterpret_cast<const uint8_t*>(set_.players.data()) + at->second.offset,
                      db::PlayerRecord::kLength),
            p);
        return p;
    }

    // Makes the player current to be stored: the record the walk gave for his number, or,
    // for a number that may stand for another, the one a seek finds.
    void goToPlayer(int id) {
        if (!mayStandForAnother(id)) {
            if (const auto at = players_.find(id); at != players_.end()) {
                // With the record as the walk read it, so that only what the run changed
                // is written.
                L.player.table().goTo(
                    at->second.at, std::span(reinterpret_cast<const uint8_t*>(set_.players.data()) +
                                                 at->second.offset,
                                             db::PlayerRecord::kLength));
                return;
            }
        }
        L.player.seekEqual({static_cast<long long>(id)});
        if (L.player.eof()) throw std::runtime_error("Player" + str(id) + " is missing");
    }

    void setOpponent(int team, int opponent) {
        const auto t = teams_.find(team);
        if (t != teams_.end()) t->second.Opponent = static_cast<int16_t>(opponent);
    }

    db::TeamRecord& team(int id) {
        const auto t = teams_.find(id);
        if (t == teams_.end()) throw std::runtime_error("Team" + str(id) + " is missing");
        return t->second;
    }

    // Scores the player of a round record on the course, stores the player and writes
    // the player's lines to both reports.
    MatchSide scoreRound(const db::RoundRecord& r, const db::CourseRecord& c) {
        db::PlayerRecord& player = L.player.buf;
        player = storedPlayer(r.Playerid);
        const PlayerScore s = scorePlayer(player, r, c, cfg);
        goToPlayer(r.Playerid);
        L.player.update();
        L.player.retrieve();  // as stored, should he be scored again
        scored_[r.Playerid] = player;
        // Handled records are those whose opponent number the run has negated; a course
        // round keeps its 0 and so is not passed over when the pass reaches it.
        if (r.Opponentid != 0) handled_.insert(r.Playerid);
        lastPar_ = s.par;
        for (RunObserver* o : observers_) o->roundScored(r, s);
        return MatchSide{r.Teamid, s.strokes, s.net, s.byRank, 0.0f};
    }

    // The course as side B, on the team side A's team was paired with.
    MatchSide playCourse(int teamA, const db::CourseRecord& c) {
        int team = 0;
        if (teamA > 0) {
            const auto t = teams_.find(teamA);
            if (t != teams_.end()) team = t->second.Opponent;
        }
        const MatchSide b = courseSide(team, c);
        for (RunObserver* o : observers_) o->courseSide(c, b);
        return b;
    }

    const db::RoundRecord& opponentRound(const db::RoundRecord& r) const {
        const auto opponent = byPlayer_.find(r.Opponentid);
        if (opponent == byPlayer_.end()) {
            throw std::runtime_error("The round of player" + str(int(r.Opponentid)) +
                                     " is missing");
        }
        return rounds_[opponent->second];
    }

    void post(const MatchSide& side, int opponentTeam, int playerId) {
        if (side.team > 0) postSide(team(side.team), side.net, opponentTeam, playerId, side.points);
    }

    // The match of a record: its player against the opposing player or the course.
    void playRecord(const db::RoundRecord& r) {
        const db::CourseRecord* c = course(r.Courseid);
        if (!c) throw std::runtime_error("Course" + str(int(r.Courseid)) + " is missing");
        const MatchSide a = scoreRound(r, *c);
        const MatchSide b =
            r.Opponentid > 0 ? scoreRound(opponentRound(r), *c) : playCourse(a.team, *c);
        const MatchResult match = playMatch(a, b, *c, cfg.HolePoints);
        for (RunObserver* o : observers_) o->matchPlayed(r, match);
        post(match.b, match.a.team, r.Opponentid > 0 ? r.Opponentid : 0);
        post(match.a, match.b.team, r.Playerid);
    }

    db::League& L;
    const db::ConfigRecord& cfg;
    BackupStep& backup_;
    std::span<RunObserver* const> observers_;
    ledger::SetWritten written_;
    std::vector<db::RoundRecord> rounds_;  // Playerid > 0, in Playerid order
    std::map<int, std::size_t> byPlayer_;  // Playerid -> index in rounds_
    SetRecords set_;                                // the backup set's records
    // Where the first record of a player number is: in set_.players and in the table.
    struct PlayerPlace {
        std::size_t offset;
        store::Bookmark at;
    };
    std::unordered_map<int, PlayerPlace> players_;  // by ID
    std::map<int, db::PlayerRecord> scored_;        // players as the run stored them
    std::map<int, db::CourseRecord> courses_;       // the first record of each ID
    bool unfitTeamNumber_ = false;  // a team's number may stand for another stored value
    std::vector<int> allTeamids_;   // every round record's Teamid
    std::map<int, db::TeamRecord> teams_;  // by ID, from the clearing of the week
    std::map<int, store::Bookmark> teamPlaces_;  // by ID, each team's record in the table
    std::set<int> handled_;                // records marked as handled
    int lastPar_ = 0;
};

}  // namespace

void clearWeek(db::TeamRecord& team) {
    team.Net = team.Player1 = team.Player2 = team.Opponent = 0;
    team.WeekPoints = 0.0;
}

void settleRunReports(db::League& league) {
    // A committed run has deleted every round record from Playerid 0 on.
    league.round.setIndex("IDIndex");
    league.round.seek(Compare::GreaterOrEqual, {0LL});
    const bool committed = league.round.eof();
    settleBackupSets(league, committed);
    for (const char* name : kRunReports) {
        if (committed && files::exists(files::asideFinished(name))) {
            files::placeAside(name);
        }
        files::dropAside(name);
    }
}

std::string countCheckText(const std::vector<std::pair<int, int>>& teamCounts) {
    std::string text;
    for (std::size_t i = 0; i < teamCounts.size() && i < 15; ++i) {
        text += str(teamCounts[i].first) + " Players on Team" + str(teamCounts[i].second) +
                " Playing This Round.\r\n";
    }
    return text;
}

RunOutcome RoundProcessor::run() {
    summary_ = {};
    try {
        return runInTransaction();
    } catch (const std::exception& e) {
        dialogs_.message(std::string("Rounds Not Processed: ") + e.what() +
                         ". The league is as it was before the run.");
        return RunOutcome::Failed;
    }
}

namespace {

// The checks before any change; nullopt when the run goes ahead.
std::optional<RunOutcome> refusal(Run& run, ProcessingDialogs& dialogs) {
    run.read();
    if (const Incompatibility found = run.incompatibility(); found != Incompatibility::None) {
        dialogs.message(kIncompatible[static_cast<int>(found)]);
        return RunOutcome::Incompatible;
    }
    if (run.highestTeam() <= 0) {
        dialogs.message("No Teams To Process");
        return RunOutcome::NoTeams;
    }
    const std::string check = countCheckText(run.oddCounts());
    if (!check.empty() && !dialogs.confirm(check)) {
        dialogs.message("Round Not Processed");
        return RunOutcome::NotConfirmed;
    }
    return std::nullopt;
}

}  // namespace

RunOutcome runCore(db::League& league, ProcessingDialogs& dialogs, BackupStep& backup,
                   std::span<RunObserver* const> observers) {
    Run run(league, backup, observers);
    if (const std::optional<RunOutcome> refused = refusal(run, dialogs)) return *refused;
    // Only a run that goes ahead clears the week, before the backup set, so that the set
    // holds the teams as the scoring starts from them.
    run.clearWeekFields();
    run.writeBackupSet();
    run.pairOpponents();
    run.begin();
    run.playMatches();
    run.awardTeamPoints();
    run.end();
    run.writeTeams();
    run.emptyRounds();
    return RunOutcome::Processed;
}

RunOutcome RoundProcessor::runInTransaction() {
    store::Transaction tx(league_.database());
    BackupFile backup;
    RunReports reports;
    LedgerRows ledger;
    Counted counted;
    std::vector<RunObserver*> observers{&reports, &counted};
    if (recording_ == Recording::Ledger) observers.push_back(&ledger);
    const RunOutcome outcome = runCore(league_, dialogs_, backup, observers);
    if (outcome != RunOutcome::Processed) return outcome;
    if (recording_ == Recording::Ledger) {
        ledger::recordRun(league_.database(), ledger.rows(), backup.written());
    }
    undo::clearSteps(league_);  // a processed week is taken back with Restore Files only
    tx.commit();
    summary_ = counted.summary;
    summary_.reportsPlaced = true;
    if (const std::string problems = reports.place(backup.aside()); !problems.empty()) {
        summary_.reportsPlaced = false;
        dialogs_.message("The rounds are processed, but a file is not in place: " + problems +
                         " It is put in place at the next start.");
    }
    return RunOutcome::Processed;
}

void ReportLines::roundScored(const db::RoundRecord& r, const PlayerScore& s) {
    writeHandicapLine(round_, s.handicapLine);
    writeScoreLine(round_, s.handicapLine.name, r.Teamid, r.Hole, s.gross);
    writeHandicapBlock(handCalc_, s.handicap);
}

void ReportLines::courseSide(const db::CourseRecord& c, const MatchSide& b) {
    writeCourseLine(round_, c.Par, b.net);
}

void ReportLines::matchPlayed(const db::RoundRecord&, const MatchResult& match) {
    writeNetLines(round_, match);
}

void ReportLines::teamPoints(const TeamPoints& points, const db::TeamRecord&) {
    writeTeamPoints(round_, points);
}

}  // namespace ludrix::processing
