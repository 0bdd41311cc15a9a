// Test support for the report, label and schedule tests: a fresh league in a temporary
// current directory, a fixed clock (03-15-2026), and short ways to add players and teams.
#pragma once
#include <ctime>
#include <initializer_list>
#include <string>

#include "common/clock.h"
#include "database/league.h"
#include "testing/temp_dir.h"

namespace ludrix::testing {

class ReportFixture {
public:
    ReportFixture() {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 15;
        t.tm_hour = 10;
        t.tm_min = 20;
        t.tm_sec = 30;
        clock::setFixed(t);
        league.openOrCreate();
    }
    ~ReportFixture() {
        league.close();
        clock::setFixed(std::nullopt);
    }

    // A player with every history entry empty unless given; returns the stored record.
    db::PlayerRecord addPlayer(int id, const std::string& name, int team, double handicap,
                               std::initializer_list<double> history = {},
                               const std::string& phone = "") {
        db::PlayerRecord p;
        p.ID = static_cast<int16_t>(id);
        p.Name = name;
        p.Team = static_cast<int16_t>(team);
        p.Handicap = handicap;
        p.Phone = phone;
        p.history.fill(db::kNoValue);
        int i = 0;
        for (double h : history) p.history[i++] = h;
        league.player.buf = p;
        league.player.insert();
        return p;
    }

    // Stores the record as given (for the fields addPlayer does not take).
    void putPlayer(const db::PlayerRecord& p) {
        league.player.buf = p;
        league.player.insert();
    }

    void addTeam(int id, const std::string& name, int player1 = 0, int player2 = 0,
                 double totalPoints = 0, double weekPoints = 0) {
        db::TeamRecord t;
        t.ID = static_cast<int16_t>(id);
        t.Name = name;
        t.Player1 = static_cast<int16_t>(player1);
        t.Player2 = static_cast<int16_t>(player2);
        t.TotalPoints = totalPoints;
        t.WeekPoints = weekPoints;
        league.team.buf = t;
        league.team.insert();
    }

    TempDir dir;  // before the league: the league closes before the folder goes
    db::League league;
};

// Lines joined with CR LF after each.
inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

}  // namespace ludrix::testing
