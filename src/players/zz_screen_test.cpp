/*
 * Prints the headless Players screen as text, once with the only inserted player clicked and again
 * after CmdStats, each row closed by "|" so trailing blanks show.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "database/test_league.h"
#include "platform/ui/headless.h"
#include "players/players_form.h"
namespace ludrix {
TEST(Screen, Dump) {
    testing::TestLeague db;
    db::PlayerRecord p; p.ID=1; p.Name="Ann Smith"; p.Par={1,1,1}; p.Handicap=12.4; p.Team=3; p.Phone="555-0100";
    db.league.player.buf=p; db.league.player.insert();
    ui::Harness h;
    Players f(h.rt, db.league);
    f.show(); h.runUntilIdle();
    h.clickItem(f.LstPlayers, 0); h.runUntilIdle(); h.rt.refresh();
    for (auto& r : h.screenText()) std::cout << r << "|\n";
    h.click(f.CmdStats);
    // A std::exception thrown while the click is processed is printed instead of ending the test,
    // so the screen reached by then is still dumped.
    try { h.runUntilIdle(); } catch (std::exception& e) { std::cout << e.what() << "\n"; }
    for (auto& r : h.backend.text()) std::cout << r << "|\n";
}
}
