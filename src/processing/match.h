// Match play and team points: strokes by handicap rank, hole points, the net lines of a
// match, posting a match to the two teams, and the team-match points of a run.
// Points are single precision and added to the teams' Double fields.
//
// The calculation writes no report: it returns its results (MatchResult, TeamPoints), and
// processing/round_report.h turns them into lines.
#pragma once
#include <array>

#include "database/records.h"
#include "processing/scoring.h"

namespace ludrix::processing {

// One side of a match: a player, or the course (par scores, no strokes).
struct MatchSide {
    int team = 0;         // 0: no team
    int strokes = 0;      // handicap strokes of the side's player
    int net = 0;          // gross minus strokes; the par total for the course
    RankScores byRank{};  // scores by handicap rank, lowered by the strokes given
    float points = 0;     // hole points won
};

// The course as a side: its pars by rank, their total as net, no strokes.
MatchSide courseSide(int team, const db::CourseRecord& course);

// The side with more strokes receives the difference, one stroke per rank from rank 1
// (the hardest hole) through rank 9, then again from rank 1.
void giveStrokes(MatchSide& a, MatchSide& b);

// Hole points: per rank the lower score wins holePoints; a halved hole gives each half.
void awardHolePoints(MatchSide& a, MatchSide& b, int holePoints);

// What a net line of a match shows: each hole's score after the strokes, in hole order,
// and their sum.
struct NetLine {
    std::array<int, 9> holes{};
    int total = 0;
};
NetLine netLine(const MatchSide& side, const db::CourseRecord& course);

// A match played: both sides after the strokes and the hole points, and their net lines.
struct MatchResult {
    MatchSide a, b;
    NetLine netA, netB;
};
MatchResult playMatch(MatchSide a, MatchSide b, const db::CourseRecord& course, int holePoints);

// Posts one side to its team record: net, opponent, and, for a player (playerId > 0), the
// player number (Player1 if empty, else Player2) and the hole points.
// Throws FieldOverflow when Net leaves its 16-bit range.
void postSide(db::TeamRecord& team, int net, int opponentTeam, int playerId, float points);

// One team's team-match points and what its team lines show.
struct TeamPoints {
    int team = 0;
    int net = 0;
    int opponent = 0;
    int opponentNet = 0;
    int deducted = 0;  // the no-show deduction, 0 when none
    float points = 0;
};

// The team-match points of one team, with the no-show deduction. opponentNet as the run
// found it (the opponent team's Net, twice the last par total, or 0).
TeamPoints teamPoints(const db::TeamRecord& team, int opponentNet, const db::ConfigRecord& cfg);

}  // namespace ludrix::processing
