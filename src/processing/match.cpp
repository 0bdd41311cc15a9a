/*
 * Works out a match between two sides and the points that teams earn from it. Scores are kept by
 * handicap rank, which lets strokes and hole points run through the ranks directly; netLine turns
 * them back into hole order. playMatch computes on copies, postSide then adds a side to its team
 * record, and teamPoints reads the nets and player slots from there, so it belongs after all
 * postings of a run.
 */
#include "processing/match.h"

#include <numeric>

#include "common/numbers.h"

namespace ludrix::processing {

MatchSide courseSide(int team, const db::CourseRecord& course) {
    MatchSide side;
    side.team = team;
    for (int h = 0; h < 9; ++h) {
        // The course's Handicap gives each hole's rank from 1 to 9. Each rank must occur once, or
        // a slot would be overwritten and another stay 0.
        side.byRank[course.Handicap[h] - 1] = course.Par[h];
        side.net += course.Par[h];
    }
    return side;
}

void giveStrokes(MatchSide& a, MatchSide& b) {
    // With equal strokes b is picked, but the difference is 0 and nothing changes.
    MatchSide* receiver = b.strokes < a.strokes ? &a : &b;
    const int strokes = b.strokes < a.strokes ? a.strokes - b.strokes : b.strokes - a.strokes;
    for (int s = 0; s < strokes; ++s) receiver->byRank[s % 9] -= 1;
}

void awardHolePoints(MatchSide& a, MatchSide& b, int holePoints) {
    const float win = static_cast<float>(holePoints);
    const float half = win / 2;
    for (int r = 0; r < 9; ++r) {
        if (a.byRank[r] < b.byRank[r]) {
            a.points += win;
        } else if (b.byRank[r] < a.byRank[r]) {
            b.points += win;
        } else {
            a.points += half;
            b.points += half;
        }
    }
}

NetLine netLine(const MatchSide& side, const db::CourseRecord& course) {
    NetLine line;
    for (int h = 0; h < 9; ++h) line.holes[h] = side.byRank[course.Handicap[h] - 1];
    line.total = std::accumulate(side.byRank.begin(), side.byRank.end(), 0);
    return line;
}

MatchResult playMatch(MatchSide a, MatchSide b, const db::CourseRecord& course, int holePoints) {
    // Strokes come first: the hole points and net lines are both taken from the lowered scores.
    giveStrokes(a, b);
    awardHolePoints(a, b, holePoints);
    return MatchResult{a, b, netLine(a, course), netLine(b, course)};
}

void postSide(db::TeamRecord& team, int net, int opponentTeam, int playerId, float points) {
    // Added as double, so the sum cannot wrap before the range check. It is also the first step,
    // so an overflow leaves the record unchanged.
    team.Net = toInt16(double(team.Net) + net, "Net");
    team.Opponent = static_cast<int16_t>(opponentTeam);
    if (playerId > 0) {
        if (team.Player1 == 0) {
            team.Player1 = static_cast<int16_t>(playerId);
        } else {
            team.Player2 = static_cast<int16_t>(playerId);
        }
        team.WeekPoints += points;
        team.TotalPoints += points;
    }
}

namespace {
// The no-show deduction: twice the penalty without players, once with one.
int noShowDeduction(const db::TeamRecord& team, const db::ConfigRecord& cfg) {
    if (cfg.NoshowPenalty <= 0) return 0;
    // postSide fills Player1 first, so an empty Player1 means that nobody played.
    if (team.Player1 == 0) return 2 * cfg.NoshowPenalty;
    if (team.Player2 == 0) return cfg.NoshowPenalty;
    return 0;
}
}  // namespace

TeamPoints teamPoints(const db::TeamRecord& team, int opponentNet, const db::ConfigRecord& cfg) {
    TeamPoints p{team.ID, team.Net, team.Opponent, opponentNet, 0, 0.0f};
    const float full = static_cast<float>(cfg.TeamPoints);
    if (opponentNet > team.Net) {
        // With 4 team points, a win gives 4 with two players and 2 with one; a tie gives 2 and 1.
        p.points = team.Player2 != 0 ? full : team.Player1 != 0 ? full / 2 : 0.0f;
    } else if (opponentNet == team.Net) {
        p.points = team.Player2 != 0 ? full / 2 : team.Player1 != 0 ? full / 4 : 0.0f;
    }
    p.deducted = noShowDeduction(team, cfg);
    // The result may fall below zero: no players and a penalty of 2 give -4.
    if (p.deducted > 0) p.points -= static_cast<float>(p.deducted);
    return p;
}

}  // namespace ludrix::processing
