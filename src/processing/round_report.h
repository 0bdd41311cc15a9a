// Round.Prt, the round report of a processing run: a title, then per match each player's
// handicap line and score line (or the course's pars), the two net lines, and at the end
// each team's points (see processing/scoring.h and processing/match.h).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "common/report_writer.h"
#include "processing/match.h"
#include "processing/scoring.h"

namespace ludrix::processing {

// The title line with the run's date, then an empty line.
void writeRoundReportTitle(ReportWriter& out, std::string_view date);

// "<name> Handicap this Round: n", or against the course
// "<name> Handicap ( h ) Due To Playing Course: n".
void writeHandicapLine(ReportWriter& out, const HandicapLine& line);

// The player's name, "Team:" at column 23, each hole's score at its column and " Total:".
void writeScoreLine(ReportWriter& out, std::string_view name, int team,
                    const std::array<int16_t, 9>& holes, int gross);

// "Course:", each hole's par at its column and " Total:".
void writeCourseLine(ReportWriter& out, const std::array<int16_t, 9>& pars, int total);

// "Player 1:" and "Player 2:" lines with each hole's adjusted score at its column and the
// sum as " Net:", then a line holding one blank.
void writeNetLines(ReportWriter& out, const MatchResult& match);

// The team's nets against its opponent's, the no-show deduction if any, and its points.
void writeTeamPoints(ReportWriter& out, const TeamPoints& points);

}  // namespace ludrix::processing
