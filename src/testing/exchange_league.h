// Test support for the exchange tests: a small league whose names and values are the hard
// cases for the export (commas, quotes, accents, a line break, equal points, a new golfer,
// a halfway handicap), on the report fixture's fixed clock (03-15-2026).
#pragma once
#include <sqlite3.h>

#include <string>

#include "testing/report_fixture.h"

namespace ludrix::testing {

// Makes the league's writes fail as a full disk would, for the writes the trigger's event
// names ("BEFORE INSERT ON Player WHEN NEW.Name = 'Cole'"); true when it is in place.
inline bool failWrites(db::League& league, const std::string& event) {
    const std::string sql = "CREATE TEMP TRIGGER full " + event +
                            " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
    return sqlite3_exec(league.database().handle(), sql.c_str(), nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

class ExchangeFixture : public ReportFixture {
public:
    ExchangeFixture() {
        addTeam(1, "Eagles", 1, 2, 20.5, 6);
        addTeam(2, "Birdies, Inc.", 3, 0, 14, 2.5);
        addTeam(3, "The \"Pars\"", 0, 0, 14, 0);  // equal points: after team 2 in the index
        addTeam(4, "Bogeys", 0, 0, 0.5, 0);
        db::PlayerRecord adams;
        adams.ID = 1;
        adams.Name = "Adams, Al";
        adams.Team = 1;
        adams.Phone = "555-0101";
        adams.Address1 = "12 Main St";
        adams.City = "Springfield";
        adams.State = "IL";
        adams.ZipCode = "62701";
        adams.Handicap = 12.345;  // 12.3450000000000006: 12.35
        adams.history.fill(db::kNoValue);
        adams.history[0] = 12.345;
        adams.history[1] = 0.125;  // exactly halfway: 0.12
        adams.Eagle = {1, 0, 0};
        adams.Birdie = {2, 3, 0};
        adams.Par = {5, 10, 2};
        adams.Bogie = {3, 4, 1};
        adams.DblBogie = {0, 1, 0};
        adams.Other = {0, 0, 1};
        putPlayer(adams);
        addPlayer(2, "O'Brien \"Bud\"", 1, db::kNoValue);
        addPlayer(3, "Ren\x82" "e Dupr\x82", 2, 8, {8, 8, 8, 8, 8});  // Renée Dupré
        addPlayer(4, "Two\r\nLines", 0, 0.5);
        addPlayer(5, "zed", 2, -2.005, {-2.005});
        league.config.buf.Title = "Caf\x82 & <Co> League";
    }
};

}  // namespace ludrix::testing
