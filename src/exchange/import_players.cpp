/*
 * Reads a sheet of players and adds them to the league only when no line of it is refused.
 * importPlayers has the bytes split into records, then an Importer checks them in one pass,
 * collecting refusals and finished player records without inserting anything. If the refusals are
 * only about teams that can be created and the caller's createTeams agrees, they are dropped and
 * the teams are made. Teams and players then go in as one undo step. The pass changes the index,
 * position and buffer of the team and player tables, so a caller must not count on them
 * afterwards.
 */
#include "exchange/import_players.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "common/cp437.h"
#include "common/files.h"
#include "common/numbers.h"
#include "exchange/csv.h"
#include "exchange/sheet_text.h"
#include "processing/scoring.h"
#include "rules/player_checks.h"
#include "undo/steps.h"

namespace ludrix {
namespace {

enum class Field { Id, Name, Address1, Address2, City, State, ZipCode, Phone, Team, Handicap };

// Widths count characters of PC text, so they are compared after decoding: a letter of two bytes
// in UTF-8 takes one place.
struct Column {
    const char* name;
    Field field;
    std::size_t width;  // of a text field; 0 for the others
};

// The columns of players.csv, with the widths of the text fields they fill.
const Column kColumns[] = {
    {"ID", Field::Id, 0},
    {"Name", Field::Name, db::Text<30>::size()},
    {"Address1", Field::Address1, db::Text<30>::size()},
    {"Address2", Field::Address2, db::Text<30>::size()},
    {"City", Field::City, db::Text<20>::size()},
    {"State", Field::State, db::Text<2>::size()},
    {"ZipCode", Field::ZipCode, db::Text<10>::size()},
    {"Phone", Field::Phone, db::Text<16>::size()},
    {"Team", Field::Team, 0},
    {"Handicap", Field::Handicap, 0},
};

// Letter case folded as the league's name index folds it (ASCII letters), trailing blanks
// dropped as the stored text drops them.
std::string nameKey(std::string_view pc) {
    while (!pc.empty() && pc.back() == ' ') pc.remove_suffix(1);
    std::string key(pc);
    // Letters outside a to z are left alone, so names differing in the case of an accented letter
    // have different keys, while "zed " and "ZED" share the key "ZED".
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::string trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    // Text of nothing but blanks returns here, as there is no first or last character to measure
    // between. Otherwise " 12 " has them at 1 and 2 and gives the two characters "12".
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// Teams are numbered 1 to 100, as the Teams window numbers them: only such a team is
// made for a file.
constexpr int kHighestTeamNumber = 100;

// Blanks around a heading and its letter case do not matter: " zipcode " finds ZipCode. The
// pointer leads into kColumns, so equal pointers mean the same column, which readHeader uses to
// find a heading named twice.
const Column* columnNamed(std::string_view name) {
    const std::string key = nameKey(trimBlanks(name));
    for (const Column& c : kColumns) {
        if (nameKey(c.name) == key) return &c;
    }
    return nullptr;
}

// Takes an unsigned char because the bytes of UTF-8 letters may be negative as plain char and
// would then count as below 0x20. Tab, CR and LF are control characters here.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// A field of the file as PC text, or the reason it cannot be one.
struct Decoded {
    // Valid only when refusal is empty. An empty pc alone does not mean failure, since the field
    // itself may be empty.
    std::string pc;
    std::string refusal;
};

// "U+0436", as a refusal names a character that PC text cannot show.
std::string codeOf(char32_t u) {
    // The longest result is U+ and eight digits with the closing zero, 11 characters. Values below
    // 0x1000 are padded to four digits.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
    return code;
}

// The field's UTF-8 as PC text, each letter the set lacks as its base letter.
Decoded decode(std::string_view utf8, const char* column) {
    // The raw bytes can be tested because every byte of a multi-byte UTF-8 character is 0x80 or
    // above, so no part of a letter looks like a control character.
    for (char c : utf8) {
        if (isControl(static_cast<unsigned char>(c)))
            return {"", std::string(column) + " holds a control character"};
    }
    const cp437::Folded folded = cp437::foldUtf8(utf8);
    if (!folded.refused.empty()) {
        // Just the first character that cannot be held is named, which keeps it to one refusal a
        // field.
        return {"", std::string(column) + " holds " + codeOf(folded.refused.front()) +
                        ", a character the PC character set cannot hold"};
    }
    return {folded.pc, ""};
}

// "11,5" as "11.5": the decimal comma of a file whose fields a comma does not separate.
std::string withDecimalPoint(std::string_view text) {
    std::string out(text);
    // Changes the text only if it has a single comma and no point. "1.234,5" and "1,234,5" stay as
    // they are, because their commas could separate thousands, and go to the number check
    // unchanged.
    if (out.find('.') == std::string::npos && std::count(out.begin(), out.end(), ',') == 1)
        out[out.find(',')] = '.';
    return out;
}

std::string quoted(std::string_view pc) {
    return "\"" + std::string(pc) + "\"";
}

std::string values(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " value" : " values");
}

// Lets run pass over rows of bare separators. A field holding even one blank counts as content, so
// such a row is checked as a player.
bool allEmpty(const csv::Record& r) {
    for (const std::string& f : r.fields) {
        if (!f.empty()) return false;
    }
    return true;
}

}  // namespace

namespace {

// One pass over the file's records: every refusal, and the players that pass.
class Importer {
public:
    Importer(db::League& league, bool decimalComma)
        : league_(league), decimalComma_(decimalComma) {}

    void run(const std::vector<csv::Record>& records, const Progress& progress) {
        if (records.empty()) {
            refuse(1, "the file is empty: a header row naming the columns is needed");
            return;
        }
        // A faulty header ends the run, since the fields below it could not be matched to columns.
        if (!readHeader(records.front())) return;
        readTeams();
        // Read once before the loop: the players accepted are not in the table yet, so from here
        // the count is kept in highest_.
        highest_ = highestPlayerId();
        // Checking takes the first half of the progress and the inserts in importPlayers the
        // second.
        ProgressCount checked(progress, static_cast<long long>(records.size()), 0, 50);
        for (std::size_t i = 1; i < records.size(); ++i) {
            if (!allEmpty(records[i])) readPlayer(records[i]);
            checked.add();
        }
    }

    std::vector<std::string> refusals;
    // May be inserted only when no refusal stands, or when those for missing teams have been
    // cleared and the teams are created.
    std::vector<db::PlayerRecord> players;
    std::set<int> missingTeams;  // the teams named that the league lacks and can be made
    // Whether the refusals are only those of such teams, which creating them takes away.
    bool onlyMissingTeams() const {
        // Compares numbers of refusals, not of teams: three players of missing team 7 give three
        // refusals and one entry in missingTeams. One bad handicap more makes four against three,
        // and the offer to create teams is not made.
        return !missingTeams.empty() && refusals.size() == teamRefusals_;
    }

private:
    void refuse(int line, const std::string& reason) {
        refusals.push_back("Line " + std::to_string(line) + ": " + reason);
    }

    bool readHeader(const csv::Record& header) {
        std::set<const Column*> seen;
        for (const std::string& raw : header.fields) {
            const Column* c = columnNamed(raw);
            // Converted for the message only; the column is looked up by the raw heading.
            const std::string name = cp437::fromUtf8(raw);
            if (!c) {
                refuse(header.line, "unknown column " + quoted(name) +
                                        " (the columns are ID, Name, Address1, Address2, City, "
                                        "State, ZipCode, Phone, Team, Handicap)");
            } else if (!seen.insert(c).second) {
                refuse(header.line, "the column " + quoted(name) + " is named twice");
            }
            // An unknown heading is stored as null to keep the positions in step. readPlayer never
            // meets it, because the header has then been refused and run stops.
            columns_.push_back(c);
        }
        // Relies on Name being the second entry of kColumns; moving it there means changing this
        // index too.
        if (!seen.count(&kColumns[1])) refuse(header.line, "there is no Name column");
        return refusals.empty();
    }

    // Collects the numbers up front, so that setTeam can look them up without moving the team
    // table for each player.
    void readTeams() {
        league_.team.setIndex("IdIndex");
        league_.team.moveFirst();
        while (!league_.team.eof()) {
            league_.team.retrieve();
            teams_.insert(league_.team.buf.ID);
            league_.team.moveNext();
        }
    }

    int highestPlayerId() {
        league_.player.setIndex("IdIndex");
        league_.player.moveLast();
        // No current record after moveLast means there are no players, and the count starts from
        // 0.
        if (league_.player.eof()) return 0;
        league_.player.retrieve();
        return league_.player.buf.ID;
    }

    void readPlayer(const csv::Record& r);
    bool setField(int line, const Column& c, const std::string& pc, db::PlayerRecord& p);
    bool checkName(int line, const std::string& pc);
    bool setTeam(int line, const std::string& pc, db::PlayerRecord& p);
    bool setHandicap(int line, const std::string& pc, db::PlayerRecord& p);

    db::League& league_;
    bool decimalComma_;
    std::size_t teamRefusals_ = 0;
    std::vector<const Column*> columns_;  // by field position
    std::set<int> teams_;
    // Holds the names met in this file. The table cannot reveal such duplicates, because nothing
    // is inserted until the whole file has passed.
    std::map<std::string, int> names_;  // name key -> line
    int highest_ = 0;
    bool full_ = false;  // no player number left for the players after this one
};

void Importer::readPlayer(const csv::Record& r) {
    // Both too few and too many fields are refused, because the loop below uses the field's
    // position as index into columns_.
    if (r.fields.size() != columns_.size()) {
        refuse(r.line, values(r.fields.size()) + ", but the header names " +
                           std::to_string(columns_.size()) + " columns");
        return;
    }
    db::PlayerRecord p;
    clearNewPlayerFields(p);
    // Starts the player without a handicap, which stays so if the column is absent or its field
    // empty. setHandicap seeds the history again when there is a value.
    seedHandicapHistory(p, db::kNoValue, static_cast<int>(p.history.size()));
    bool passed = true;
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        const Column& c = *columns_[i];
        const Decoded d = decode(r.fields[i], c.name);
        if (!d.refusal.empty()) {
            refuse(r.line, d.refusal);
            passed = false;
        } else {
            // setField stands before passed so that it runs even after an earlier refusal. With
            // the operands exchanged, a line with several faults would report the first one only.
            passed = setField(r.line, c, d.pc, p) && passed;
        }
    }
    // A refused line uses up no number. Once the numbers have run out, later lines are still
    // checked for their own faults but do not repeat that refusal.
    if (!passed || full_) return;
    int16_t id = 0;
    if (const std::string refusal = checkNextPlayerId(highest_, id); !refusal.empty()) {
        refuse(r.line, refusal);
        full_ = true;
        return;
    }
    // The next player's number is worked out from this one, so two players of the same file cannot
    // get the same number.
    highest_ = p.ID = id;
    players.push_back(p);
}

bool Importer::setField(int line, const Column& c, const std::string& pc, db::PlayerRecord& p) {
    std::string_view value = pc;
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    // Trailing blanks do not count towards the width: "IL  " fits the two places of State, while
    // "Ill" is refused as 3 characters long. Columns of width 0 skip the test, as their values are
    // checked as numbers or ignored.
    if (c.width > 0 && value.size() > c.width) {
        refuse(line, std::string(c.name) + " is " + std::to_string(value.size()) +
                         " characters long; at most " + std::to_string(c.width) + " fit");
        return false;
    }
    switch (c.field) {
        case Field::Id: return true;  // the league gives the numbers
        case Field::Name:
            p.Name = pc;
            return checkName(line, pc);
        case Field::Address1: p.Address1 = pc; return true;
        case Field::Address2: p.Address2 = pc; return true;
        case Field::City: p.City = pc; return true;
        case Field::State: p.State = pc; return true;
        case Field::ZipCode: p.ZipCode = pc; return true;
        case Field::Phone: p.Phone = pc; return true;
        case Field::Team: return setTeam(line, pc, p);
        case Field::Handicap: return setHandicap(line, pc, p);
    }
    return false;
}

bool Importer::checkName(int line, const std::string& pc) {
    if (nameKey(pc).empty()) {
        refuse(line, "Name is empty");
        return false;
    }
    if (const std::string refusal = checkPlayerName(pc); !refusal.empty()) {
        refuse(line, refusal + " (" + pc + ")");
        return false;
    }
    const auto [at, added] = names_.emplace(nameKey(pc), line);
    if (!added) {
        refuse(line, "Name " + quoted(pc) + " is also on line " + std::to_string(at->second));
        return false;
    }
    league_.player.setIndex("NameIndex");
    // The name is put through the stored text type first, so the key has the form of the names in
    // the table.
    league_.player.seekEqual({db::Text<30>(pc).str()});
    if (!league_.player.eof()) {
        refuse(line, std::string(kPlayerExists) + " (" + pc + ")");
        return false;
    }
    return true;
}

bool Importer::setTeam(int line, const std::string& pc, db::PlayerRecord& p) {
    if (trimBlanks(pc).empty()) {
        // Team 0 is a player without a team, listed as a substitute. A 0 written in the file is
        // taken the same way further down.
        p.Team = 0;
        return true;
    }
    // Tested before checkTeamNumber so that text which is no number gets a message quoting it as
    // it was typed.
    if (!wholeNumber(pc)) {
        refuse(line, "Team " + quoted(pc) + " is not a number");
        return false;
    }
    if (const std::string refusal = checkTeamNumber(pc, p.Team); !refusal.empty()) {
        refuse(line, refusal);
        return false;
    }
    if (p.Team != 0 && !teams_.count(p.Team)) {
        refuse(line, "Team " + std::to_string(p.Team) + " does not exist");
        // Number 101 ends here with a refusal that teamRefusals_ does not count, so
        // onlyMissingTeams turns false and the file cannot be rescued by creating teams.
        if (p.Team < 1 || p.Team > kHighestTeamNumber) return false;
        // The player passes should the team be created.
        missingTeams.insert(p.Team);
        // Counted for each line, even if the team is already in the set, to match the refusal just
        // added. Returning true afterwards keeps the player in the list, ready should the team be
        // created.
        ++teamRefusals_;
    }
    return true;
}

bool Importer::setHandicap(int line, const std::string& field, db::PlayerRecord& p) {
    if (trimBlanks(field).empty()) return true;  // a new golfer
    // Converted in a copy; the refusals below quote the field as it stands in the file, so that it
    // can be found there.
    const std::string pc = decimalComma_ ? withDecimalPoint(field) : field;
    // The value keeps its decimals: 11.499 passes and is stored as it is.
    const std::optional<double> h = wholeNumber(pc);
    if (!h) {
        refuse(line, "Handicap " + quoted(field) + " is not a number");
        return false;
    }
    if (const std::string refusal = checkHandicap(pc); !refusal.empty()) {
        refuse(line, refusal);
        return false;
    }
    // The absolute value is compared, so the limit holds for negative handicaps as well, and the
    // limit itself is still accepted.
    if (std::fabs(*h) > processing::kLargestHandicap) {
        refuse(line, "Handicap " + trimBlanks(field) +
                         " is more than a processing run can store (" +
                         str(-processing::kLargestHandicap) + " to" +
                         str(processing::kLargestHandicap) + ")");
        return false;
    }
    // As the players window adds a player whose handicap is established.
    seedHandicapHistory(p, *h, static_cast<int>(p.history.size()));
    return true;
}

}  // namespace

namespace {

// Expects numbers the league does not have. The cast loses nothing, because setTeam puts only 1 to
// 100 into the list.
void insertTeams(db::League& league, const std::vector<int>& numbers) {
    for (const int n : numbers) {
        db::TeamRecord t;
        t.ID = static_cast<int16_t>(n);
        t.Name = "Team " + std::to_string(n);
        league.team.buf = t;
        league.team.insert();
    }
}

}  // namespace

ImportResult importPlayers(db::League& league, std::string_view bytes,
                           const CreateTeams& createTeams, const Progress& progress) {
    ImportResult result;
    const SheetRecords sheet = readSheetRecords(bytes);
    // Set before the refusal is looked at, so the caller learns how the bytes were read even when
    // the import fails.
    result.readAs = sheet.readAs;
    if (!sheet.refusal.empty()) {
        result.refusals.push_back(sheet.refusal);
        return result;
    }
    // With a comma between the fields an unquoted 11,5 would be two fields, so decimal commas are
    // accepted only for other separators.
    Importer importer(league, sheet.separator != ',');
    {
        // Lives until the closing brace, so the shared reading ends before the caller is asked
        // about teams and before anything is inserted.
        const auto read = league.reading();  // every name's lookup in one read of the file
        importer.run(sheet.records, progress);
    }
    // Without a callback the refusals stay, and a missing team refuses the file like other faults.
    if (importer.onlyMissingTeams() && createTeams) {
        const std::vector<int> missing(importer.missingTeams.begin(), importer.missingTeams.end());
        // If the answer is no, the refusals are kept and returned below with nothing inserted. If
        // yes, the players on those lines are already in importer.players and need no second pass.
        if (createTeams(missing)) {
            importer.refusals.clear();
            result.teamsCreated = missing;
        }
    }
    if (!importer.refusals.empty()) {
        result.refusals = std::move(importer.refusals);
        return result;
    }
    result.added = static_cast<int>(importer.players.size());
    // The whole import is one step: Undo takes every player of it back.
    undo::asStep(league, "Import " + playersText(result.added), [&] {
        // The teams come before the players who belong to them, and inside the same step, so that
        // Undo takes them back together.
        insertTeams(league, result.teamsCreated);
        ProgressCount added(progress, result.added, 50, 100);
        for (const db::PlayerRecord& p : importer.players) {
            league.player.buf = p;
            league.player.insert();
            added.add();
        }
    });
    return result;
}

ImportResult importPlayersFile(db::League& league, const std::string& name,
                               const CreateTeams& createTeams, const Progress& progress) {
    return importPlayers(league, files::readAll(files::resolve(name)), createTeams, progress);
}

std::string createTeamsQuestion(const std::vector<int>& missing) {
    std::string numbers;
    for (const int n : missing) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
    // The list must not be empty, since front() is read; importPlayers asks only when a team is
    // missing. For 7 and 9 the question lists "7, 9" and ends with them being named "Team 7" and
    // so on.
    return "The file names " + std::string(missing.size() == 1 ? "a team" : "teams") +
           " the league does not have: " + numbers + ".\r\nCreate " +
           (missing.size() == 1 ? "it" : "them") + ", named \"Team " +
           std::to_string(missing.front()) + "\"" + (missing.size() == 1 ? "" : " and so on") +
           ", and add the players?";
}

std::string importSummary(const ImportResult& r) {
    std::string text = playersText(r.added) + " added";
    // Chooses the words before each team by its place: 4, 7 and 9 give ", with the new teams Team
    // 4, Team 7 and Team 9". With no team created the loop adds nothing.
    for (std::size_t i = 0; i < r.teamsCreated.size(); ++i) {
        text +=
            i == 0 ? (r.teamsCreated.size() == 1 ? ", with the new team " : ", with the new teams ")
            : i + 1 == r.teamsCreated.size() ? " and "
                                             : ", ";
        text += "Team " + std::to_string(r.teamsCreated[i]);
    }
    return text;
}

std::string playersText(int count) {
    return std::to_string(count) + (count == 1 ? " player" : " players");
}

std::string refusalText(const std::vector<std::string>& refusals, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < refusals.size() && i < limit; ++i) {
        if (i > 0) text += "\r\n";
        text += refusals[i];
    }
    // Twelve refusals with a limit of 10 give ten lines and "... and 2 more"; exactly ten give no
    // such line.
    if (refusals.size() > limit)
        text += "\r\n... and " + std::to_string(refusals.size() - limit) + " more";
    return text;
}

}  // namespace ludrix
