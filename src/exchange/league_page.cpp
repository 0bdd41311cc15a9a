/*
 * Builds the league's page as one string, in the order it is read: head and style, standings, a
 * section for each team that has players, then the substitutes. The tables add a row for each
 * record in the order given, without sorting, so the order within LeaguePageData decides the page.
 * Titles and names pass through htmlText once, where they are placed; cell and playerSection put
 * in the HTML they are handed as it stands.
 */
#include "exchange/league_page.h"

#include <map>
#include <string_view>

#include "common/cp437.h"
#include "common/print_using.h"
#include "exchange/export_files.h"

namespace ludrix {

// Converting first is what lets the loop go byte by byte: in UTF-8 each byte of a character beyond
// ASCII is 80 hex or more, so none can be taken for one of the characters escaped here.
std::string htmlText(std::string_view pc) {
    const std::string utf8 = cp437::toUtf8(pc);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\0': out += "\xEF\xBF\xBD"; break;
            case '\r':
                // Steps over the LF of a CR LF pair so that it gives one break: CR LF CR gives
                // two, not three.
                if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
                out += "<br>";
                break;
            case '\n': out += "<br>"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {

// Narrow screens get the full width; print is small enough for a league on two pages.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:1em auto;max-width:42em;padding:0 .5em}\n"
    "table{border-collapse:collapse;width:100%;margin:0 0 1em}\n"
    "th,td{text-align:left;padding:.15em .4em;border-bottom:1px solid #ccc}\n"
    ".n{text-align:right}\n"
    "h2,h3{break-after:avoid;page-break-after:avoid}\n"
    "section{break-inside:avoid;page-break-inside:avoid}\n"
    ".wide{overflow-x:auto}.wide td,.wide th{white-space:nowrap}\n"
    "svg.chart{width:100%;height:auto;max-width:40em;display:block}\n"
    "svg.chart text{font:16px sans-serif;fill:#333}\n"
    "svg.chart .ytick{text-anchor:end;dominant-baseline:middle}\n"
    "svg.chart .xtick{text-anchor:middle}\n"
    "svg.chart .grid{stroke:#ddd}svg.chart .axis{stroke:#333}\n"
    "@media print{body{font-size:9pt;margin:0;max-width:none}h1{font-size:14pt}"
    "svg.chart{max-width:9cm;break-inside:avoid;print-color-adjust:exact;"
    "-webkit-print-color-adjust:exact}.wide{overflow:visible}nav{display:none}}\n";

// Two decimals, as the handicap reports print them: the page is read, not imported.
std::string handicapCell(double handicap) {
    // An exact comparison works since kNoValue is stored as a marker, not computed; 12.4 is shown
    // as 12.40, a player without a handicap as None.
    return cell(handicap == db::kNoValue ? "None" : fixedDecimals(handicap, 2), true);
}

std::string standingsTable(const std::vector<db::TeamRecord>& teams) {
    std::string out =
        "<table>\n<thead><tr><th class=\"n\">No.</th><th>Team</th><th class=\"n\">Points</th>"
        "<th class=\"n\">Last week</th></tr></thead>\n<tbody>\n";
    for (const db::TeamRecord& t : teams) {
        out += "<tr>" + cell(std::to_string(t.ID), true) + cell(htmlText(t.Name.trimmed())) +
               cell(exportNumber(t.TotalPoints), true) + cell(exportNumber(t.WeekPoints), true) +
               "</tr>\n";
    }
    return out + "</tbody>\n</table>\n";
}

// A table of players with their handicaps under a heading of its own.
std::string playerSection(const std::string& heading,
                          const std::vector<const db::PlayerRecord*>& players) {
    std::string out = "<section>\n<h3>" + heading + "</h3>\n<table>\n<thead><tr><th>Player</th>"
                      "<th class=\"n\">Handicap</th></tr></thead>\n<tbody>\n";
    for (const db::PlayerRecord* p : players) {
        out += "<tr>" + cell(htmlText(p->Name.trimmed())) + handicapCell(p->Handicap) + "</tr>\n";
    }
    return out + "</tbody>\n</table>\n</section>\n";
}

// The map holds PC text, so the name is escaped here. A team without a record, or with an empty
// name, is headed by its number alone, as in Team 4.
std::string teamHeading(int team, const std::map<int, std::string>& names) {
    std::string heading = "Team " + std::to_string(team);
    const auto it = names.find(team);
    if (it != names.end() && !it->second.empty()) heading += ": " + htmlText(it->second);
    return heading;
}

std::string teamSections(const LeaguePageData& data) {
    std::map<int, std::string> names;
    for (const db::TeamRecord& t : data.standings) names[t.ID] = t.Name.trimmed();
    std::string out;
    std::vector<const db::PlayerRecord*> group;
    for (std::size_t i = 0; i < data.teamPlayers.size(); ++i) {
        group.push_back(&data.teamPlayers[i]);
        // A section closes where the next player has another team or there is none; the end is
        // tested first, so i + 1 is never read past the list. Teams 1, 1, 2 close at i = 1 and i =
        // 2. Players must come grouped by team, or a team would get two sections.
        const bool last = i + 1 == data.teamPlayers.size() ||
                          data.teamPlayers[i + 1].Team != data.teamPlayers[i].Team;
        if (!last) continue;
        out += playerSection(teamHeading(data.teamPlayers[i].Team, names), group);
        group.clear();
    }
    return out;
}

}  // namespace

std::string cell(const std::string& html, bool number) {
    return (number ? "<td class=\"n\">" : "<td>") + html + "</td>";
}

// Leaves body open: the caller adds the content and the closing tags.
std::string pageStart(std::string_view title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           htmlText(title) + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n";
}

std::string leaguePage(const LeaguePageData& data) {
    std::string out = pageStart(data.title) + "<h1>" + htmlText(data.title) + "</h1>\n<p>" +
                      data.date + "</p>\n<h2>Standings</h2>\n" + standingsTable(data.standings) +
                      "<h2>Teams</h2>\n" + teamSections(data);
    if (!data.substitutes.empty()) {
        std::vector<const db::PlayerRecord*> subs;
        // p is a reference, so &p is the address of the record in data and stays good after the
        // loop.
        for (const db::PlayerRecord& p : data.substitutes) subs.push_back(&p);
        out += playerSection("Substitutes", subs);
    }
    // The site's first page has the season week by week and every player's page.
    return out + "<p><a href=\"index.html\">The season week by week</a></p>\n</body>\n</html>\n";
}

}  // namespace ludrix
