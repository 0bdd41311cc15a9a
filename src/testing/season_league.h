// A league for the tests of the season's ledger and its replay: built at random from a
// seed (settings, courses with their own hole ranks, teams, new golfers and players with
// histories), with each week's matches entered at random (most teams with two players,
// now and then a player against the course, a team with one player or none), processed on
// a fixed clock one week apart, so every run's backup set has a stamp of its own.
// Header-only; the test links the processing library.
#pragma once
#include <algorithm>
#include <ctime>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "common/clock.h"
#include "processing/round_processor.h"
#include "testing/processing_fixture.h"

namespace ludrix::testing {

// Answers every double check Yes and keeps the messages.
struct YesToAll : processing::ProcessingDialogs {
    std::vector<std::string> messages;
    void message(std::string_view text) override { messages.emplace_back(text); }
    bool confirm(std::string_view) override { return true; }
};

// The clock at noon of the day, `day` days after 1 March 2026.
inline void setDay(int day, int minute = 0) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 1 + day;
    t.tm_hour = 12;
    t.tm_min = minute;
    std::mktime(&t);  // normalises the day into its month
    clock::setFixed(t);
}

class SeasonLeague {
public:
    SeasonLeague(db::League& league, unsigned seed, int teams = 6, int playersPerTeam = 3)
        : league_(league), random_(seed), teams_(teams), perTeam_(playersPerTeam) {
        build();
    }
    ~SeasonLeague() { clock::setFixed(std::nullopt); }

    // Enters this week's round records.
    void enterWeek() {
        std::vector<int> order(teams_);
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random_);
        const int course = pick(1, 2);
        for (std::size_t i = 0; i + 1 < order.size(); i += 2)
            enterMatch(order[i], order[i + 1], course);
        if (order.size() % 2) enterCourseRound(order.back(), course);
    }

    // Processes the week on the next week's clock; the outcome.
    processing::RunOutcome processWeek(
        processing::Recording recording = processing::Recording::Ledger) {
        setDay(7 * week_++);
        YesToAll yes;
        const auto outcome = processing::RoundProcessor(league_, yes, recording).run();
        messages = yes.messages;
        return outcome;
    }

    // A week entered and processed.
    processing::RunOutcome playWeek(
        processing::Recording recording = processing::Recording::Ledger) {
        enterWeek();
        return processWeek(recording);
    }

    int weeksProcessed() const { return week_; }
    std::vector<std::string> messages;

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    template <class R>
    void add(db::TableOf<R>& table, const R& r) {
        table.buf = r;
        table.insert();
    }

    void build() {
        db::ConfigRecord cfg;
        cfg.HolePoints = static_cast<int16_t>(pick(1, 3));
        cfg.TeamPoints = static_cast<int16_t>(pick(2, 6));
        cfg.Bufiles = 20;
        cfg.hcapnumber = static_cast<int16_t>(pick(1, 8));
        cfg.hcappercent = static_cast<int16_t>(std::array{80, 90, 100}[pick(0, 2)]);
        cfg.HighDrop = static_cast<int16_t>(pick(0, 2));
        cfg.LowDrop = static_cast<int16_t>(pick(0, 1));
        cfg.HandicapCap = static_cast<int16_t>(std::array{99, 8, 9}[pick(0, 2)]);
        cfg.NoshowPenalty = static_cast<int16_t>(pick(0, 2));
        store::Transaction tx(league_.database());
        league_.storeConfig(cfg);
        for (int c = 1; c <= 2; ++c) {
            std::array<int16_t, 9> ranks{1, 2, 3, 4, 5, 6, 7, 8, 9}, pars{};
            std::shuffle(ranks.begin(), ranks.end(), random_);
            for (auto& p : pars) p = static_cast<int16_t>(pick(3, 5));
            add(league_.course, makeCourse(c, "Course " + std::to_string(c), ranks, pars));
        }
        for (int t = 1; t <= teams_; ++t)
            add(league_.team, makeTeam(t, "Team " + std::to_string(t)));
        for (int p = 1; p <= teams_ * perTeam_; ++p) {
            const bool newGolfer = chance(20);
            const double handicap = newGolfer ? db::kNoValue : pick(0, 300) / 10.0;
            db::PlayerRecord r = makePlayer(p, "Player " + std::to_string(p),
                                            (p - 1) / perTeam_ + 1, handicap, handicap);
            if (!newGolfer) {
                for (auto& h : r.history) h = chance(10) ? db::kNoValue : pick(0, 40) * 0.8;
            }
            add(league_.player, r);
        }
        tx.commit();
    }

    std::array<int16_t, 9> holes() {
        std::array<int16_t, 9> h{};
        for (auto& s : h) s = static_cast<int16_t>(chance(5) ? pick(10, 13) : pick(2, 8));
        return h;
    }

    // Two of the team's players, or fewer now and then.
    std::vector<int> turnOut(int team) {
        std::vector<int> players(perTeam_);
        std::iota(players.begin(), players.end(), (team - 1) * perTeam_ + 1);
        std::shuffle(players.begin(), players.end(), random_);
        const int n = chance(8) ? pick(0, 1) : 2;
        players.resize(std::min<std::size_t>(n, players.size()));
        return players;
    }

    void enterMatch(int teamA, int teamB, int course) {
        const std::vector<int> a = turnOut(teamA), b = turnOut(teamB);
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (i < a.size() && i < b.size() && !chance(10)) {
                add(league_.round, makeRound(course, a[i], teamA, b[i], holes()));
                add(league_.round, makeRound(course, b[i], teamB, a[i], holes()));
            } else {
                if (i < a.size()) add(league_.round, makeRound(course, a[i], teamA, 0, holes()));
                if (i < b.size()) add(league_.round, makeRound(course, b[i], teamB, 0, holes()));
            }
        }
    }

    void enterCourseRound(int team, int course) {
        for (int p : turnOut(team)) add(league_.round, makeRound(course, p, team, 0, holes()));
    }

    db::League& league_;
    std::mt19937 random_;
    int teams_, perTeam_;
    int week_ = 0;
};

}  // namespace ludrix::testing
