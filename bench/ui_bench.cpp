// The real windows on the headless backend with a real league, in milliseconds per
// action: a letter in the Players name box, a move in the Players list, opening Players,
// a letter in a Round Entry name box, opening Round Entry, and Round Entry's Add; opening
// Season History on a ledger of 20 weeks, a move in its player list (the player's weeks
// listed) and how a week came about. Beside each, its floor: the same lists (or the same
// records) got directly from SQLite with one query each. A key must answer within 16 ms
// (one frame), an open or an Add within 50 ms.
#include <cctype>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/ui/headless.h"
#include "players/players_form.h"
#include "round_entry/round_entry_form.h"
#include "season_history/season_history_form.h"
#include "testing/temp_dir.h"

namespace {

using namespace ludrix;
using bench::RawStatement;

constexpr double kKeyBar = 16, kOpenBar = 50;
constexpr int kWeeks = 20;                      // the most backup sets a league keeps
constexpr const char* kLetters = "SBMHWCDPRT";  // the first letters typed, in turn

using Names = std::vector<std::string>;

// The floor of a list: names from a statement (its parameter 1 the prefix, if it has one)
// as long as they begin with the prefix.
Names listNames(RawStatement& st, const std::string& prefix) {
    Names names;
    if (!prefix.empty())
        sqlite3_bind_text(st.get(), 1, prefix.data(), static_cast<int>(prefix.size()),
                          SQLITE_STATIC);
    while (st.step()) {
        std::string name = bench::textColumn<30>(st.get(), 0).str();
        if (sqlite3_strnicmp(name.c_str(), prefix.c_str(), static_cast<int>(prefix.size())) != 0)
            break;
        names.push_back(std::move(name));
    }
    st.reset();
    return names;
}

const char* const kAllNames = "SELECT Name FROM Player ORDER BY Name, rowid";
const char* const kNamesFrom = "SELECT Name FROM Player WHERE Name >= ?1 ORDER BY Name, rowid";
// New mode: the players without a round record.
const char* const kNewNames =
    "SELECT Name FROM Player AS p WHERE NOT EXISTS (SELECT 1 FROM Round AS r WHERE "
    "r.Playerid = p.ID) ORDER BY Name, rowid";
const char* const kNewNamesFrom =
    "SELECT Name FROM Player AS p WHERE Name >= ?1 AND NOT EXISTS (SELECT 1 FROM Round AS r "
    "WHERE r.Playerid = p.ID) ORDER BY Name, rowid";

struct Fixture {
    testing::TempDir dir;
    db::League league;
    int players;
    bench::RawDb* raw = nullptr;
    ui::Harness h{25, 80};

    explicit Fixture(int n) : players(n) {
        league.openOrCreate();
        bench::buildLeague(league, {n, std::min(400, n / 2)});
        bench::buildLedger(league, kWeeks);
    }
    void check(bool ok, const std::string& what) {
        if (!ok) throw std::runtime_error(what + ": the floor's list is not the window's");
        if (!h.messages().empty()) throw std::runtime_error(what + ": " + h.messages().back());
    }
};

// Down pressed in the list from its first item on, each press timed until the window is
// shown again, against `floor`.
bench::Timing timeMovesIn(Fixture& f, ui::ListBox& list, int repetitions,
                          const std::function<double()>& floor) {
    list.setFocus();
    list.setListIndex(0);
    f.h.runUntilIdle();
    return bench::timeEach(
        repetitions,
        [&] {
            f.h.press(ui::key::Down);
            return bench::secondsOf([&] { f.h.runUntilIdle(); });
        },
        floor);
}

// A window of the benchmark: made and shown anew by open(), unloaded by close(), and timed
// from a closed state by timeOpen().
template <class F>
struct Window {
    Fixture& f;
    std::function<std::unique_ptr<F>()> make;
    std::unique_ptr<F> form{};

    void open() {
        form = make();
        form->show();
        f.h.runUntilIdle();
    }
    void close() {
        if (form) form->unload();
        f.h.runUntilIdle();
        form.reset();
    }
    double timeOpen() {
        close();
        return bench::secondsOf([this] { open(); });
    }
    F* operator->() const { return form.get(); }
    F& operator*() const { return *form; }
};

void benchPlayers(Fixture& f, const bench::Options& o, bench::Results& results) {
    const bench::RawDb& raw = *f.raw;
    RawStatement all(raw, kAllNames), from(raw, kNamesFrom);
    Window<PlayersForm> form{f, [&] { return std::make_unique<PlayersForm>(f.h.rt, f.league); }};
    const auto opening = bench::timeEach(
        o.repetitions, [&] { return form.timeOpen(); },
        [&] {
            return bench::secondsOf([&] {
                listNames(all, "");
                listNames(all, "");
            });
        });
    f.check(form->LstPlayers.items() == listNames(all, ""), "Players open");
    results.add({"window: Players open", f.players, opening, bench::Bar::Milliseconds, kOpenBar});

    int typed = 0, floorTyped = 0;
    const auto letter = bench::timeEach(
        o.repetitions,
        [&] {
            // The name box gets the focus anew, which lists every player, as the user
            // finds it before the first letter.
            form->TxtName.setText("");
            form->LstPlayers.setFocus();
            form->TxtName.setFocus();
            f.h.runUntilIdle();
            f.h.type(std::string(1, kLetters[typed++ % 10]));
            return bench::secondsOf([&] { f.h.runUntilIdle(); });
        },
        [&] {
            const std::string prefix(1, kLetters[floorTyped++ % 10]);
            return bench::secondsOf([&] { listNames(from, prefix); });
        });
    f.check(form->LstPlayers.items() == listNames(from, form->TxtName.text()), "Players letter");
    results.add(
        {"window: Players name letter", f.players, letter, bench::Bar::Milliseconds, kKeyBar});

    // A move in the list shows the player chosen: one seek by name.
    RawStatement one(raw, "SELECT " + bench::columnList(db::layoutOf<db::PlayerRecord>()) +
                              " FROM Player WHERE Name = ?1");
    std::vector<uint8_t> record(db::PlayerRecord::kLength);
    int moved = 0;
    const auto move = timeMovesIn(f, form->LstPlayers, o.repetitions, [&] {
        const std::string& name = form->LstPlayers.list(++moved);
        sqlite3_bind_text(one.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        return bench::secondsOf([&] {
            if (one.step())
                bench::readRecord(one.get(), 0, db::layoutOf<db::PlayerRecord>(), record.data());
            one.reset();
        });
    });
    results.add({"window: Players list move", f.players, move, bench::Bar::Milliseconds, kKeyBar});
    form.close();
}

// Round Entry -----------------------------------------------------------------------------

struct RoundFloor {
    const bench::RawDb& raw;
    RawStatement fresh, freshFrom, courses, insert;
    RoundFloor(const bench::RawDb& r)
        : raw(r),
          fresh(r, kNewNames),
          freshFrom(r, kNewNamesFrom),
          courses(r, "SELECT Name FROM Course WHERE ID >= 0 ORDER BY ID, rowid"),
          insert(r, "INSERT INTO Round (" + bench::columnList(db::layoutOf<db::RoundRecord>()) +
                        ") VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14)") {}
    Names lists[2];  // what the two lists show
    // Both lists hold the same names: one query serves them.
    void bothLists() {
        lists[0] = listNames(fresh, "");
        lists[1] = lists[0];
    }
    void open() {
        bothLists();
        while (courses.step()) bench::textColumn<20>(courses.get(), 0);
        courses.reset();
    }
    // The two records of a match in one transaction, then both lists anew.
    void add(int16_t a, int16_t b) {
        raw.exec("BEGIN IMMEDIATE");
        for (int16_t p : {a, b}) {
            db::RoundRecord r;
            r.Courseid = 1;
            r.Playerid = p;
            r.Opponentid = p == a ? b : a;
            r.Teamid = 1;
            r.Hole.fill(4);
            std::array<uint8_t, db::RoundRecord::kLength> bytes{};
            db::pack(r, bytes);
            bench::bindRecord(insert.get(), 1, db::layoutOf<db::RoundRecord>(), bytes.data());
            insert.step();
            insert.reset();
        }
        raw.exec("COMMIT");
        bothLists();
    }
};

// The players of a match Add enters: two players of paired teams without a round record
// (from the end of the rosters, which the week's rounds have not reached).
std::pair<int16_t, int16_t> freshPair(int players, int turn) {
    const int teams = bench::teamsFor(players), perTeam = players / teams;
    const int a = perTeam - turn, b = perTeam + perTeam - turn;
    return {static_cast<int16_t>(a), static_cast<int16_t>(b)};
}

void enterMatch(Fixture& f, RoundEntryForm& form, std::pair<int16_t, int16_t> players) {
    form.TxtName1.setText(db::Text<30>(bench::playerName(players.first)).str());
    form.TxtName2.setText(db::Text<30>(bench::playerName(players.second)).str());
    for (int hole = 1; hole <= kHoles; ++hole) {
        form.TxtScore1[hole]->setText("4");
        form.TxtScore2[hole]->setText("5");
    }
    form.TxtTotal1.setText("36");
    form.TxtTotal2.setText("45");
    form.CmbCourses.setText(form.CmbCourses.list(0));
    f.h.runUntilIdle();
}

void benchRoundEntry(Fixture& f, const bench::Options& o, bench::Results& results) {
    RoundFloor floor(*f.raw);
    RoundEntryState state;
    Window<RoundEntryForm> form{
        f, [&] { return std::make_unique<RoundEntryForm>(f.h.rt, f.league, state); }};
    const auto opening = bench::timeEach(
        o.repetitions, [&] { return form.timeOpen(); },
        [&] { return bench::secondsOf([&] { floor.open(); }); });
    f.check(form->LstPlayers[1]->items() == listNames(floor.fresh, "") &&
                form->LstPlayers[2]->items() == form->LstPlayers[1]->items(),
            "Round Entry open");
    results.add(
        {"window: Round Entry open", f.players, opening, bench::Bar::Milliseconds, kOpenBar});

    int typed = 0, floorTyped = 0;
    const auto letter = bench::timeEach(
        o.repetitions,
        [&] {
            form->ResetMatchEntry();  // every player listed, as after an Add
            f.h.runUntilIdle();
            f.h.type(std::string(1, kLetters[typed++ % 10]));
            return bench::secondsOf([&] { f.h.runUntilIdle(); });
        },
        [&] {
            const std::string prefix(1, kLetters[floorTyped++ % 10]);
            return bench::secondsOf([&] { listNames(floor.freshFrom, prefix); });
        });
    f.check(form->LstPlayers[1]->items() == listNames(floor.freshFrom, form->TxtName1.text()),
            "Round Entry letter");
    results.add(
        {"window: Round Entry name letter", f.players, letter, bench::Bar::Milliseconds, kKeyBar});

    // Each Add is taken back afterwards (outside the time), so the week stays as it was.
    const auto program = freshPair(f.players, 1), floorPair = freshPair(f.players, 2);
    const auto add = bench::timeEach(
        o.repetitions,
        [&] {
            enterMatch(f, *form, program);
            f.h.alt('a');
            const double s = bench::secondsOf([&] { f.h.runUntilIdle(); });
            deleteMatch(f.league, program.first);
            return s;
        },
        [&] {
            const double s =
                bench::secondsOf([&] { floor.add(floorPair.first, floorPair.second); });
            floor.raw.exec("DELETE FROM Round WHERE Playerid IN (" +
                           std::to_string(floorPair.first) + "," +
                           std::to_string(floorPair.second) + ")");
            return s;
        });
    const long long rounds = f.league.round.table().count();
    enterMatch(f, *form, program);
    f.h.alt('a');
    f.h.runUntilIdle();
    f.check(f.league.round.table().count() == rounds + 2 &&
                form->LstPlayers[1]->items() == listNames(floor.fresh, ""),
            "Round Entry Add");
    results.add({"window: Round Entry Add", f.players, add, bench::Bar::Milliseconds, kOpenBar});
    form.close();
}

// Season History -----------------------------------------------------------------------

// A player's weeks as the window reads them: his rounds with their runs, matches and
// names, one query.
const char* const kPlayerWeeks =
    "SELECT r.RunID, r.Date, d.Gross, d.Strokes, d.HandicapAfter, d.Used, m.PointsA, m.PointsB, "
    "m.PlayerA, n.Name FROM LedgerRound d JOIN LedgerRun r ON r.RunID = d.RunID "
    "LEFT JOIN LedgerMatch m ON m.RunID = d.RunID AND m.Seq = d.MatchSeq "
    "LEFT JOIN LedgerName n ON n.PlayerID = d.PlayerID AND n.RunID = "
    "(SELECT max(RunID) FROM LedgerName WHERE PlayerID = d.PlayerID AND RunID <= d.RunID) "
    "WHERE d.PlayerID = ?1 ORDER BY d.RunID, d.Seq";

int readWeeks(RawStatement& weeks, int player) {
    sqlite3_bind_int(weeks.get(), 1, player);
    int n = 0;
    while (weeks.step()) {
        for (int c = 0; c < sqlite3_column_count(weeks.get()); ++c)
            (void)sqlite3_column_text(weeks.get(), c);
        ++n;
    }
    weeks.reset();
    return n;
}

void benchSeasonHistory(Fixture& f, const bench::Options& o, bench::Results& results) {
    const bench::RawDb& raw = *f.raw;
    RawStatement all(raw, kAllNames), weeks(raw, kPlayerWeeks);
    Window<SeasonHistoryForm> form{
        f, [&] { return std::make_unique<SeasonHistoryForm>(f.h.rt, f.league); }};
    const auto opening = bench::timeEach(
        o.repetitions, [&] { return form.timeOpen(); },
        [&] { return bench::secondsOf([&] { listNames(all, ""); }); });
    f.check(form->LstNames.items() == listNames(all, ""), "Season History open");
    results.add(
        {"window: Season History open", f.players, opening, bench::Bar::Milliseconds, kOpenBar});

    // A move in the player list lists the player's weeks.
    int moved = 0;
    const auto move = timeMovesIn(f, form->LstNames, o.repetitions, [&] {
        return bench::secondsOf([&] { readWeeks(weeks, 1 + moved++ % f.players); });
    });
    f.check(form->LstWeeks.listCount() == kWeeks, "Season History list move");
    results.add(
        {"window: Season History list move", f.players, move, bench::Bar::Milliseconds, kKeyBar});

    // How a week came about, shown and closed: the opponent's weeks are its one query.
    form->LstWeeks.setFocus();
    f.h.runUntilIdle();
    const auto how = bench::timeEach(
        o.repetitions,
        [&] {
            f.h.press(ui::key::Return);
            f.h.press(ui::key::Escape);
            return bench::secondsOf([&] { f.h.runUntilIdle(); });
        },
        [&] { return bench::secondsOf([&] { readWeeks(weeks, 2); }); });
    results.add({"window: Season History how", f.players, how, bench::Bar::Milliseconds, kOpenBar});
    form.close();
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        bench::Results results(o);
        for (int players : o.sizes) {
            Fixture f(players);
            bench::RawDb raw(db::kDatabaseName);
            f.raw = &raw;
            benchPlayers(f, o, results);
            benchRoundEntry(f, o, results);
            benchSeasonHistory(f, o, results);
        }
        return results.finish();
    });
}
