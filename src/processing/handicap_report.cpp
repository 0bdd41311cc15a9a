#include "processing/handicap_report.h"

#include <algorithm>
#include <string>

#include "common/numbers.h"

namespace ludrix::processing {
namespace {

// The cap conversions, continued on one line; the adjustment of a negative figure ends
// that line, and a figure other than gross minus par follows on a line of its own.
void writeConversions(ReportWriter& out, const FullHandicap& f) {
    if (!f.capped.empty()) out.write("Conversions Due to Cap:");
    for (int score : f.capped) out.write(listForm(score) + " to " + listForm(f.cap));
    if (f.raisedToZero) out.line("Handicap Adjusted due to negative Gross - Par");
    if (f.full != f.uncapped) {
        out.line();
        out.line("New 100% Handicap:" + listForm(f.full));
    }
}

// "History:" with the entries and their sum, all blanks taken out.
std::string historyText(const HandicapSteps& s) {
    std::string text;
    for (double entry : s.used) {
        if (!text.empty()) text += "+";
        text += str(entry);
    }
    text += "=" + str(s.usedSum);
    std::erase(text, ' ');
    return "History:" + text;
}

void writeDrops(ReportWriter& out, std::string_view label,
                const std::optional<std::vector<float>>& drops) {
    if (!drops) return;
    out.write(label);
    for (float value : *drops) {
        out.write(listForm(value));
        out.write("  ");
    }
    out.line();
}

}  // namespace

void writeHandicapReportTitle(ReportWriter& out, std::string_view date) {
    out.line("                   Handicap Calculations    " + std::string(date));
}

void writeHandicapBlock(ReportWriter& out, const HandicapSteps& s) {
    out.line();
    out.line("Player:" + s.name);
    out.line(std::string(49, '-'));
    out.line("This Round Gross:" + listForm(s.gross) + " Par:" + listForm(s.par));
    out.line("This Round's 100% Handicap:" + listForm(s.full.uncapped));
    writeConversions(out, s.full);
    out.line("Added To History Based on " + listForm(s.percent) + "% :" + listForm(s.entry));
    out.line("Old Handicap:" + listForm(s.oldHandicap));
    out.line(historyText(s));
    writeDrops(out, "HighDrop:", s.highDrops);
    writeDrops(out, "LowDrop:", s.lowDrops);
    out.line("New Handicap Calculation:" + listForm(s.sum) + " / " + listForm(s.count) + " = " +
             listForm(s.handicap));
}

}  // namespace ludrix::processing
