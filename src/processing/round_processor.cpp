#include "processing/round_processor.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/report_writer.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "processing/handicap_report.h"
#include "processing/match.h"
#include "processing/round_report.h"
#include "processing/scoring.h"

namespace ludrix::processing {
namespace {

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
class RunReports {
public:
    // A name taken by something other than a file stops the run here, before any player
    // is scored.
    void open() {
        for (const char* name : kRunReports) files::checkReplaceable(name);
        const std::string date = clock::dateText();
        roundAside_.emplace(kRunReports[0]);
        round_.open(roundAside_->writingName());
        writeRoundReportTitle(round_, date);
        handAside_.emplace(kRunReports[1]);
        handCalc_.open(handAside_->writingName());
        writeHandicapReportTitle(handCalc_, date);
    }

    // Both reports whole on disk, still under their temporary names.
    void close() {
        round_.close();
        handCalc_.close();
        roundAside_->finish();
        handAside_->finish();
    }

    // After the commit: the reports replace last week's. One that cannot be put in place
    // stays finished aside, and the next start puts it in place. Returns the problems.
    std::string place() {
        std::string problems;
        for (auto* aside : {&roundAside_, &handAside_}) {
            try {
                (*aside)->place();
            } catch (const FileError& e) {
                (*aside)->keep();
                problems += std::string(problems.empty() ? "" : " ") + e.what() + ".";
            }
        }
        return problems;
    }

    ReportWriter& round() { return round_; }        // Round.Prt
    ReportWriter& handCalc() { return handCalc_; }  // HandCalc.Prt

private:
    // Declared before the writers, so that a writer is closed before its file is removed.
    std::optional<files::AsideFile> roundAside_, handAside_;
    ReportWriter round_, handCalc_;
};

// One run's working state. The round records, courses and teams are read once and kept
// here while the run works on them: nothing else changes them during the run (it is one
// transaction inside one event), the round records are deleted at its end, and the teams
// are written back once, after the team points. Players are read and written one by one
// as they are scored. Every step works on the tables' IDIndex, chosen here.
class Run {
public:
    explicit Run(db::League& league) : L(league), cfg(league.config.buf) {
        for (store::Table* table :
             {&L.team.table(), &L.player.table(), &L.round.table(), &L.course.table()}) {
            table->setIndex("IDIndex");
        }
    }

    // Reads the teams and the round records (Playerid > 0, in Playerid order).
    // (Updating during a walk would make every step of it fetch anew.)
    void read() {
        for (const db::TeamRecord& t : L.team.records("IDIndex")) teams_[t.ID] = t;
        for (const db::RoundRecord& r : L.round.records("IDIndex", Compare::Greater, {0LL})) {
            byPlayer_[r.Playerid] = rounds_.size();
            rounds_.push_back(r);
        }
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

    // Writes every team with its week fields cleared; TotalPoints stays.
    void clearWeekFields() {
        for (auto& [id, t] : teams_) {
            t.Net = t.Player1 = t.Player2 = t.Opponent = 0;
            t.WeekPoints = 0.0;
        }
        writeTeams();
    }

    // The highest team number, 0 without teams.
    int highestTeam() const { return teams_.empty() ? 0 : teams_.rbegin()->first; }

    // The teams (in ID order) whose number of round records is not two, with the count.
    std::vector<std::pair<int, int>> oddCounts() {
        const int highest = highestTeam();
        std::vector<int> counts(static_cast<std::size_t>(highest) + 1, 0);
        // Every record counts here, whatever its Playerid.
        for (const db::RoundRecord& r : L.round.records("IDIndex")) {
            const int t = r.Teamid;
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

    void openReports() { reports_.open(); }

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
            writeTeamPoints(reports_.round(), points);
            team.TotalPoints += points.points;
            team.WeekPoints += points.points;
        }
    }

    void closeReports() { reports_.close(); }

    // After the commit; returns what kept a report from its place.
    std::string placeReports() { return reports_.place(); }

    // Stores every team as the run holds it.
    void writeTeams() {
        for (const auto& [id, team] : teams_) {
            L.team.seekEqual({static_cast<long long>(id)});
            if (L.team.eof()) throw std::runtime_error("Team" + str(id) + " is missing");
            L.team.buf = team;
            L.team.update();
        }
    }

    void emptyRounds() {
        L.round.seek(Compare::GreaterOrEqual, {0LL});
        while (!L.round.eof()) L.round.remove();
    }

private:
    const db::CourseRecord* course(int id) {
        auto it = courses_.find(id);
        if (it == courses_.end()) {
            if (!lookup(L.course, id)) return nullptr;
            it = courses_.emplace(id, L.course.buf).first;
        }
        return &it->second;
    }

    bool playerExists(int id) {
        if (players_.contains(id)) return true;
        L.player.seekEqual({static_cast<long long>(id)});
        if (L.player.eof()) return false;
        players_.insert(id);
        return true;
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
        if (!lookup(L.player, r.Playerid)) {
            throw std::runtime_error("Player" + str(int(r.Playerid)) + " is missing");
        }
        const PlayerScore s = scorePlayer(L.player.buf, r, c, cfg);
        L.player.update();
        // Handled records are those whose opponent number the run has negated; a course
        // round keeps its 0 and so is not passed over when the pass reaches it.
        if (r.Opponentid != 0) handled_.insert(r.Playerid);
        lastPar_ = s.par;
        writeHandicapLine(reports_.round(), s.handicapLine);
        writeScoreLine(reports_.round(), s.handicapLine.name, r.Teamid, r.Hole, s.gross);
        writeHandicapBlock(reports_.handCalc(), s.handicap);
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
        writeCourseLine(reports_.round(), c.Par, b.net);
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
        writeNetLines(reports_.round(), match);
        post(match.b, match.a.team, r.Opponentid > 0 ? r.Opponentid : 0);
        post(match.a, match.b.team, r.Playerid);
    }

    db::League& L;
    const db::ConfigRecord& cfg;
    RunReports reports_;
    std::vector<db::RoundRecord> rounds_;  // Playerid > 0, in Playerid order
    std::map<int, std::size_t> byPlayer_;  // Playerid -> index in rounds_
    std::map<int, db::CourseRecord> courses_;
    std::set<int> players_;                // player numbers known to exist
    std::map<int, db::TeamRecord> teams_;  // by ID, from the clearing of the week
    std::set<int> handled_;                // records marked as handled
    int lastPar_ = 0;
};

}  // namespace

void settleRunReports(db::League& league) {
    // A committed run has deleted every round record from Playerid 0 on.
    league.round.setIndex("IDIndex");
    league.round.seek(Compare::GreaterOrEqual, {0LL});
    const bool committed = league.round.eof();
    for (const char* name : kRunReports) {
        if (committed && std::filesystem::exists(files::asideFinished(name))) {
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

RunOutcome RoundProcessor::runInTransaction() {
    store::Transaction tx(league_.database());
    Run run(league_);
    if (const std::optional<RunOutcome> refused = refusal(run, dialogs_)) return *refused;
    // Only a run that goes ahead clears the week, before the backup set, so that the set
    // holds the teams as the scoring starts from them.
    run.clearWeekFields();
    writeBackupSet(league_);
    run.pairOpponents();
    run.openReports();
    run.playMatches();
    run.awardTeamPoints();
    run.closeReports();
    run.writeTeams();
    run.emptyRounds();
    tx.commit();
    if (const std::string problems = run.placeReports(); !problems.empty()) {
        dialogs_.message("The rounds are processed, but a report is not in place: " + problems +
                         " It is put in place at the next start.");
    }
    return RunOutcome::Processed;
}

}  // namespace ludrix::processing
