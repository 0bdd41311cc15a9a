// Match play and team points: strokes by handicap rank, hole points, the net lines of a
// match, posting a match to the two teams, and the team-match points of a run.
// Points are single precision and added to the teams' Double fields.
#pragma once
#include <array>

#include "common/report_writer.h"
#include "database/records.h"
#include "processing/scoring.h"

namespace ludrix {

// One side of a match: a player, or the course (par scores, no strokes).
struct MatchSide {
    int team = 0;         // 0: no team
    int strokes = 0;      // handicap strokes of the side's player
    int net = 0;          // gross minus strokes; the par total for the course
    RankScores byRank{};  // scores by handicap rank, lowered by the strokes given
    float points = 0;     // hole points won
};

// The side with more strokes receives the difference, one stroke per rank from rank 1
// (the hardest hole) through rank 9, then again from rank 1.
void giveStrokes(MatchSide& a, MatchSide& b);

// Hole points: per rank the lower score wins holePoints; a halved hole gives each half.
void awardHolePoints(MatchSide& a, MatchSide& b, int holePoints);

// "Player 1:" and "Player 2:" lines with each hole's adjusted score at its column and the
// sum as " Net:", then a line holding one blank.
void writeNetLines(ReportWriter& out, const MatchSide& a, const MatchSide& b,
                   const db::CourseRecord& course);

// Posts one side to its team record: net, opponent, and, for a player (playerId > 0), the
// player number (Player1 if empty, else Player2) and the hole points.
// Throws FieldOverflow when Net leaves its 16-bit range.
void postSide(db::TeamRecord& team, int net, int opponentTeam, int playerId, float points);

// The team-match points of one team, with the no-show deduction, writing its team lines.
// opponentNet as the run found it (the opponent team's Net, twice the last par total, or 0).
float teamPoints(const db::TeamRecord& team, int opponentNet, const db::ConfigRecord& cfg,
                 ReportWriter& out);

}  // namespace ludrix
