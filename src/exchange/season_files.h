// The season's files of the export, from the ledger (ledger/ledger.h), read one run at a
// time:
//
//   history.csv      Season,Week,Date,ID,Name,Team,OpponentID,Course,Hole1,...,Hole9,Gross,
//                    Strokes,Net,HandicapBefore,HandicapAfter,Points: every scored round of
//                    the ledger, oldest first, in the order the run scored them (Week: the
//                    run's number in its season; OpponentID empty against the course;
//                    handicaps as the ledger holds them, in their shortest form; Points the
//                    hole points of his side of the match)
//   index.html       the site's first page: the standings, the latest week's matches with
//                    their scores and points, each team's points by week of the season as a
//                    chart and a table, and every player with a link to his page
//   players/ID.html  a page for each player: his handicap and gross by week as charts, his
//                    weeks as a table, his results by par; a link back to index.html
//
// The pages are league.html's kind (exchange/league_page.h): self-contained, valid HTML5,
// readable on a phone and printable; the charts are inline SVG (exchange/svg_chart.h).
#pragma once
#include <vector>

#include "database/league.h"
#include "database/records.h"
#include "exchange/export_files.h"
#include "exchange/league_page.h"

namespace ludrix {

// Appends history.csv, index.html and players/ID.html for each of the players (by name),
// in that order; the title, date and standings are league.html's. Reads the ledger and the
// Course table. Throws store::StoreError.
void addSeasonFiles(db::League& league, const LeaguePageData& page,
                    const std::vector<db::PlayerRecord>& players, std::vector<ExportFile>& out);

}  // namespace ludrix
