/*
 * Lays out the lines of the round report on a ReportWriter from figures that were worked out
 * beforehand. Score, course and net lines all place their nine holes through writeHoles, so the
 * figures of a hole line up from line to line. Nothing is kept between calls here, so the caller's
 * order of calls sets the order of the report.
 */
#include "processing/round_report.h"

#include <string>

#include "common/numbers.h"

namespace ludrix::processing {
namespace {

// Hole h (from 0) of a score or net line is at column 3 (h + 1) + 30.
template <class Score>
void writeHoles(ReportWriter& out, const std::array<Score, 9>& holes) {
    // The first hole goes to column 33 and the ninth to column 57; three columns each leave room
    // for two digits and a gap.
    for (int h = 0; h < 9; ++h) {
        out.writeAt(3 * (h + 1) + 30);
        out.write(std::to_string(holes[h]));
    }
}

void writeNetLine(ReportWriter& out, const char* label, const NetLine& net) {
    out.write(label);
    writeHoles(out, net.holes);
    out.line(" Net:" + listForm(net.total));
}

}  // namespace

void writeRoundReportTitle(ReportWriter& out, std::string_view date) {
    out.line(std::string(26, ' ') + "Round Process Report         " + std::string(date));
    out.line();
}

void writeHandicapLine(ReportWriter& out, const HandicapLine& line) {
    if (!line.againstCourse) {
        out.line(line.name + " Handicap this Round:" + listForm(line.strokes));
        return;
    }
    // The variant holds a double or a float, and the generic lambda hands listForm the type held,
    // so a single-precision handicap is not widened before it is formatted.
    const std::string shown = std::visit([](auto v) { return listForm(v); }, line.shownHandicap);
    out.line(line.name + " Handicap (" + shown +
             ") Due To Playing Course:" + listForm(line.strokes));
}

void writeScoreLine(ReportWriter& out, std::string_view name, int team,
                    const std::array<int16_t, 9>& holes, int gross) {
    out.write(name);
    out.writeAt(23);
    out.write("Team:" + listForm(team));
    writeHoles(out, holes);
    out.line(" Total:" + listForm(gross));
}

void writeCourseLine(ReportWriter& out, const std::array<int16_t, 9>& pars, int total) {
    out.write("Course:");
    writeHoles(out, pars);
    out.line(" Total:" + listForm(total));
}

void writeNetLines(ReportWriter& out, const MatchResult& match) {
    writeNetLine(out, "Player 1:", match.netA);
    writeNetLine(out, "Player 2:", match.netB);
    out.line(" ");
}

void writeTeamPoints(ReportWriter& out, const TeamPoints& p) {
    const std::string id = listForm(p.team);
    out.write("Team:" + id + " Net:" + listForm(p.net) + "  Team:" + listForm(p.opponent) +
              " Net:" + listForm(p.opponentNet));
    // Without a deduction this line is left out, so a team takes two lines instead of three.
    if (p.deducted > 0) {
        out.line("Team:" + id + " Points Deducted For NoShow:" + listForm(p.deducted));
    }
    out.line("Team:" + id + " Points:" + listForm(p.points));
}

}  // namespace ludrix::processing
