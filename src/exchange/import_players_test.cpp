/*
 * Feeds importPlayers whole files written as string literals and compares the result, the stored
 * Player and Team records and the undo steps with what is expected. The fixture sets up teams 1
 * and 2 and player 7 for each test, and players() reads the table back, so a test can take a
 * snapshot, import and compare. Some tests import several times into one league and count on what
 * the earlier calls left there. Literals hold raw bytes: the file's own encoding on the way in,
 * the PC character set in the expected names.
 */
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
    // Player 7 is the highest number at the start, so the first import gets 8; his name serves the
    // case of a name already in the league, and teams 1 and 2 are the ones that exist.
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
         {"Line 2: Name holds U+20AC, a character the PC character set cannot hold"}},
        {"Name,City\r\nBaker,\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\r\n",
         {"Line 2: City holds U+041C, a character the PC character set cannot hold"}},
        {"Name,Handicap\r\nBaker,16384\r\nCole,-16383.5\r\nDunn,16383\r\n",
         {"Line 2: Handicap 16384 is more than a processing run can store (-16383 to 16383)",
          "Line 3: Handicap -16383.5 is more than a processing run can store (-16383 to 16383)"}},
        {"Name,Handicap\r\nBaker,\"11,5\"\r\n",
         {"Line 2: Handicap \"11,5\" is not a number"}},  // a comma file has decimal points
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
        "Ren\xC3\xA9"
        "e,,,,,,,,,\r\n"
        "Cole,0,-3,,,,,,,\r\n"
        ",,,,,,,,,\r\n";
    // The last record has nine commas, ten empty fields for ten columns, and is passed over: four
    // records in the file, three players added.
    const ImportResult r = importPlayers(league, file);
    EXPECT_TRUE(r.refusals.empty()) << refusalText(r.refusals, 10);
    EXPECT_EQ(r.added, 3);
    const auto stored = players();
    ASSERT_EQ(stored.size(), 4u);
    db::PlayerRecord baker;
    // The 99 in the id column has no effect: the number follows the highest in use, 7.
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
    // Fields not set above keep the defaults of a PlayerRecord, so the comparison also covers
    // everything the file does not give.
    EXPECT_EQ(stored[1], baker);
    db::PlayerRecord renee;  // a new golfer without a team
    renee.ID = 9;
    // The literal is split because a hex escape takes as many hex digits as follow: unsplit, the e
    // would become part of it. UTF-8 C3 A9 and the PC byte 82 are the same letter, U+00E9.
    renee.Name =
        "Ren\x82"
        "e";
    renee.Handicap = db::kNoValue;
    renee.history.fill(db::kNoValue);
    EXPECT_EQ(stored[2], renee);
    EXPECT_EQ(stored[3].ID, 10);
    EXPECT_EQ(stored[3].Handicap, -3);
    EXPECT_EQ(stored[3].history[19], -3);
}

// UTF-16 text with its byte-order mark, as a spreadsheet saves "Unicode text".
std::string utf16(std::u16string_view text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        // The braces build a string of exactly two chars, so a zero byte is kept: N gives 4E 00
        // little-endian and 00 4E big-endian, and U+0151 gives 51 01 and 01 51.
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

// Each form a spreadsheet saves a roster in: the names stored as PC text, a decimal comma
// read where commas do not separate the fields, and the message saying how it was read.
TEST_F(ImportPlayers, TheFormsSpreadsheetsSaveAreRead) {
    // The expected names show two steps: the file's bytes are decoded, then each letter is put
    // into the PC set. Byte FC of Windows-1252 is the letter stored as 81; C5 99 of UTF-8, an r
    // with a caron, has no place in the set and becomes a plain r. The handicap 7,25 gives 7.25
    // because semicolons separate the fields.
    struct Case {
        const char* what;
        std::string file;
        std::string name;  // as stored, PC text
        double handicap;
        // Empty for plain UTF-8 with commas, the last case; the other forms here each give a
        // sentence.
        std::string readAs;
    } cases[] = {
        {"Windows-1252, commas",
         "Name,Handicap\r\nH\xFC"
         "bner Greta,11.5\r\n",
         "H\x81"
         "bner Greta",
         11.5, "the file was read as Windows-1252 text, separated by commas"},
        {"Windows-1252, semicolons, decimal comma",
         "Name;Team;Handicap\r\nM\xFCller, Jo;2;7,25\r\n", "M\x81ller, Jo", 7.25,
         "the file was read as Windows-1252 text, separated by semicolons"},
        {"UTF-8 with its mark, semicolons; letters the set lacks folded",
         "\xEF\xBB\xBFName;Handicap\r\nDvo\xC5\x99\xC3\xA1k \xC5\x81ukasz;-1,5\r\n",
         "Dvor\xA0k Lukasz", -1.5, "the file was read as UTF-8 text, separated by semicolons"},
        {"UTF-8, tabs",
         "Name\tHandicap\r\nO\xE2\x80\x99"
         "Brien Pat\t3,5\r\n",
         "O'Brien Pat", 3.5, "the file was read as UTF-8 text, separated by tabs"},
        {"UTF-16 little-endian, tabs", utf16(u"Name\tHandicap\r\nJos\u00E9 Ana\t12\r\n", false),
         "Jos\x82 Ana", 12, "the file was read as UTF-16 text, separated by tabs"},
        {"UTF-16 big-endian, tabs", utf16(u"Name\tHandicap\r\nSz\u0151ke Kati\t4,5\r\n", true),
         "Sz\x94ke Kati", 4.5, "the file was read as UTF-16 text, separated by tabs"},
        {"UTF-8, commas",
         "Name,Handicap\r\nRen\xC3\xA9"
         "e,9\r\n",
         "Ren\x82"
         "e",
         9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult r = importPlayers(league, c.file);
        // An ASSERT, since after a refused import back() would be player 7, and the end of the
        // loop would remove him.
        ASSERT_TRUE(r.refusals.empty()) << refusalText(r.refusals, 10);
        EXPECT_EQ(r.added, 1);
        EXPECT_EQ(r.readAs, c.readAs);
        const db::PlayerRecord added = players().back();
        EXPECT_EQ(added.Name.trimmed(), c.name);
        EXPECT_EQ(added.Handicap, c.handicap);
        // Takes the new player out again so that the next case starts from player 7 alone.
        // seekEqual searches the index chosen just before, and remove() acts on the record it
        // found.
        league.player.setIndex("IdIndex");
        league.player.seekEqual({static_cast<long long>(added.ID)});
        league.player.remove();
    }
}

// A file that is no table of the forms above is refused with what it is and how to save
// it, never with what the CSV reader would make of its quotes.
TEST_F(ImportPlayers, AnyOtherFileIsToldHowToBeSaved) {
    const std::string save = ": save it as CSV UTF-8, comma separated";
    struct Case {
        // Files with zero bytes are given with their length, since a string built from a bare
        // literal ends at the first zero byte. Seven bytes leave five after the mark, an odd
        // number, so the last unit is half a character; D800 and DC00 are surrogates, valid only
        // as a pair in that order.
        std::string file;
        std::string refusal;
    } cases[] = {
        {"\"Name\"|\"Team\"\r\n\"Baker\"|\"1\"\r\n", "Line 1: the file is separated by '|'" + save},
        {"Name:Team\r\nBaker:1\r\n", "Line 1: the file is separated by ':'" + save},
        {std::string("PK\x03\x04\x14\0\x06\0", 8),
         "Line 1: the file is a spreadsheet workbook (.xlsx or .ods)" + save},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10),
         "Line 1: the file is a workbook of an older spreadsheet (.xls)" + save},
        {std::string("N\0a\0m\0e\0\r\0\n\0", 12),
         "Line 1: the file holds NUL bytes: it is no text, or UTF-16 text without its byte-order "
         "mark" +
             save},
        {std::string("\xFF\xFEN\0a\0m", 7),  // half a character at the end
         "Line 1: the file is UTF-16 text that is cut short or damaged" + save},
        {std::string("\xFF\xFEN\0\x00\xD8", 6),  // the first half of a pair, alone
         "Line 1: the file is UTF-16 text that is cut short or damaged" + save},
        {std::string("\xFF\xFEN\0\x00\xDC" "a\0", 8),  // a second half without the first
         "Line 1: the file is UTF-16 text that is cut short or damaged" + save},
    };
    const auto before = players();
    for (const Case& c : cases) {
        const ImportResult r = importPlayers(league, c.file);
        // Exactly one refusal is expected, even from files of two lines: nothing past the form of
        // the file is reported. PrintToString writes the bytes that cannot be shown as escapes.
        EXPECT_EQ(r.refusals, std::vector<std::string>{c.refusal})
            << ::testing::PrintToString(c.file);
        EXPECT_EQ(r.added, 0);
    }
    EXPECT_EQ(players(), before);
}

// Teams the file names that the league lacks are offered once, and made with the players
// on Yes; a file refused for anything else is not asked about.
TEST_F(ImportPlayers, MissingTeamsAreCreatedWhenTheQuestionIsAnsweredYes) {
    // Team 9 stands on two lines, with team 3 between them, to show that the question sorts the
    // numbers and names each once; team 1 exists.
    const std::string file = "Name,Team\r\nBaker,9\r\nCole,3\r\nDunn,9\r\nEast,1\r\n";
    std::vector<std::vector<int>> asked;
    const auto answer = [&](bool yes) {
        // yes is captured by value because the inner lambda outlives the call that makes it; asked
        // is declared in the test and lives as long as the callbacks.
        return [&asked, yes](const std::vector<int>& missing) {
            asked.push_back(missing);
            return yes;
        };
    };
    const auto teamsBefore = storedRecords(league.team);
    ImportResult r = importPlayers(league, file, answer(false));
    EXPECT_EQ(asked, (std::vector<std::vector<int>>{{3, 9}}));
    EXPECT_EQ(r.refusals, (std::vector<std::string>{"Line 2: Team 9 does not exist",
                                                    "Line 3: Team 3 does not exist",
                                                    "Line 4: Team 9 does not exist"}));
    EXPECT_EQ(storedRecords(league.team), teamsBefore);

    r = importPlayers(league, "Name,Team\r\nBaker,9\r\n9th,1\r\n", answer(true));
    EXPECT_EQ(asked.size(), 1u) << "other refusals: no question";
    EXPECT_EQ(r.added, 0);
    // One number above 100 is enough to hold back the question, although team 9 alone could be
    // created.
    r = importPlayers(league, "Name,Team\r\nBaker,9\r\nCole,101\r\n", answer(true));
    EXPECT_EQ(asked.size(), 1u) << "a team numbered beyond 100 is never made";
    EXPECT_EQ(r.refusals.back(), "Line 3: Team 101 does not exist");

    r = importPlayers(league, file, answer(true));
    ASSERT_TRUE(r.refusals.empty()) << refusalText(r.refusals, 10);
    EXPECT_EQ(r.added, 4);
    EXPECT_EQ(r.teamsCreated, (std::vector<int>{3, 9}));
    const auto teams = storedRecords(league.team);
    // Two teams more, 9 made once for both Baker and Dunn; the ASSERT guards the indexes below,
    // where 3 and 9 follow teams 1 and 2.
    ASSERT_EQ(teams.size(), teamsBefore.size() + 2);
    EXPECT_EQ(teams[2].ID, 3);
    EXPECT_EQ(teams[2].Name.trimmed(), "Team 3");
    EXPECT_EQ(teams[2].TotalPoints, 0);
    EXPECT_EQ(teams[3].Name.trimmed(), "Team 9");
    EXPECT_EQ(players().back().Team, 1);
    EXPECT_EQ(createTeamsQuestion({3, 9}),
              "The file names teams the league does not have: 3, 9.\r\nCreate them, named "
              "\"Team 3\" and so on, and add the players?");
    EXPECT_EQ(createTeamsQuestion({4}),
              "The file names a team the league does not have: 4.\r\nCreate it, named \"Team "
              "4\", and add the players?");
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
    // The trigger fails the second of three inserts, so Baker is already written when the error
    // comes; without the trigger the test would prove nothing, hence the ASSERT.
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
    // A limit above the number of refusals adds no closing line, and no line break ends the text.
    EXPECT_EQ(refusalText(r, 5), "Line 2: a\r\nLine 3: b\r\nLine 4: c");
    EXPECT_EQ(refusalText(r, 2), "Line 2: a\r\nLine 3: b\r\n... and 1 more");
}

}  // namespace
}  // namespace ludrix
