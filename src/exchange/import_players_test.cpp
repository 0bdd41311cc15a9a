#include "exchange/import_players.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store.h"
#include "testing/exchange_league.h"
#include "testing/test_league.h"
#include "undo/steps.h"

namespace ludrix {
namespace {

using testing::storedRecords;

class ImportPlayers : public ::testing::Test, public testing::TestLeague {
protected:
    ImportPlayers() {
        addTeam(1, "Eagles");
        addTeam(2, "Birdies");
        addPlayer(7, "Adams, Al", 1, 12);
    }
    std::vector<db::PlayerRecord> players() { return storedRecords(league.player); }
};

// Every refusal names its line; nothing is added when any record is refused.
TEST_F(ImportPlayers, RefusedRecordsAreListedWithTheirLinesAndNothingIsAdded) {
    const std::string columns =
        " (the columns are ID, Name, Address1, Address2, City, State, ZipCode, Phone, Team, "
        "Handicap)";
    struct Case {
        std::string file;
        std::vector<std::string> refusals;
    } cases[] = {
        {"Name\r\nBaker\r\n1st Flight\r\n",
         {"Line 3: Player's Name Should Be More Descriptive (1st Flight)"}},
        {"Name\r\n Baker\r\n", {"Line 2: Player's Name Should Be More Descriptive ( Baker)"}},
        {"Name,City\r\n,Springfield\r\n", {"Line 2: Name is empty"}},
        {"Name\r\n\"ADAMS, AL\"\r\n", {"Line 2: This Player Already Exists! (ADAMS, AL)"}},
        {"Name\r\nBaker\r\nbaker  \r\n", {"Line 3: Name \"baker  \" is also on line 2"}},
        {"Name,City\r\nBaker,A City Name Longer Than 20\r\n",
         {"Line 2: City is 26 characters long; at most 20 fit"}},
        {"Name,State\r\nBaker,ILL\r\n", {"Line 2: State is 3 characters long; at most 2 fit"}},
        {"Name\r\nA Name Of Thirty-One Characters\r\n",
         {"Line 2: Name is 31 characters long; at most 30 fit"}},
        {"Name,Handicap\r\nBaker,abc\r\nCole,12x\r\n",
         {"Line 2: Handicap \"abc\" is not a number", "Line 3: Handicap \"12x\" is not a number"}},
        {"Name,Handicap\r\nBaker,1E999\r\n",
         {"Line 2: Handicap: the number is too large to be stored"}},
        {"Name,Team\r\nBaker,9\r\nCole,40000\r\nDunn,x\r\nEast,-1\r\n",
         {"Line 2: Team 9 does not exist", "Line 3: Team: 40000 does not fit (-32768 to 32767)",
          "Line 4: Team \"x\" is not a number", "Line 5: Team -1 does not exist"}},
        {"Name,Phone\r\nBaker,555\t0101\r\n", {"Line 2: Phone holds a control character"}},
        {"Name,Address1\r\nBaker,\"12 Main\r\nSt\"\r\n1st\r\n",
         {"Line 2: Address1 holds a control character",
          "Line 4: 1 value, but the header names 2 columns"}},
        {"Name\r\nBaker \xE2\x82\xAC\r\n",
         {"Line 2: Name holds a character outside the PC character set"}},
        {"Name,City\r\nBaker\r\nCole,X,Y\r\n",
         {"Line 2: 1 value, but the header names 2 columns",
          "Line 3: 3 values, but the header names 2 columns"}},
        {"Name,Email\r\nBaker,b@x\r\n", {"Line 1: unknown column \"Email\"" + columns}},
        {"name,NAME\r\nBaker,Baker\r\n", {"Line 1: the column \"NAME\" is named twice"}},
        {"City\r\nSpringfield\r\n", {"Line 1: there is no Name column"}},
        {"", {"Line 1: the file is empty: a header row naming the columns is needed"}},
        {"\xEF\xBB\xBF", {"Line 1: the file is empty: a header row naming the columns is needed"}},
        {"Name\r\n\"Baker\r\n", {"Line 2: a quoted field that is never closed"}},
        {"Name,Team\r\nBaker,\"1\"x\r\n", {"Line 2: text after the closing quote of a field"}},
        // Every fault of a record is listed, and the good records around it are not added.
        {"Name,Team,Handicap\r\nBaker,1,10\r\n9th,3,x\r\nCole,2,\r\n",
         {"Line 3: Player's Name Should Be More Descriptive (9th)", "Line 3: Team 3 does not exist",
          "Line 3: Handicap \"x\" is not a number"}},
    };
    const auto before = players();
    for (const Case& c : cases) {
        const ImportResult r = importPlayers(league, c.file);
        EXPECT_EQ(r.refusals, c.refusals) << c.file;
        EXPECT_EQ(r.added, 0) << c.file;
        EXPECT_EQ(players(), before) << c.file;
    }
}

TEST_F(ImportPlayers, EachPlayerIsAddedAsThePlayersWindowAddsOne) {
    // Any order of columns, any letter case, ID ignored, a byte-order mark, an accent, a
    // trailing empty row of a spreadsheet.
    const std::string file =
        "\xEF\xBB\xBFname,TEAM,Handicap,id,Phone,address1,Address2,city,STATE,ZipCode\r\n"
        "\"Baker, Bo\",2,12.4,99,555-0102,\"1 \"\"The\"\" Lane\",Apt 2,Springfield,IL,62701\r\n"
        "Ren\xC3\xA9" "e,,,,,,,,,\r\n"
        "Cole,0,-3,,,,,,,\r\n"
        ",,,,,,,,,\r\n";
    const ImportResult r = importPlayers(league, file);
    EXPECT_TRUE(r.refusals.empty()) << refusalText(r.refusals, 10);
    EXPECT_EQ(r.added, 3);
    const auto stored = players();
    ASSERT_EQ(stored.size(), 4u);
    db::PlayerRecord baker;
    baker.ID = 8;
    baker.Name = "Baker, Bo";
    baker.Address1 = "1 \"The\" Lane";
    baker.Address2 = "Apt 2";
    baker.City = "Springfield";
    baker.State = "IL";
    baker.ZipCode = "62701";
    baker.Phone = "555-0102";
    baker.Team = 2;
    baker.Handicap = 12.4;
    baker.history.fill(12.4);
    EXPECT_EQ(stored[1], baker);
    db::PlayerRecord renee;  // a new golfer without a team
    renee.ID = 9;
    renee.Name = "Ren\x82" "e";
    renee.Handicap = db::kNoValue;
    renee.history.fill(db::kNoValue);
    EXPECT_EQ(stored[2], renee);
    EXPECT_EQ(stored[3].ID, 10);
    EXPECT_EQ(stored[3].Handicap, -3);
    EXPECT_EQ(stored[3].history[19], -3);
}

TEST_F(ImportPlayers, AFileThatIsNotUtf8IsTakenAsPcText) {
    const ImportResult r = importPlayers(league, "Name\nRen\x82" "e\nL\x94w\n");
    ASSERT_TRUE(r.refusals.empty()) << refusalText(r.refusals, 10);
    const auto stored = players();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].Name.trimmed(), "Ren\x82" "e");
    EXPECT_EQ(stored[2].Name.trimmed(), "L\x94w");
}

TEST_F(ImportPlayers, NoMorePlayersThanThereAreNumbersFor) {
    addPlayer(32766, "Zed");
    const ImportResult r = importPlayers(league, "Name\r\nBaker\r\nCole\r\nDunn\r\n");
    EXPECT_EQ(r.refusals,
              (std::vector<std::string>{
                  "Line 3: No Player Can Be Added: Player Number 32767, The Highest There Can Be, "
                  "Is In Use."}));
    EXPECT_EQ(players().size(), 2u);
    EXPECT_EQ(importPlayers(league, "Name\r\nBaker\r\n").added, 1);
    EXPECT_EQ(players().back().ID, 32767);
}

// A write that fails half way takes back the players already added.
TEST_F(ImportPlayers, AFailingWriteAddsNobody) {
    ASSERT_TRUE(testing::failWrites(league, "BEFORE INSERT ON Player WHEN NEW.Name = 'Cole'"));
    const auto before = players();
    EXPECT_THROW(importPlayers(league, "Name\r\nBaker\r\nCole\r\nDunn\r\n"), store::StoreError);
    EXPECT_EQ(players(), before);
}

// One Undo takes the whole import back; a refused import is no step.
TEST_F(ImportPlayers, AWholeImportIsOneStep) {
    const auto before = players();
    ASSERT_EQ(importPlayers(league, "Name\r\nBaker\r\nCole\r\nDunn\r\n").added, 3);
    ASSERT_FALSE(importPlayers(league, "Name\r\nBaker\r\n").refusals.empty());  // a name twice
    const auto imported = players();
    EXPECT_EQ(undo::listSteps(league), (std::vector<undo::StepInfo>{{"Import 3 players", false}}));
    EXPECT_EQ(undo::undoStep(league).message, "Undone: Import 3 players");
    EXPECT_EQ(players(), before);
    EXPECT_TRUE(undo::redoStep(league).done);
    EXPECT_EQ(players(), imported);
}

TEST(RefusalText, ShowsTheFirstRefusalsAndHowManyMore) {
    const std::vector<std::string> r = {"Line 2: a", "Line 3: b", "Line 4: c"};
    EXPECT_EQ(refusalText(r, 5), "Line 2: a\r\nLine 3: b\r\nLine 4: c");
    EXPECT_EQ(refusalText(r, 2), "Line 2: a\r\nLine 3: b\r\n... and 1 more");
}

}  // namespace
}  // namespace ludrix
