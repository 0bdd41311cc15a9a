/*
 * Puts a correction's preview into words for the window, the printed report and the command. Small
 * helpers build one text per changed player, team or kept field, and changeTexts and nowTexts
 * collect them. previewLines and changeLines both draw on these two, so the wording is the same
 * everywhere; only previewLines breaks long texts, and the report prints its lines.
 */
#include "correction/changes.h"

#include <algorithm>

#include "common/numbers.h"
#include "reports/report_page.h"

namespace ludrix::correction {
namespace {

// A number as the program shows it, without the blank a positive one has in front.
template <class T>
std::string number(T v) {
    // Only a leading blank is dropped, so a minus sign stays.
    const std::string s = str(v);
    return s.starts_with(' ') ? s.substr(1) : s;
}

// "what before -> after", added to the text when the two differ.
void change(std::string& text, const std::string& what, const std::string& before,
            const std::string& after) {
    // Compares the texts as shown, so two numbers that print alike count as unchanged. Onto "gross
    // 45 -> 36", points going from 0 to 9 add ", points 0 -> 9".
    if (before == after) return;
    text += (text.empty() ? "" : ", ") + what + (what.empty() ? "" : " ") + before + " -> " + after;
}

std::string playedText(const Played& p) {
    return "gross " + number(p.gross) + ", handicap " + number(p.handicap) + ", points " +
           number(p.points) + (p.result.empty() ? "" : ", " + p.result);
}

std::string playerText(const PlayerChange& c) {
    // With one side missing there is nothing to compare item by item, so the other side is given
    // in full.
    if (!c.before || !c.after) {
        return c.name + ": " + (c.before ? playedText(*c.before) : "did not play") + " -> " +
               (c.after ? playedText(*c.after) : "did not play");
    }
    const Played &b = *c.before, &a = *c.after;
    std::string text;
    change(text, "gross", number(b.gross), number(a.gross));
    // The card is shown only when the gross is equal, as when two holes change but the sum stays
    // 45; otherwise the gross already tells of the change.
    if (b.gross == a.gross) change(text, "card", b.card, a.card);
    change(text, "handicap", number(b.handicap), number(a.handicap));
    change(text, "points", number(b.points), number(a.points));
    // The empty label gives just "lost -> halved".
    change(text, "", b.result, a.result);
    return c.name + ": " + text;
}

std::string teamText(const TeamChange& c) {
    std::string text;
    // Unchanged items drop out: if the week points stay the same, the text starts at the total
    // points without a comma.
    change(text, "week points", number(c.weekBefore), number(c.weekAfter));
    change(text, "total points", number(c.totalBefore), number(c.totalAfter));
    change(text, "place", number(c.placeBefore), number(c.placeAfter));
    return "Team " + number(c.team) + " " + c.name + ": " + text;
}

std::string keptText(const KeptEdit& k, bool newSeason) {
    // Only a team gets its number in front; a player, a course or the settings go by the name
    // alone.
    const std::string who = k.kind == 'T' ? "Team " + number(k.id) + " " + k.name : k.name;
    return who + ": " + k.field + " stays " + k.kept +
           (newSeason ? " as set after this week (by hand or by New Season)"
                      : " as set by hand after this week") +
           " (the replay gives " + k.replay + ")";
}

// The width of the preview's lines: a report page's, and what the window shows.
constexpr std::size_t kLineWidth = 76;

// A change's text on the lines of the preview: indented, broken where one of its items
// ends (", "), or else at a blank, to keep within the width; the further lines indented
// more. A word wider than the width stays whole.
void layOut(const std::string& text, std::vector<std::string>& lines) {
    const std::string more(6, ' ');
    std::string rest = "  " + text;
    while (rest.size() > kLineWidth) {
        // The comma may stand at index 75 at the latest; it stays on the line, which is then 76
        // characters long.
        std::size_t cut = rest.rfind(", ", kLineWidth - 1);
        std::size_t skip = 2, keep = 1;  // the comma stays, the blank goes
        if (cut == std::string::npos || cut <= more.size()) {
            // The blank is dropped, so it may stand one place further, at index 76, and the line
            // still has 76 characters.
            cut = rest.rfind(' ', kLineWidth);
            skip = 1;
            keep = 0;
        }
        // A cut within the first seven characters is refused. With the indent of six blanks before
        // an overlong word, the last blank found is at index 5; cutting there would put the same
        // six back and the loop would never end. Any later cut shortens the rest. What remains
        // after the break goes out as one line, however wide.
        if (cut == std::string::npos || cut <= more.size()) break;
        lines.push_back(rest.substr(0, cut + keep));
        rest = more + rest.substr(cut + skip);
    }
    lines.push_back(rest);
}

}  // namespace

std::string weekHeading(const ledger::Run& run) {
    return "Week " + number(run.week) + " of season " + number(run.season) + " (" + run.date + ")";
}

std::string weekLine(const Week& week) {
    return weekHeading(week.run) + "  " + week.courses + "  " + number(week.rounds) +
           (week.rounds == 1 ? " round" : " rounds");
}

std::string notOfferedText(const std::vector<Week>& weeks) {
    // Relies on the weeks running from newest to oldest: the first one refused is the newest, and
    // those counted after it are the earlier ones.
    const auto first =
        std::find_if(weeks.begin(), weeks.end(), [](const Week& w) { return !w.refusal.empty(); });
    if (first == weeks.end()) return "";
    const auto before =
        std::count_if(first + 1, weeks.end(), [](const Week& w) { return !w.refusal.empty(); });
    // With four weeks refused, the count after the first is 3, giving "and the 3 before it".
    return "Not offered: the week of " + first->run.date +
           (before == 0   ? std::string()
            : before == 1 ? " and the one before it"
                          : " and the " + number(static_cast<int>(before)) + " before it") +
           ": " + first->refusal + ".";
}

std::vector<std::string> changeTexts(const WeekChanges& week) {
    std::vector<std::string> texts;
    for (const PlayerChange& c : week.players) texts.push_back(playerText(c));
    for (const TeamChange& c : week.teams) texts.push_back(teamText(c));
    for (const KeptEdit& k : week.kept) texts.push_back(keptText(k, week.newSeasonAfter));
    return texts;
}

std::vector<std::string> nowTexts(const std::vector<HandicapChange>& now) {
    std::vector<std::string> texts;
    for (const HandicapChange& c : now) {
        texts.push_back(c.name + ": handicap " + number(c.before) + " -> " + number(c.after));
    }
    return texts;
}

std::vector<std::string> previewLines(const Preview& preview) {
    std::vector<std::string> lines;
    for (const WeekChanges& week : preview.weeks) {
        const std::vector<std::string> texts = changeTexts(week);
        // A week without changes gets neither a heading nor a blank line, so the test for no lines
        // at the end still holds when nothing changed.
        if (texts.empty()) continue;
        lines.push_back(weekHeading(week.run));
        for (const std::string& t : texts) layOut(t, lines);
        lines.emplace_back();
    }
    if (const std::vector<std::string> now = nowTexts(preview.now); !now.empty()) {
        lines.emplace_back("Handicaps now:");
        for (const std::string& t : now) layOut(t, lines);
    }
    if (lines.empty()) lines.emplace_back("No changes.");
    return lines;
}

std::vector<std::string> changeLines(const Preview& preview) {
    std::vector<std::string> lines;
    for (const WeekChanges& week : preview.weeks) {
        // The heading is repeated on every line and nothing is broken, so each line can be read on
        // its own.
        for (const std::string& t : changeTexts(week))
            lines.push_back(weekHeading(week.run) + ": " + t);
    }
    for (const std::string& t : nowTexts(preview.now)) lines.push_back("Now: " + t);
    if (lines.empty()) lines.emplace_back("No changes.");
    return lines;
}

void writeCorrectionReport(const Preview& preview, const db::ConfigRecord& config) {
    const std::string title = "Correction of " + weekName(preview.week.run);
    // The heading function holds the title and the settings by reference, so both must last as
    // long as the report. Its 3 matches the three writing calls in it.
    Report report(kCorrectionReport, config, [&](ReportWriter& out) {
        writeTitleLine(out, config.Title.view(), 8);
        writeCentred(out, title);
        out.line(" ");
        return 3;
    });
    for (const std::string& line : previewLines(preview)) {
        // Asked before each line, so that a new page can start ahead of the line rather than after
        // the last one.
        report.checkPage();
        report.out().line(line);
        ++report.count;
    }
    report.finish();
}

}  // namespace ludrix::correction
