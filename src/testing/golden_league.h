// The small league of the golden files (tests/data/processing/README.md derives every line
// of them): five teams, ten players, two courses and eight round records.
//   team 1: Ann v Cid (team 2) and Bob v Sam, a substitute playing for team 2;
//   team 3: three players entered, Eve v Hal (team 4), Fred and Gus against the course;
//   team 4: one player entered; team 5: none.
// Settings: the defaults with HandicapCap 9 and NoshowPenalty 1.
#pragma once
#include "testing/processing_fixture.h"

namespace ludrix::testing {

inline void buildGoldenLeague(LeagueFiles& f) {
    db::ConfigRecord cfg;
    cfg.HandicapCap = 9;
    cfg.NoshowPenalty = 1;
    f.setConfig(cfg);

    f.add(makeCourse(2, "Oak Hill", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {4, 4, 4, 4, 4, 4, 4, 4, 4}));
    f.add(makeCourse(1, "Elm Park", {3, 9, 1, 5, 7, 8, 2, 4, 6}, {4, 3, 5, 4, 4, 3, 4, 5, 4}));

    db::TeamRecord aces = makeTeam(1, "Aces", 10);
    aces.Player1 = 1;  // last week's figures, cleared by the run
    aces.Player2 = 2;
    aces.Opponent = 2;
    aces.Net = 70;
    aces.WeekPoints = 5;
    f.add(makeTeam(5, "Eagles", 2));
    f.add(makeTeam(3, "Condors", 6));
    f.add(aces);
    f.add(makeTeam(4, "Drivers", 4));
    f.add(makeTeam(2, "Birdies", 8));

    db::PlayerRecord ann = makePlayer(1, "Ann Archer", 1, 8, 8);
    ann.Address1 = "12 Elm Street";
    ann.City = "Marlowby";
    ann.State = "MA";
    ann.ZipCode = "01234";
    ann.Phone = "(555) 010-1010";
    ann.OldHcap = 8;
    ann.OldGross = 44;
    ann.Par = {1, 2, 0};
    ann.Bogie = {0, 3, 1};
    f.add(makePlayer(10, "Ida Ives", 5, 5, 5));
    f.add(makePlayer(6, "Eve Ennis", 3, 4, 4));
    f.add(ann);
    f.add(makePlayer(3, "Cid Cole", 2, 6, 6));
    f.add(makePlayer(2, "Bob Baker", 1, 10, 10));
    f.add(makePlayer(4, "Dot Dunn", 2, 12, 12));
    f.add(makePlayer(5, "Sam Sub", 0, db::kNoValue, db::kNoValue));
    f.add(makePlayer(7, "Fred Fox", 3, 9.6, 9.6));
    f.add(makePlayer(8, "Gus Gray", 3, db::kNoValue, db::kNoValue));
    f.add(makePlayer(9, "Hal Hunt", 4, 7, 7));

    f.add(makeRound(1, 9, 4, 6, {5, 3, 6, 4, 5, 3, 5, 5, 5}));
    f.add(makeRound(1, 1, 1, 3, {5, 3, 6, 4, 5, 4, 5, 6, 5}));
    f.add(makeRound(1, 3, 2, 1, {4, 4, 5, 5, 4, 3, 5, 6, 4}));
    f.add(makeRound(1, 2, 1, 5, {6, 4, 7, 5, 5, 3, 5, 6, 6}));
    f.add(makeRound(1, 5, 2, 2, {6, 5, 10, 5, 6, 4, 5, 6, 5}));
    f.add(makeRound(1, 6, 3, 9, {4, 3, 5, 5, 4, 3, 4, 5, 4}));
    f.add(makeRound(1, 8, 3, 0, {4, 3, 5, 4, 3, 3, 4, 4, 4}));
    f.add(makeRound(1, 7, 3, 0, {5, 4, 6, 5, 5, 4, 5, 6, 5}));
}

}  // namespace ludrix::testing
