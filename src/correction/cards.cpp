/*
 * Turns the rows of a cards file into round records by storing them as matches on an in-memory
 * copy of the week's league and reading the rounds back. A first pass gives each player one row,
 * so that the second can find an opponent's row wherever it stands and handle both rows as one
 * match. Refusals gather over both passes, and a single one leaves the result without cards.
 */
#include "correction/cards.h"

#include <map>
#include <optional>
#include <set>

#include "common/numbers.h"
#include "correction/correction.h"
#include "database/text.h"
#include "round_cards/hole_scores.h"
#include "round_cards/round_records.h"

namespace ludrix::correction {
namespace {

// A row's player number: "" and "0" are none.
std::optional<int16_t> numberOf(const std::string& text) {
    // Blank text gives 0, meaning nobody, while unreadable text gives nullopt, so a caller can
    // tell a missing opponent from a wrong one.
    if (text.find_first_not_of(' ') == std::string::npos) return int16_t{0};
    const auto v = wholeNumber(text);
    if (!v || *v != static_cast<int>(*v)) return std::nullopt;
    return toInt16(*v);
}

// Serves one read: the result is moved out at its end. It keeps a reference to the week and
// pointers into the rows, so both must outlive it.
class Reader {
public:
    explicit Reader(const history::LeagueRecords& week) : week_(week) {
        scratch_.openFile(":memory:");
        history::LeagueRecords empty = week;
        // Without the week's old rounds, the rounds read back at the end are only those stored
        // from the file.
        empty.rounds.clear();
        loadWeek(scratch_, empty);
    }

    // Every refusal of the file, each row's own.
    Cards read(const std::vector<CardRow>& rows) {
        for (const CardRow& r : rows) index(r);
        for (const CardRow& r : rows) {
            // A second row of the same player fails the pointer test, since the map holds his
            // first. A row with a bad ID gives 0, which is never a key. The insert comes last and
            // fails for a row already handled as somebody's opponent.
            const auto at = rows_.find(playerOf(r));
            if (at != rows_.end() && at->second == &r && done_.insert(playerOf(r)).second) store(r);
        }
        if (out_.refusals.empty()) out_.cards = roundsOf(scratch_);
        return std::move(out_);
    }

private:
    void refuse(const CardRow& r, const std::string& reason) {
        out_.refusals.push_back("Line " + std::to_string(r.line) + ": " + reason);
    }

    int16_t playerOf(const CardRow& r) const { return numberOf(r.player).value_or(0); }

    // Each row's player: a number, a player of the league, on one row.
    void index(const CardRow& r) {
        const auto player = numberOf(r.player);
        if (!player || *player == 0) {
            refuse(r, "the ID \"" + r.player + "\" is not a player's number");
        } else if (!findPlayerById(scratch_, *player)) {
            refuse(r, "no player has the ID " + r.player);
        } else if (const auto [at, added] = rows_.emplace(*player, &r); !added) {
            refuse(r, "player " + r.player + " has a card on line " +
                          std::to_string(at->second->line) + " already");
        }
    }

    std::optional<int16_t> course(const CardRow& r) {
        // Text that reads as a number other than 0 is looked up by number alone; when that fails
        // the name is not tried.
        if (const auto n = numberOf(r.course); n && *n != 0) {
            if (findCourseById(scratch_, *n)) return n;
        } else if (const auto byName = findCourseByName(scratch_, db::Text<20>(r.course).str())) {
            return byName;
        }
        refuse(r, "You Must Choose A Course: there is no course \"" + r.course + "\"");
        return std::nullopt;
    }

    // A fault is reported on the row passed in, so an opponent's bad score names the opponent's
    // line.
    bool scores(const CardRow& r, int side, CardSide& card) {
        std::array<std::string_view, kHoles> holes;
        for (int h = 0; h < kHoles; ++h) holes[h] = r.holes[h];
        const ScoreCheck check = checkHoles(side, holes);
        if (check.fault != ScoreCheck::Fault::None) {
            refuse(r, check.message);
            return false;
        }
        card.holes = check.holes;
        return true;
    }

    // The player's team; a substitute's from his card of the week.
    bool team(const CardRow& r, CardSide& card) {
        // Called for the record it loads into the player buffer, which the lines below read; index
        // has already found this player.
        findPlayerById(scratch_, card.playerId);
        card.teamId = scratch_.player.buf.Team;
        if (card.teamId != 0) return true;
        // Looks in the week as it was given, because the scratch league starts without rounds.
        if (const auto was = week_.rounds.find(card.playerId); was != week_.rounds.end()) {
            db::RoundRecord round;
            db::unpack({reinterpret_cast<const uint8_t*>(was->second.data()), was->second.size()},
                       round);
            card.teamId = round.Teamid;
        }
        if (card.teamId != 0) return true;
        refuse(r, scratch_.player.buf.Name.trimmed() +
                      " plays for no team and had no card that week: enter his card in Correct a "
                      "Past Week, which asks for his team");
        return false;
    }

    // The row's match, with its opponent's row, checked and stored as Round Entry stores one.
    void store(const CardRow& r) {
        Match m;
        m.one.playerId = playerOf(r);
        const auto opponent = numberOf(r.opponent);
        const CardRow* other = nullptr;
        if (!opponent) {
            refuse(r, "the OpponentID \"" + r.opponent + "\" is not a player's number");
            return;
        }
        // Must come before the lookup below: a player naming himself would find his own row, which
        // names him back.
        if (*opponent == m.one.playerId) {
            refuse(r, "A Player is not Allowed to Play against Himself");
            return;
        }
        if (*opponent != 0) {
            const auto o = rows_.find(*opponent);
            if (o == rows_.end()) {
                refuse(r, "the opponent " + r.opponent + " has no card in the file");
                return;
            }
            other = o->second;
            // Marked before the checks, so a pair at odds is refused once: if 5 names 8 and 8
            // names 6, the row of 8 gets no turn of its own after that of 5.
            done_.insert(*opponent);  // its row is checked with this one
            // An unreadable opponent is nullopt and a blank one 0; neither equals a player's
            // number, so both are refused here.
            if (numberOf(other->opponent) != m.one.playerId) {
                refuse(r, "the card of player " + r.opponent + " (line " +
                              std::to_string(other->line) + ") names another opponent");
                return;
            }
        }
        const auto courseId = course(r);
        if (!courseId) return;
        m.courseId = *courseId;
        // The numbers found are compared, not the texts, so one row may give the course's number
        // and the other its name.
        if (other && course(*other) != courseId) {
            refuse(r, "the card of player " + r.opponent + " (line " + std::to_string(other->line) +
                          ") is on another course");
            return;
        }
        if (!scores(r, 1, m.one) || !team(r, m.one)) return;
        if (other) {
            m.two.playerId = *opponent;
            if (!scores(*other, 2, m.two) || !team(*other, m.two)) return;
        }
        if (checkLinks(scratch_, m.one.playerId, m.two.playerId) != LinkFault::None) {
            refuse(r, "Link Already Made to Player One.  You Must Delete Before Changing");
            return;
        }
        insertMatch(scratch_, m);
    }

    const history::LeagueRecords& week_;
    db::League scratch_;
    // Only rows that index accepted, by player; the pointers lead into the caller's vector.
    std::map<int16_t, const CardRow*> rows_;
    std::set<int16_t> done_;  // the players whose rows were checked
    Cards out_;
};

}  // namespace

Cards cardsFromRows(const history::LeagueRecords& week, const std::vector<CardRow>& rows) {
    return Reader(week).read(rows);
}

}  // namespace ludrix::correction
