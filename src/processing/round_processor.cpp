#include "processing/round_processor.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "common/clock.h"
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

// One run's working state: the tables, the settings and the two reports.
class Run {
public:
    explicit Run(db::League& league) : L(league), cfg(league.config.buf) {}

    void selectIndexes() {
        L.team.setIndex("IDIndex");
        L.player.setIndex("IDIndex");
        L.round.setIndex("IDIndex");
        L.course.setIndex("IDIndex");
    }

    // The first failing lookup of the round records: 1 course, 2 player, 3 team, 4 the
    // opposing player's own round record; 0 when every record is sound.
    int validate() {
        L.round.seek(Compare::Greater, {0LL});
        while (!L.round.eof()) {
            L.round.retrieve();
            const db::RoundRecord r = L.round.buf;
            if (!lookup(L.course, r.Courseid) || !ranksValid(L.course.buf)) return 1;
            if (!lookup(L.player, r.Playerid)) return 2;
            if (!lookup(L.team, r.Teamid)) return 3;
            if (r.Opponentid > 0) {
                if (!lookup(L.player, r.Opponentid)) return 2;
                L.round.seekEqual({static_cast<long long>(r.Opponentid)});
                if (L.round.eof()) return 4;
            }
            L.round.seek(Compare::Greater, {static_cast<long long>(r.Playerid)});
        }
        return 0;
    }

    void clearWeekFields() {
        L.team.moveFirst();
        while (!L.team.eof()) {
            L.team.retrieve();
            auto& t = L.team.buf;
            t.Net = t.Player1 = t.Player2 = t.Opponent = 0;
            t.WeekPoints = 0.0;
            L.team.update();
            L.team.moveNext();
        }
    }

    // The highest team number, 0 without teams.
    int highestTeam() {
        L.team.moveLast();
        if (L.team.eof() || L.team.bof()) return 0;
        L.team.retrieve();
        return L.team.buf.ID;
    }

    // The teams (in ID order) whose number of round records is not two, with the count.
    std::vector<std::pair<int, int>> oddCounts(int highest) {
        std::vector<int> counts(static_cast<std::size_t>(highest) + 1, 0);
        L.round.moveFirst();
        while (!L.round.eof()) {
            L.round.retrieve();
            const int t = L.round.buf.Teamid;
            if (t >= 1 && t <= highest) ++counts[t];
            L.round.moveNext();
        }
        std::vector<std::pair<int, int>> odd;
        L.team.moveFirst();
        while (!L.team.eof()) {
            L.team.retrieve();
            const int id = L.team.buf.ID;
            const int n = id >= 1 && id <= highest ? counts[id] : 0;
            if (n != 2) odd.emplace_back(n, id);
            L.team.moveNext();
        }
        return odd;
    }

    void setOpponent(int team, int opponent) {
        if (!lookup(L.team, team)) return;
        L.team.buf.Opponent = static_cast<int16_t>(opponent);
        L.team.update();
    }

    void pairOpponents() {
        L.round.moveFirst();
        while (!L.round.eof()) {
            L.round.retrieve();
            const db::RoundRecord r = L.round.buf;
            if (r.Playerid > 0 && r.Opponentid > 0) {
                const int teamB = lookup(L.round, r.Opponentid) ? L.round.buf.Teamid : 0;
                L.round.seekEqual({static_cast<long long>(r.Playerid)});
                if (r.Teamid > 0 && teamB > 0) {
                    setOpponent(r.Teamid, teamB);
                    setOpponent(teamB, r.Teamid);
                }
            }
            L.round.moveNext();
        }
    }

    void openReports() {
        const std::string date = clock::dateText();
        roundPrt.open("Round.Prt");
        roundPrt.line(std::string(26, ' ') + "Round Process Report         " + date);
        roundPrt.line();
        handCalc.open("HandCalc.Prt");
        handCalc.line("                   Handicap Calculations    " + date);
    }

    void mainPass() {
        L.round.seek(Compare::Greater, {0LL});
        while (!L.round.eof()) {
            L.round.retrieve();
            const db::RoundRecord r = L.round.buf;
            if (r.Hole[0] > 0 && r.Opponentid >= 0) playMatch(r);
            L.round.seek(Compare::Greater, {static_cast<long long>(r.Playerid)});
        }
    }

    void awardTeamPoints() {
        L.team.moveFirst();
        while (!L.team.eof()) {
            L.team.retrieve();
            const int id = L.team.buf.ID;
            int opponentNet = 0;
            if (L.team.buf.Opponent > 0) {
                if (lookup(L.team, L.team.buf.Opponent)) opponentNet = L.team.buf.Net;
                lookup(L.team, id);
            } else if (L.team.buf.WeekPoints > 0) {
                opponentNet = 2 * lastPar_;
            }
            const float points = teamPoints(L.team.buf, opponentNet, cfg, roundPrt);
            L.team.buf.TotalPoints += points;
            L.team.buf.WeekPoints += points;
            L.team.update();
            L.team.moveNext();
        }
    }

    void closeReports() {
        roundPrt.close();
        handCalc.close();
    }

    void emptyRounds() {
        L.round.seek(Compare::GreaterOrEqual, {0LL});
        while (!L.round.eof()) L.round.remove();
    }

private:
    // Scores the player of the round record in the buffer (current in the round table)
    // and marks the record as handled.
    MatchSide scoreRound() {
        if (!lookup(L.player, L.round.buf.Playerid)) {
            throw std::runtime_error("Player" + str(int(L.round.buf.Playerid)) + " is missing");
        }
        const PlayerScore s =
            scorePlayer(L.player.buf, L.round.buf, L.course.buf, cfg, roundPrt, handCalc);
        L.player.update();
        L.round.buf.Opponentid = static_cast<int16_t>(-L.round.buf.Opponentid);
        L.round.update();
        lastPar_ = s.par;
        writeScoreLine(s.gross);
        return MatchSide{L.round.buf.Teamid, s.strokes, s.net, s.byRank, 0.0f};
    }

    void writeScoreLine(int gross) {
        roundPrt.write(L.player.buf.Name.trimmed());
        roundPrt.writeAt(23);
        roundPrt.write("Team:" + listForm(int(L.round.buf.Teamid)));
        writeHoles(L.round.buf.Hole);
        roundPrt.line(" Total:" + listForm(gross));
    }

    void writeHoles(const std::array<int16_t, 9>& holes) {
        for (int h = 0; h < 9; ++h) {
            roundPrt.writeAt(3 * (h + 1) + 30);
            roundPrt.write(std::to_string(holes[h]));
        }
    }

    MatchSide courseSide(int teamA) {
        const auto& c = L.course.buf;
        MatchSide b;
        if (teamA > 0 && lookup(L.team, teamA)) b.team = L.team.buf.Opponent;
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
        if (side.team <= 0) return;
        if (!lookup(L.team, side.team)) {
            throw std::runtime_error("Team" + str(side.team) + " is missing");
        }
        postSide(L.team.buf, side.net, opponentTeam, playerId, side.points);
        L.team.update();
    }

    void playMatch(const db::RoundRecord& r) {
        if (!lookup(L.course, r.Courseid)) {
            throw std::runtime_error("Course" + str(int(r.Courseid)) + " is missing");
        }
        MatchSide a = scoreRound();
        MatchSide b;
        if (r.Opponentid > 0) {
            if (!lookup(L.round, r.Opponentid)) {
                throw std::runtime_error("The round of player" + str(int(r.Opponentid)) +
                                         " is missing");
            }
            b = scoreRound();
        } else {
            b = courseSide(a.team);
        }
        giveStrokes(a, b);
        awardHolePoints(a, b, cfg.HolePoints);
        writeNetLines(roundPrt, a, b, L.course.buf);
        post(b, a.team, r.Opponentid > 0 ? r.Opponentid : 0);
        post(a, b.team, r.Playerid);
    }

    db::League& L;
    const db::ConfigRecord& cfg;
    ReportWriter roundPrt, handCalc;
    int lastPar_ = 0;
};

}  // namespace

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
    run.clearWeekFields();
    run.selectIndexes();
    const int highest = run.highestTeam();
    if (highest <= 0) {
        tx.commit();
        dialogs_.message("No Teams To Process");
        return RunOutcome::NoTeams;
    }
    const std::string check = countCheckText(run.oddCounts(highest));
    if (!check.empty() && !dialogs_.confirm(check)) {
        tx.commit();
        dialogs_.message("Round Not Processed");
        return RunOutcome::NotConfirmed;
    }
    writeBackupSet(league_);
    run.pairOpponents();
    run.openReports();
    run.mainPass();
    run.awardTeamPoints();
    run.closeReports();
    run.emptyRounds();
    tx.commit();
    return RunOutcome::Processed;
}

}  // namespace ludrix
