// The league of a wrong card found weeks later, for the tests of a correction: two teams of
// one player each, Al (player 1) of the Aces (team 1) and Bo (player 2) of the Birdies (team
// 2), on a course of par 4 on every hole with the ranks in hole order; 2 points a hole, 4
// for the team match (2 for a one-player team that wins, 1 for a tie), the handicap the
// average of the newest two entries at 100 percent; both start on 0. Week 1 (03-01-2026):
// Al 36, Bo 45, a wrong card (he shot 36). Every later week, a week apart: both 36.
// Header-only; the test links the processing library.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "processing/round_processor.h"
#include "testing/season_league.h"
#include "testing/test_league.h"

namespace ludrix::testing {

inline constexpr std::array<int16_t, 9> kFours{4, 4, 4, 4, 4, 4, 4, 4, 4};
inline constexpr std::array<int16_t, 9> kFives{5, 5, 5, 5, 5, 5, 5, 5, 5};

// Al's and Bo's match entered for the coming run.
inline void enterMatch(db::League& league, const std::array<int16_t, 9>& al,
                       const std::array<int16_t, 9>& bo) {
    for (const db::RoundRecord& r : {makeRound(1, 1, 1, 2, al), makeRound(1, 2, 2, 1, bo)}) {
        league.round.buf = r;
        league.round.insert();
    }
}

// The league with its `weeks` weeks processed; the clock is left fixed on the last week's
// day (testing::setDay(7 * (weeks - 1))).
inline void buildWrongCardLeague(db::League& league, int weeks = 2) {
    db::ConfigRecord c;
    c.HolePoints = 2;
    c.TeamPoints = 4;
    c.hcapnumber = 2;
    c.hcappercent = 100;
    c.Bufiles = 10;
    league.storeConfig(c);
    for (const db::TeamRecord& t : {makeTeam(1, "Aces"), makeTeam(2, "Birdies")}) {
        league.team.buf = t;
        league.team.insert();
    }
    for (const db::PlayerRecord& p : {makePlayer(1, "Al", 1, 0, 0), makePlayer(2, "Bo", 2, 0, 0)}) {
        league.player.buf = p;
        league.player.insert();
    }
    league.course.buf = parFourCourse(1);
    league.course.insert();
    for (int w = 0; w < weeks; ++w) {
        enterMatch(league, kFours, w == 0 ? kFives : kFours);
        setDay(7 * w);
        YesToAll yes;
        if (processing::RoundProcessor(league, yes).run() != processing::RunOutcome::Processed) {
            throw std::runtime_error("a week of the wrong card's league did not process");
        }
    }
}

// Week 1's cards as they should have been.
inline std::vector<db::RoundRecord> rightCards() {
    return {makeRound(1, 1, 1, 2, kFours), makeRound(1, 2, 2, 1, kFours)};
}

}  // namespace ludrix::testing
