/*
 * Finds, lists, inserts and deletes team records through the league's shared Team table. Seeking
 * only moves the current record, while retrieving overwrites the buffer, and the callers depend on
 * that difference.
 */
#include "teams/team_records.h"

namespace ludrix {

namespace {

// "Aces  " ends at index 3 and gives "Aces"; a name of blanks only has no such index and gives an
// empty view.
std::string_view withoutTrailingBlanks(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

}  // namespace

std::vector<std::string> teamNamesByNumber(db::League& league) {
    std::vector<std::string> names;
    for (const db::TeamRecord& team : league.team.records("IdIndex")) {
        names.push_back(team.Name.str());
    }
    return names;
}

bool seekTeam(db::League& league, int16_t id) {
    league.team.setIndex("IdIndex");
    league.team.seekEqual({static_cast<long long>(id)});
    return !league.team.eof();
}

bool findTeam(db::League& league, int16_t id) {
    if (!seekTeam(league, id)) return false;
    league.team.retrieve();
    return true;
}

bool findTeamNamed(db::League& league, std::string_view name) {
    const std::string_view wanted = withoutTrailingBlanks(name);
    for (const db::TeamRecord& team : league.team.records("IdIndex")) {
        if (withoutTrailingBlanks(team.Name.view()) == wanted) return true;
    }
    return false;
}

bool insertTeam(db::League& league) {
    // Only seeks: findTeam would overwrite the new record waiting in the buffer.
    if (seekTeam(league, league.team.buf.ID)) return false;
    league.team.buf.RcdType = "T";
    league.team.insert();
    return true;
}

bool deleteTeam(db::League& league, int16_t id) {
    if (!findTeam(league, id)) return false;
    league.team.remove();
    return true;
}

std::string teamNotice(const db::TeamRecord& t) {
    return "Team " + std::to_string(t.ID) + " " + t.Name.trimmed();
}

}  // namespace ludrix
