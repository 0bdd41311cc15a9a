#include "exchange/import_players.h"

#include <map>
#include <optional>
#include <set>

#include "common/cp437.h"
#include "common/files.h"
#include "common/numbers.h"
#include "exchange/csv.h"
#include "players/player_checks.h"

namespace ludrix {
namespace {

enum class Field { Id, Name, Address1, Address2, City, State, ZipCode, Phone, Team, Handicap };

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
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::string trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

const Column* columnNamed(std::string_view name) {
    const std::string key = nameKey(trimBlanks(name));
    for (const Column& c : kColumns) {
        if (nameKey(c.name) == key) return &c;
    }
    return nullptr;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// A field of the file as PC text, or the reason it cannot be one.
struct Decoded {
    std::string pc;
    std::string refusal;
};

Decoded decode(std::string_view raw, bool utf8, const char* column) {
    for (char c : raw) {
        if (isControl(static_cast<unsigned char>(c)))
            return {"", std::string(column) + " holds a control character"};
    }
    if (!utf8) return {std::string(raw), ""};
    std::string pc = cp437::fromUtf8(raw, '\0');  // a control never gets this far
    if (pc.find('\0') != std::string::npos)
        return {"", std::string(column) + " holds a character outside the PC character set"};
    return {pc, ""};
}

std::string quoted(std::string_view pc) {
    return "\"" + std::string(pc) + "\"";
}

std::string values(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " value" : " values");
}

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
    Importer(db::League& league, bool utf8) : league_(league), utf8_(utf8) {}

    void run(const std::vector<csv::Record>& records, const Progress& progress) {
        if (records.empty()) {
            refuse(1, "the file is empty: a header row naming the columns is needed");
            return;
        }
        if (!readHeader(records.front())) return;
        readTeams();
        highest_ = highestPlayerId();
        ProgressCount checked(progress, static_cast<long long>(records.size()), 0, 50);
        for (std::size_t i = 1; i < records.size(); ++i) {
            if (!allEmpty(records[i])) readPlayer(records[i]);
            checked.add();
        }
    }

    std::vector<std::string> refusals;
    std::vector<db::PlayerRecord> players;

private:
    void refuse(int line, const std::string& reason) {
        refusals.push_back("Line " + std::to_string(line) + ": " + reason);
    }

    bool readHeader(const csv::Record& header) {
        std::set<const Column*> seen;
        for (const std::string& raw : header.fields) {
            const Column* c = columnNamed(raw);
            const std::string name = utf8_ ? cp437::fromUtf8(raw) : raw;
            if (!c) {
                refuse(header.line, "unknown column " + quoted(name) +
                                        " (the columns are ID, Name, Address1, Address2, City, "
                                        "State, ZipCode, Phone, Team, Handicap)");
            } else if (!seen.insert(c).second) {
                refuse(header.line, "the column " + quoted(name) + " is named twice");
            }
            columns_.push_back(c);
        }
        if (!seen.count(&kColumns[1])) refuse(header.line, "there is no Name column");
        return refusals.empty();
    }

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
    bool utf8_;
    std::vector<const Column*> columns_;  // by field position
    std::set<int> teams_;
    std::map<std::string, int> names_;  // name key -> line
    int highest_ = 0;
    bool full_ = false;  // no player number left for the players after this one
};

void Importer::readPlayer(const csv::Record& r) {
    if (r.fields.size() != columns_.size()) {
        refuse(r.line, values(r.fields.size()) + ", but the header names " +
                           std::to_string(columns_.size()) + " columns");
        return;
    }
    db::PlayerRecord p;
    clearNewPlayerFields(p);
    seedHandicapHistory(p, db::kNoValue, static_cast<int>(p.history.size()));
    bool passed = true;
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        const Column& c = *columns_[i];
        const Decoded d = decode(r.fields[i], utf8_, c.name);
        if (!d.refusal.empty()) {
            refuse(r.line, d.refusal);
            passed = false;
        } else {
            passed = setField(r.line, c, d.pc, p) && passed;
        }
    }
    if (!passed || full_) return;
    int16_t id = 0;
    if (const std::string refusal = checkNextPlayerId(highest_, id); !refusal.empty()) {
        refuse(r.line, refusal);
        full_ = true;
        return;
    }
    highest_ = p.ID = id;
    players.push_back(p);
}

bool Importer::setField(int line, const Column& c, const std::string& pc, db::PlayerRecord& p) {
    std::string_view value = pc;
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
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
    league_.player.seekEqual({db::Text<30>(pc).str()});
    if (!league_.player.eof()) {
        refuse(line, std::string(kPlayerExists) + " (" + pc + ")");
        return false;
    }
    return true;
}

bool Importer::setTeam(int line, const std::string& pc, db::PlayerRecord& p) {
    if (trimBlanks(pc).empty()) {
        p.Team = 0;
        return true;
    }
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
        return false;
    }
    return true;
}

bool Importer::setHandicap(int line, const std::string& pc, db::PlayerRecord& p) {
    if (trimBlanks(pc).empty()) return true;  // a new golfer
    const std::optional<double> h = wholeNumber(pc);
    if (!h) {
        refuse(line, "Handicap " + quoted(pc) + " is not a number");
        return false;
    }
    if (const std::string refusal = checkHandicap(pc); !refusal.empty()) {
        refuse(line, refusal);
        return false;
    }
    // As the players window adds a player whose handicap is established.
    seedHandicapHistory(p, *h, static_cast<int>(p.history.size()));
    return true;
}

}  // namespace

ImportResult importPlayers(db::League& league, std::string_view bytes, const Progress& progress) {
    const bool utf8 = cp437::isValidUtf8(bytes);
    if (utf8 && bytes.starts_with(csv::kByteOrderMark)) bytes.remove_prefix(csv::kByteOrderMark.size());
    ImportResult result;
    std::vector<csv::Record> records;
    try {
        records = csv::parse(bytes);
    } catch (const csv::FormatError& e) {
        result.refusals.push_back("Line " + std::to_string(e.line()) + ": " + e.what());
        return result;
    }
    Importer importer(league, utf8);
    {
        const auto read = league.reading();  // every name's lookup in one read of the file
        importer.run(records, progress);
    }
    if (!importer.refusals.empty()) {
        result.refusals = std::move(importer.refusals);
        return result;
    }
    store::Transaction tx(league.database());
    ProgressCount added(progress, static_cast<long long>(importer.players.size()), 50, 100);
    for (const db::PlayerRecord& p : importer.players) {
        league.player.buf = p;
        league.player.insert();
        added.add();
    }
    tx.commit();
    result.added = static_cast<int>(importer.players.size());
    return result;
}

ImportResult importPlayersFile(db::League& league, const std::string& name,
                               const Progress& progress) {
    return importPlayers(league, files::readAll(files::resolve(name)), progress);
}

std::string refusalText(const std::vector<std::string>& refusals, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < refusals.size() && i < limit; ++i) {
        if (i > 0) text += "\r\n";
        text += refusals[i];
    }
    if (refusals.size() > limit)
        text += "\r\n... and " + std::to_string(refusals.size() - limit) + " more";
    return text;
}

}  // namespace ludrix
