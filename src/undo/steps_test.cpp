/*
 * Takes, undoes and redoes steps on a small league and checks the outcome by comparing the raw
 * bytes of its records before and after. A test makes its change inside a step, moves back and
 * forth with undoStep and redoStep, and reads the offered captions to see which step is next.
 * Edits that must not count as steps go straight to the database as SQL. The order matters
 * throughout: a new step drops the undone ones, and the tables driven by a list of cases share one
 * league, so a case has to leave it as it found it.
 */
#include "undo/steps.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/exchange_league.h"
#include "testing/test_league.h"

namespace ludrix::undo {
namespace {

using Snapshot = std::vector<std::vector<std::vector<uint8_t>>>;

// A league of two teams, two players, a course and two rounds, built outside any step, so a test
// starts with nothing to undo. GoogleTest makes a new fixture for each test, so nothing carries
// over between them.
class Steps : public ::testing::Test {
public:  // the cases' changes use them
    Steps() {
        t.addTeam(1, "Eagles", 12.5);
        t.addTeam(2, "Birdies");
        db::PlayerRecord adams = t.addPlayer(1, "Adams Bob", 1, 11.2);
        adams.history[3] = 9.6;
        adams.Eagle = {1, 0, 2};
        // The buffer is filled before the seek because seekEqual only moves to the record; a
        // retrieve here would overwrite the new values before update() writes them. The array
        // fields give the byte comparisons more to check than a name and a number.
        league().player.buf = adams;
        league().player.setIndex("IdIndex");
        league().player.seekEqual({1LL});
        league().player.update();
        t.addPlayer(2, "Baker Carl", 2);
        t.addCourse(1, "Pine Valley");
        t.addRound(1, 1, 1, 2, {4, 4, 5, 3, 4, 4, 5, 4, 3});
        t.addRound(2, 1, 2, 1, {5, 4, 4, 4, 4, 5, 4, 4, 4});
    }
    db::League& league() { return t.league; }
    Snapshot records() { return testing::leagueBytes(league()); }

    // Seeks the record by its number along IdIndex; found: retrieved into the buffer.
    template <class R>
    bool find(db::TableOf<R>& table, long long id) {
        // The key is looked up along the current index, so the index is set first. The table stays
        // on IdIndex afterwards, which matters to a test that checks the index.
        table.setIndex("IdIndex");
        table.seekEqual({id});
        if (table.eof()) return false;
        table.retrieve();
        return true;
    }
    void step(const std::string& caption, const std::function<void()>& change) {
        // A failed ASSERT inside the change returns from the change alone, not from the test;
        // asStep then still commits whatever was written up to there.
        asStep(league(), caption, change);
    }
    // Runs SQL on the league file as another program would.
    void outside(const std::string& sql) {
        // It runs on the league's own connection but with no Step open, so the write is not noted
        // and looks to a later undo like somebody else's.
        ASSERT_EQ(
            sqlite3_exec(league().database().handle(), sql.c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK)
            << sql;
    }

    testing::TestLeague t;
};

// The changes the windows make, each as one step: Undo gives back every record as it was,
// byte for byte, and Redo every record as the change left it.
TEST_F(Steps, UndoPutsBackAndRedoMakesAgainEveryKindOfChange) {
    struct Case {
        const char* caption;
        std::function<void(Steps&)> change;
    };
    // The lambdas capture nothing and get the fixture as an argument, which is why its members are
    // public.
    const Case cases[] = {
        {"Add player Cole Dan", [](Steps& s) { s.t.addPlayer(3, "Cole Dan", 2, 14.0); }},
        {"Update player Adams Bob",
         [](Steps& s) {
             // The retrieve in find() matters here: update() writes the whole buffer, so the
             // fields not set below must already hold the player's stored values.
             ASSERT_TRUE(s.find(s.league().player, 1));
             s.league().player.buf.Phone = "555-0199";
             s.league().player.buf.Team = 2;
             s.league().player.update();
         }},
        {"Delete player Adams Bob",
         [](Steps& s) {
             ASSERT_TRUE(s.find(s.league().player, 1));
             s.league().player.remove();
         }},
        {"Delete team Eagles",
         [](Steps& s) {
             ASSERT_TRUE(s.find(s.league().team, 1));
             s.league().team.remove();
         }},
        {"Update course Pine Valley",
         [](Steps& s) {
             ASSERT_TRUE(s.find(s.league().course, 1));
             s.league().course.buf.Par[2] = 3;
             s.league().course.update();
         }},
        {"Clear the rounds",
         [](Steps& s) {
             auto& round = s.league().round;
             round.setIndex("IdIndex");
             // The loop has no advance of its own: remove() leaves the table on the next record,
             // and at the end after the last one.
             for (round.moveFirst(); !round.eof();) round.remove();
         }},
        {"Delete and add again",  // two writes of the same record in one step
         [](Steps& s) {
             // Undo has to arrive at "Birdies", the state before the first write, not at the gap
             // between the two; Redo has to arrive at "Birdies Two".
             ASSERT_TRUE(s.find(s.league().team, 2));
             s.league().team.remove();
             s.t.addTeam(2, "Birdies Two");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Snapshot before = records();
        step(c.caption, [&] { c.change(*this); });
        const Snapshot after = records();
        // A change that wrote nothing would keep no step, and the comparisons after it would hold
        // without proving anything.
        ASSERT_NE(before, after);
        EXPECT_EQ(nextUndo(league()), c.caption);

        const Outcome undone = undoStep(league());
        EXPECT_TRUE(undone.done);
        EXPECT_EQ(undone.message, std::string("Undone: ") + c.caption);
        EXPECT_EQ(records(), before);
        EXPECT_EQ(nextRedo(league()), c.caption);

        const Outcome redone = redoStep(league());
        EXPECT_TRUE(redone.done);
        EXPECT_EQ(redone.message, std::string("Redone: ") + c.caption);
        EXPECT_EQ(records(), after);
        EXPECT_FALSE(nextRedo(league()));
        ASSERT_TRUE(undoStep(league()).done);  // the next case starts from the same league
    }
}

TEST_F(Steps, UndoGoesBackNewestFirstAndRedoForward) {
    const Snapshot start = records();
    std::vector<Snapshot> states;
    for (int id : {3, 4, 5}) {
        step("Add player " + std::to_string(id),
             [&] { t.addPlayer(id, "P" + std::to_string(id)); });
        // states[0] is the league with player 3 added, states[1] with 3 and 4, states[2] with all
        // three.
        states.push_back(records());
    }
    EXPECT_EQ(listSteps(league()),
              (std::vector<StepInfo>{
                  {"Add player 5", false}, {"Add player 4", false}, {"Add player 3", false}}));
    EXPECT_EQ(undoStep(league()).message, "Undone: Add player 5");
    EXPECT_EQ(undoStep(league()).message, "Undone: Add player 4");
    EXPECT_EQ(records(), states[0]);
    EXPECT_EQ(listSteps(league()),
              (std::vector<StepInfo>{
                  {"Add player 5", true}, {"Add player 4", true}, {"Add player 3", false}}));
    // Of the undone steps 4 and 5 the older is made again first, since 5 was made on top of 4; the
    // league is then at states[1].
    EXPECT_EQ(redoStep(league()).message, "Redone: Add player 4");
    EXPECT_EQ(records(), states[1]);
    // Two steps are still in effect here, 4 (just redone) and 3, so two undos lead back to the
    // start.
    ASSERT_TRUE(undoStep(league()).done);
    ASSERT_TRUE(undoStep(league()).done);
    EXPECT_EQ(records(), start);

    const Outcome none = undoStep(league());
    EXPECT_FALSE(none.done);
    EXPECT_EQ(none.message, "There is nothing to undo.");
    EXPECT_EQ(records(), start);
}

TEST_F(Steps, ANewStepDropsTheStepsThatCouldHaveBeenRedone) {
    step("Add player Cole", [&] { t.addPlayer(3, "Cole"); });
    step("Add player Dunn", [&] { t.addPlayer(4, "Dunn"); });
    ASSERT_TRUE(undoStep(league()).done);
    ASSERT_TRUE(undoStep(league()).done);
    // Both undone steps must go, not just the next one to redo, so the new step is the only one
    // left in the list.
    step("Add team Pars", [&] { t.addTeam(3, "Pars"); });
    EXPECT_EQ(listSteps(league()), (std::vector<StepInfo>{{"Add team Pars", false}}));
    EXPECT_FALSE(nextRedo(league()));
    EXPECT_EQ(redoStep(league()).message, "There is nothing to redo.");
}

TEST_F(Steps, AtMostTheNewestTwoHundredAreKept) {
    // 205 steps are taken, and step i leaves TotalPoints at i. The five oldest are dropped, so 6
    // to 205 remain.
    for (int i = 1; i <= kStepsKept + 5; ++i) {
        step("Update team " + std::to_string(i), [&] {
            ASSERT_TRUE(find(league().team, 2));
            league().team.buf.TotalPoints = i;
            league().team.update();
        });
    }
    const auto steps = listSteps(league());
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(kStepsKept));
    EXPECT_EQ(steps.front().caption, "Update team 205");
    EXPECT_EQ(steps.back().caption, "Update team 6");
    // Undoes steps 205 down to 6. Step 6 found 5 points, so that is the value left, and one more
    // undo finds nothing because step 5 is gone.
    for (int i = 0; i < kStepsKept; ++i) ASSERT_TRUE(undoStep(league()).done) << i;
    EXPECT_FALSE(undoStep(league()).done);
    ASSERT_TRUE(find(league().team, 2));
    EXPECT_EQ(league().team.buf.TotalPoints, 5);  // as the oldest kept step found it
    long long records = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(league().database().handle(), "SELECT count(*) FROM StepRecord", -1, &st,
                       nullptr);
    // If the prepare failed, st is still null: sqlite3_step then returns an error and the count
    // stays 0, which fails the check below.
    if (sqlite3_step(st) == SQLITE_ROW) records = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // One row a step, since each wrote the one team. All the steps are undone by now, yet their
    // rows remain, as Redo would need them.
    EXPECT_EQ(records, kStepsKept);  // the dropped steps' records went with them
}

// A record changed by something other than a step: the undo (or redo) is refused, nothing
// changes, and the step stays offered.
TEST_F(Steps, AStepWhoseRecordsWereChangedOutsideIsRefusedWhole) {
    struct Case {
        const char* what;
        std::function<void(Steps&)> change;  // as a step
        const char* outsideEdit;             // afterwards, as another program
        bool redo;                           // the edit comes after an undo; redo is refused
    };
    const Case cases[] = {
        {"a deleted player's number taken",
         [](Steps& s) {
             // Undo would insert player 1 again, but it must find no such record, as the delete
             // left it.
             ASSERT_TRUE(s.find(s.league().player, 1));
             s.league().player.remove();
         },
         "INSERT INTO Player (RcdType, ID, Name) VALUES ('P', 1, 'Zeta')", false},
        {"a deleted player's name taken",
         [](Steps& s) {
             // Number 1 is free in this case and the newcomer is number 9, so the name is the only
             // clash. It is in capitals, so a difference in case must not let it pass.
             ASSERT_TRUE(s.find(s.league().player, 1));
             s.league().player.remove();
         },
         "INSERT INTO Player (RcdType, ID, Name) VALUES ('P', 9, 'ADAMS BOB')", false},
        {"an updated team changed again",
         [](Steps& s) {
             // The step left the team at 30 points; Undo finds 31 and must not overwrite it with
             // the older total.
             ASSERT_TRUE(s.find(s.league().team, 1));
             s.league().team.buf.TotalPoints = 30;
             s.league().team.update();
         },
         "UPDATE Team SET TotalPoints = 31 WHERE ID = 1", false},
        {"an added course deleted", [](Steps& s) { s.t.addCourse(2, "Oak Hill"); },
         "DELETE FROM Course WHERE ID = 2", false},
        // Undo takes the second round back first: it is as the step left it, the first is
        // not, so the first's refusal must undo what the second's put back.
        {"one round of a cleared week put back",
         [](Steps& s) {
             auto& round = s.league().round;
             round.setIndex("IdIndex");
             for (round.moveFirst(); !round.eof();) round.remove();
         },
         "INSERT INTO Round (RcdType, Playerid) VALUES ('R', 1)", false},
        {"a player put back by Undo changed before Redo",
         [](Steps& s) {
             // Redo makes the same check from the other side: it may delete player 2 only while
             // the record is as Undo put it back.
             ASSERT_TRUE(s.find(s.league().player, 2));
             s.league().player.remove();
         },
         "UPDATE Player SET Phone = '1' WHERE ID = 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Snapshot start = records();
        step("The change", [&] { c.change(*this); });
        if (c.redo) {
            ASSERT_TRUE(undoStep(league()).done);
        }
        outside(c.outsideEdit);
        // Taken after the outside edit, so the check below also shows that a refusal leaves that
        // edit in place.
        const Snapshot edited = records();
        const Outcome o = c.redo ? redoStep(league()) : undoStep(league());
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.message, std::string("Cannot ") + (c.redo ? "redo" : "undo") +
                                 " The change: its records have been changed since by "
                                 "something other than the steps (another program, or an edit "
                                 "of the file). Nothing was changed.");
        EXPECT_EQ(records(), edited);
        EXPECT_EQ(c.redo ? nextRedo(league()) : nextUndo(league()), "The change");
        // Back to the start for the next case, outside the steps.
        clearSteps(league());
        outside("DELETE FROM Player; DELETE FROM Team; DELETE FROM Course; DELETE FROM Round");
        // The snapshot is indexed by position, so tables[] must list the tables in the order
        // leagueBytes gives them. The stored bytes go in directly with no Step open, so no step is
        // kept.
        for (std::size_t table = 0; table < 4; ++table) {
            store::Table* tables[] = {&league().player.table(), &league().course.table(),
                                      &league().team.table(), &league().round.table()};
            for (const auto& bytes : start[table]) tables[table]->insert(bytes);
        }
        // Stops the test if the rebuild went wrong, as the next case would otherwise start from a
        // different league.
        ASSERT_EQ(records(), start);
    }
}

TEST_F(Steps, ADeletedPlayerComesBackWholeAfterARestart) {
    ASSERT_TRUE(find(league().player, 1));
    // A copy, because the finds and the undo that follow reuse the table's buffer.
    const db::PlayerRecord adams = league().player.buf;
    step("Delete player Adams Bob", [&] {
        ASSERT_TRUE(find(league().player, 1));
        league().player.remove();
    });
    // Closing and opening again means the step can only come from the file, not from anything held
    // in memory.
    league().close();
    league().openOrCreate();
    EXPECT_EQ(nextUndo(league()), "Delete player Adams Bob");
    EXPECT_TRUE(undoStep(league()).done);
    EXPECT_EQ(testing::storedRecords(league().player).front(), adams);
}

TEST_F(Steps, AStepKeptOnlyWithItsChange) {
    // A change that throws is rolled back, and no step is kept.
    EXPECT_THROW(step("Add player Cole",
                      [&] {
                          // The player is written before the throw, so there is something for the
                          // rollback to take back.
                          t.addPlayer(3, "Cole");
                          throw std::runtime_error("stopped");
                      }),
                 std::runtime_error);
    // Adams and Baker, the two players of the fixture.
    EXPECT_EQ(league().player.table().count(), 2);
    // A change that writes nothing is no step.
    EXPECT_FALSE(
        asStep(league(), "Delete player Nobody", [&] { return find(league().player, 7); }));
    // Covers both attempts above: the one that threw, and the one that committed after only
    // reading, where asStep handed back the false from find().
    EXPECT_TRUE(listSteps(league()).empty());
    // The step's own records cannot be written: the change is not kept either.
    step("Add player Cole", [&] { t.addPlayer(3, "Cole"); });
    // The change writes its player first and the step's records follow at commit(), so the failure
    // comes when Dunn is already in the table and must be rolled back with the rest.
    ASSERT_TRUE(testing::failWrites(league(), "BEFORE INSERT ON StepRecord"));
    EXPECT_THROW(step("Add player Dunn", [&] { t.addPlayer(4, "Dunn"); }), store::StoreError);
    // The fixture's two players and Cole; Dunn is not among them.
    EXPECT_EQ(league().player.table().count(), 3);
    EXPECT_EQ(listSteps(league()), (std::vector<StepInfo>{{"Add player Cole", false}}));
    // Steps do not nest.
    Step outer(league(), "Outer");
    // The outer step is never committed, so it ends with the test and keeps nothing.
    EXPECT_THROW(Step(league(), "Inner"), std::logic_error);
}

TEST_F(Steps, ClearStepsStartsAfresh) {
    clearSteps(league());  // a league that never had a step
    step("Add player Cole", [&] { t.addPlayer(3, "Cole"); });
    step("Add player Dunn", [&] { t.addPlayer(4, "Dunn"); });
    // Leaves one step to undo and one to redo, so clearSteps has to drop both kinds.
    ASSERT_TRUE(undoStep(league()).done);
    clearSteps(league());
    EXPECT_TRUE(listSteps(league()).empty());
    EXPECT_FALSE(nextUndo(league()));
    EXPECT_FALSE(nextRedo(league()));
}

TEST_F(Steps, TheSettingsInUseAreThoseUndoPutsBack) {
    auto& config = league().config;
    const db::ConfigRecord before = config.buf;
    step("Update configuration", [&] {
        config.setIndex("IDIndex");
        config.seekEqual({std::string("X")});
        // There is no retrieve after the seek: the buffer already holds the settings in use, and
        // update() writes them with these two changes.
        config.buf.HolePoints = 3;
        config.buf.Title = "Sunday League";
        config.update();
    });
    // Only the buffer changes, not the file, so the record is still as the step left it and the
    // undo is not refused. The undo must also load the restored record into the buffer, or this
    // title would stay in use.
    config.buf.Title = "something else read since";
    ASSERT_TRUE(undoStep(league()).done);
    EXPECT_EQ(config.buf, before);
    ASSERT_TRUE(redoStep(league()).done);
    EXPECT_EQ(config.buf.Title.trimmed(), "Sunday League");
    EXPECT_EQ(config.buf.HolePoints, 3);
}

TEST(StepCaption, IsWhatIsDoneAndToWhat) {
    // The name is padded with 21 blanks to 30 characters, as a fixed-width field would give it.
    EXPECT_EQ(caption("Delete player", "Adams Bob" + std::string(21, ' ')),
              "Delete player Adams Bob");
    // With a blank name the space between action and name must go as well.
    EXPECT_EQ(caption("Update team", "  "), "Update team");
}

TEST_F(Steps, CaptionsKeepPcTextAndTheTablesTheirIndex) {
    // One byte a letter in PC text, and not valid UTF-8, so the caption comes back intact only if
    // its bytes are stored unchanged. The escapes end where they should because the letters after
    // them are not hex digits.
    const std::string caption = "Add player M\x81ller J\x94rg";  // ü, ö
    step(caption, [&] { t.addPlayer(3, "M\x81ller J\x94rg"); });
    // Neither table is left on IdIndex, so an undo that switches index for its own lookups must
    // switch back. The step wrote no team, but that table is checked too.
    league().player.setIndex("NameIndex");
    league().team.setIndex("PointsIndex");
    EXPECT_EQ(nextUndo(league()), caption);
    EXPECT_EQ(undoStep(league()).message, "Undone: " + caption);
    EXPECT_EQ(league().player.table().currentIndex(), "NameIndex");
    EXPECT_EQ(league().team.table().currentIndex(), "PointsIndex");
}

TEST_F(Steps, ADamagedStepIsRefused) {
    step("Add player Cole", [&] { t.addPlayer(3, "Cole"); });
    struct Case {
        const char* what;
        const char* edit;
    };
    // The step is an insert, so it has no image before; clearing the one after leaves a record
    // with neither, which describes no change at all.
    const Case cases[] = {
        {"an unknown table", "UPDATE StepRecord SET RecordTable = 'Nothing'"},
        {"an image cut short", "UPDATE StepRecord SET AfterImage = X'5001'"},
        {"no image at all", "UPDATE StepRecord SET AfterImage = NULL"},
    };
    const Snapshot now = records();
    // A temporary table is visible only to the connection that made it, which works because
    // outside() uses the same connection each time. It holds the intact rows to put back after
    // each case.
    outside("CREATE TEMP TABLE Kept AS SELECT * FROM StepRecord");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outside(c.edit);
        const Outcome o = undoStep(league());
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.message,
                  "Cannot undo Add player Cole: its records in ludrix.mdb are damaged. Nothing "
                  "was changed.");
        EXPECT_EQ(records(), now);
        outside("DELETE FROM StepRecord; INSERT INTO StepRecord SELECT * FROM Kept");
    }
    // With the rows restored the same step can be undone, so the refusals came from the damage and
    // did not use the step up.
    EXPECT_TRUE(undoStep(league()).done);
}

}  // namespace
}  // namespace ludrix::undo
