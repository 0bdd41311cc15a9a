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
#include "processing/match.h"
#include "processing/scoring.h"

namespace ludrix {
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

bool ranksValid(const db::CourseRecord& c) {
    for (int16_t r : c.Handicap) {
        if (r < 1 || r > 9) return false;
    }
    return true;
}

constexpr const char* kIncompatible[] = {
    "", "File Incompatability on Courses", "File Incompatability on Players",
    "File Incompatability on Teams", "File Incompatability on Rounds"};

// One run's working state. The round records, courses and teams are read once and kept
// here while the run works on them: nothing else changes them during the run (it is one
// transaction inside one event), the round records are deleted at its end, and the teams
// are written back once, after the team points. Players are read and written one by one
// as they are scored.
class Run {
public:
    explicit Run(db::League& league) : L(league), cfg(league.config.buf) {}

    void selectIndexes() {
        L.team.setIndex("IDIndex");
        L.player.setIndex("IDIndex");
        L.round.setIndex("IDIndex");
        L.course.setIndex("IDIndex");
    }

    // Reads the round records (Playerid > 0, in Playerid order) and checks them: the first
    // failing one gives 1 course, 2 player, 3 team, 4 the opposing player's own round
    // record missing; 0 when every record is sound. Within one record a missing course
    // ends the check; otherwise the player, the team and the opposing player are all
    // looked up, each failing lookup setting the status, so the last one missing decides.
    int validate() {
        for (const db::RoundRecord& r : L.round.records("IDIndex", Compare::Greater, {0LL})) {
            byPlayer_[r.Playerid] = rounds_.size();
            rounds_.push_back(r);
        }
        std::set<int> teams;
        for (const db::TeamRecord& t : L.team.records("IDIndex")) teams.insert(t.ID);
        for (const db::RoundRecord& r : rounds_) {
            const db::CourseRecord* c = course(r.Courseid);
            if (!c || !ranksValid(*c)) return 1;
            int status = 0;
            if (!playerExists(r.Playerid)) status = 2;
            if (!teams.contains(r.Teamid)) status = 3;
            if (r.Opponentid > 0 && !playerExists(r.Opponentid)) status = 2;
            if (status == 0 && r.Opponentid > 0 && !byPlayer_.contains(r.Opponentid)) status = 4;
            if (status != 0) return status;
        }
        return 0;
    }

    // Reads the teams in one walk. (Updating during the walk would make every step of it
    // fetch anew.)
    void readTeams() {
        for (const db::TeamRecord& t : L.team.records("IDIndex")) teams_[t.ID] = t;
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
    std::vector<std::pair<int, int>> oddCounts(int highest) {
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

    // The reports are written aside; a name taken by something other than a file stops
    // the run here, before any player is scored.
    void openReports() {
        for (const char* name : kRunReports) files::checkReplaceable(name);
        const std::string date = clock::dateText();
        roundAside_.emplace(kRunReports[0]);
        roundPrt.open(roundAside_->writingName());
        roundPrt.line(std::string(26, ' ') + "Round Process Report         " + date);
        roundPrt.line();
        handAside_.emplace(kRunReports[1]);
        handCalc.open(handAside_->writingName());
        handCalc.line("                   Handicap Calculations    " + date);
    }

    // Every record once, in Playerid order; a record already handled as somebody's
    // opponent (or without scores) is passed over. The handled marks are kept here rather
    // than by negating Opponentid in the table: the records are deleted at the end of the
    // same transaction, so the table never shows them.
    void mainPass() {
        for (const db::RoundRecord& r : rounds_) {
            if (r.Hole[0] > 0 && r.Opponentid >= 0 && !handled_.contains(r.Playerid)) {
                playMatch(r);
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
            const float points = teamPoints(team, opponentNet, cfg, roundPrt);
            team.TotalPoints += points;
            team.WeekPoints += points;
        }
    }

    // Both reports whole on disk, still under their temporary names.
    void closeReports() {
        roundPrt.close();
        handCalc.close();
        roundAside_->finish();
        handAside_->finish();
    }

    // After the commit: the reports replace last week's. One that cannot be put in place
    // stays finished aside, and the next start puts it in place.
    std::string placeReports() {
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

    // Scores the player of a round record on the course and stores the player.
    MatchSide scoreRound(const db::RoundRecord& r, const db::CourseRecord& c) {
        if (!lookup(L.player, r.Playerid)) {
            throw std::runtime_error("Player" + str(int(r.Playerid)) + " is missing");
        }
        const PlayerScore s = scorePlayer(L.player.buf, r, c, cfg, roundPrt, handCalc);
        L.player.update();
        // Handled records are those whose opponent number the run has negated; a course
        // round keeps its 0 and so is not passed over when the pass reaches it.
        if (r.Opponentid != 0) handled_.insert(r.Playerid);
        lastPar_ = s.par;
        writeScoreLine(r, s.gross);
        return MatchSide{r.Teamid, s.strokes, s.net, s.byRank, 0.0f};
    }

    void writeScoreLine(const db::RoundRecord& r, int gross) {
        roundPrt.write(L.player.buf.Name.trimmed());
        roundPrt.writeAt(23);
        roundPrt.write("Team:" + listForm(int(r.Teamid)));
        writeHoles(r.Hole);
        roundPrt.line(" Total:" + listForm(gross));
    }

    void writeHoles(const std::array<int16_t, 9>& holes) {
        for (int h = 0; h < 9; ++h) {
            roundPrt.writeAt(3 * (h + 1) + 30);
            roundPrt.write(std::to_string(holes[h]));
        }
    }

    // The course as side B: par scores, no strokes, the team side A's team was paired with.
    MatchSide courseSide(int teamA, const db::CourseRecord& c) {
        MatchSide b;
        if (teamA > 0) {
            const auto t = teams_.find(teamA);
            if (t != teams_.end()) b.team = t->second.Opponent;
        }
        for (int h = 0; h < 9; ++h) {
            b.byRank[c.Handicap[h] - 1] = c.Par[h];
            b.net += c.Par[h];
        }
        roundPrt.write("Course:");
        writeHoles(c.Par);
        roundPrt.line(" Total:" + listForm(b.net));
        return b;
    }

    void post(const MatchSide& side, int opponentTeam, int playerId) {
        if (side.team > 0) postSide(team(side.team), side.net, opponentTeam, playerId, side.points);
    }

    void playMatch(const db::RoundRecord& r) {
        const db::CourseRecord* c = course(r.Courseid);
        if (!c) throw std::runtime_error("Course" + str(int(r.Courseid)) + " is missing");
        MatchSide a = scoreRound(r, *c);
        MatchSide b;
        if (r.Opponentid > 0) {
            const auto opponent = byPlayer_.find(r.Opponentid);
            if (opponent == byPlayer_.end()) {
                throw std::runtime_error("The round of player" + str(int(r.Opponentid)) +
                                         " is missing");
            }
            b = scoreRound(rounds_[opponent->second], *c);
        } else {
            b = courseSide(a.team, *c);
        }
        giveStrokes(a, b);
        awardHolePoints(a, b, cfg.HolePoints);
        writeNetLines(roundPrt, a, b, *c);
        post(b, a.team, r.Opponentid > 0 ? r.Opponentid : 0);
        post(a, b.team, r.Playerid);
    }

    db::League& L;
    const db::ConfigRecord& cfg;
    // Declared before the writers, so that a writer is closed before its file is removed.
    std::optional<files::AsideFile> roundAside_, handAside_;
    ReportWriter roundPrt, handCalc;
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

RunOutcome RoundProcessor::runInTransaction() {
    store::Transaction tx(league_.database());
    Run run(league_);
    run.selectIndexes();
    if (const int status = run.validate(); status != 0) {
        dialogs_.message(kIncompatible[status]);
        return RunOutcome::Incompatible;
    }
    run.readTeams();
    run.selectIndexes();
    const int highest = run.highestTeam();
    if (highest <= 0) {
        dialogs_.message("No Teams To Process");
        return RunOutcome::NoTeams;
    }
    const std::string check = countCheckText(run.oddCounts(highest));
    if (!check.empty() && !dialogs_.confirm(check)) {
        dialogs_.message("Round Not Processed");
        return RunOutcome::NotConfirmed;
    }
    // Only a run that goes ahead clears the week, before the backup set, so that the set
    // holds the teams as the scoring starts from them.
    run.clearWeekFields();
    run.selectIndexes();
    writeBackupSet(league_);
    run.pairOpponents();
    run.openReports();
    run.mainPass();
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

}  // namespace ludrix
