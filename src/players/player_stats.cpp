/*
 * Turns the result counters of a player record into a table of counts and shares, then into
 * message text or a page in a report file. One list of rows drives both the sums per par and the
 * printed lines, so the divisors cover the same counters as the table shows. The shares divide by
 * those sums without a test, so hasStatistics must have returned true for the record before its
 * lines, text or page are asked for.
 */
#include "players/player_stats.h"

#include <array>

#include "common/clock.h"
#include "common/numbers.h"
#include "common/report_writer.h"

namespace ludrix {

namespace {

struct Row {
    const char* label;
    // A pointer to member, so one loop can read each counter of whatever record it is given.
    std::array<int16_t, 3> db::PlayerRecord::*counter;
};

// In the order the table shows them.
constexpr std::array<Row, 6> kRows{{
    {"  Eagles: ", &db::PlayerRecord::Eagle},
    {" Birdies: ", &db::PlayerRecord::Birdie},
    {"     Par: ", &db::PlayerRecord::Par},
    {"  Bogies: ", &db::PlayerRecord::Bogie},
    {"DblBogie: ", &db::PlayerRecord::DblBogie},
    {"   Other: ", &db::PlayerRecord::Other},
}};

constexpr std::array<const char*, 3> kHeading{
    "            Par 3          Par 4           Par 5        OverAll",
    "           Cnt | Pct      Cnt | Pct       Cnt | Pct      Cnt | Pct",
    " -----------------------------------------------------------------",
};

constexpr const char* kQuestion = "             Would You Like Add To Print File PLAYSTAT.PRT?";

// The longest usual cell, "00001 | 100%", has 12 characters, which leaves three blanks before the
// next.
constexpr std::size_t kCellWidth = 15;

// Holes counted for each par (index 0 par 3, 1 par 4, 2 par 5).
std::array<int, 3> holesByPar(const db::PlayerRecord& p) {
    std::array<int, 3> holes{};
    for (const Row& row : kRows) {
        for (int i = 0; i < 3; ++i) holes[i] += (p.*row.counter)[i];
    }
    return holes;
}

// The divisor must not be 0. For 1 of 8 the share is 0.125, shown as "00001 | 12%" because the
// half goes to the even number.
std::string cell(int count, int of) {
    // The share is single precision; times 100 it is rounded in double by format.
    const float share = static_cast<float>(count) / static_cast<float>(of);
    std::string text = format(count, "00000") + " | " + format(share, "##0%");
    // Only ever lengthens: without the test, resize would cut a longer cell.
    if (text.size() < kCellWidth) text.resize(kCellWidth, ' ');
    return text;
}

}  // namespace

bool hasStatistics(const db::PlayerRecord& p) {
    // The total is tested too because the counters are signed: sums of 2, -1 and -1 are each not 0
    // but add up to 0.
    const auto holes = holesByPar(p);
    return holes[0] + holes[1] + holes[2] != 0 && holes[0] != 0 && holes[1] != 0 && holes[2] != 0;
}

std::vector<std::string> statisticsLines(const db::PlayerRecord& p) {
    const auto holes = holesByPar(p);
    const int all = holes[0] + holes[1] + holes[2];
    std::vector<std::string> lines(kHeading.begin(), kHeading.end());
    for (const Row& row : kRows) {
        const auto& counts = p.*row.counter;
        std::string text = row.label;
        for (int i = 0; i < 3; ++i) text += cell(counts[i], holes[i]);
        // The overall share is taken from the summed counts, not as an average of the three
        // percentages.
        text += cell(counts[0] + counts[1] + counts[2], all);
        lines.push_back(std::move(text));
    }
    lines.insert(lines.end(), 3, std::string());
    return lines;
}

std::string statisticsText(const db::PlayerRecord& p) {
    std::string text;
    for (const std::string& line : statisticsLines(p)) {
        text += line;
        text += kStatisticsSeparator;
    }
    return text + kQuestion;
}

void appendStatisticsPage(const db::PlayerRecord& p, std::string_view fileName) {
    ReportWriter out(fileName, ReportWriter::Mode::Append);
    out.write(std::string(25, ' ') + p.Name.trimmed() + " Statistics");
    // A name of 27 characters makes a heading of 25 + 27 + 11 = 63, so the date still fits on the
    // line; with 28 it moves to the next.
    out.writeAt(64);
    out.line(clock::dateText());
    out.line();
    for (const std::string& line : statisticsLines(p)) out.line(line);
    out.formFeed();
    // Ends the line of the form feed, so the heading of a page appended later starts on a line of
    // its own.
    out.line();
    out.close();
}

}  // namespace ludrix
