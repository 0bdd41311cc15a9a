// league.html: one self-contained page (no outside files, no script) of the league's
// title and date, the standings, the teams with their players and handicaps, and the
// substitutes; readable on a phone (it narrows to the screen) and printable on a page or
// two (small print, no heading left alone at the foot of a page). Valid HTML5, UTF-8.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

namespace ludrix {

struct LeaguePageData {
    std::string title;  // Config.Title, PC text
    std::string date;   // mm-dd-yyyy
    std::vector<db::TeamRecord> standings;          // in standings order
    std::vector<db::PlayerRecord> teamPlayers;      // by team, by name within a team
    std::vector<db::PlayerRecord> substitutes;      // team 0 or less, by name
};

std::string leaguePage(const LeaguePageData& data);

// What every page of the export begins with: the doctype, the head with the title (PC
// text) and the pages' one style (phone, print, charts), and <body>.
std::string pageStart(std::string_view title);
// A table cell, right-aligned for a number.
std::string cell(const std::string& html, bool number = false);

// PC text for a page: UTF-8 with &, <, > and " escaped, each line break (CR LF, CR or LF)
// a <br>, and the character 0, which a page cannot hold, as U+FFFD.
std::string htmlText(std::string_view pc);

}  // namespace ludrix
