#include "processing/scoring.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/numbers.h"

namespace ludrix {
namespace {

// The counter of a hole result: by score minus par, for par 3, 4 and 5 holes.
void countResult(db::PlayerRecord& p, int par, int score) {
    if (par < 3 || par > 5) return;
    const int entry = par - 3;
    std::array<int16_t, 3>* counter = nullptr;
    const char* field = "";
    switch (score - par) {
        case -2:
            counter = &p.Eagle;
            field = "Eagle";
            break;
        case -1:
            counter = &p.Birdie;
            field = "Birdie";
            break;
        case 0:
            counter = &p.Par;
            field = "Par";
            break;
        case 1:
            counter = &p.Bogie;
            field = "Bogie";
            break;
        case 2:
            counter = &p.DblBogie;
            field = "DblBogie";
            break;
        default:
            counter = &p.Other;
            field = "Other";
            break;
    }
    (*counter)[entry] = toInt16((*counter)[entry] + 1.0, field);
}

bool noHandicap(const db::PlayerRecord& p) {
    return p.Handicap == db::kNoValue;
}

// The number of history entries that make up the handicap; the working list holds 20.
int handicapEntries(const db::ConfigRecord& cfg) {
    return std::clamp<int>(cfg.hcapnumber, 1, 20);
}

// One drop pass (high or low): finds the value to drop among the working entries, takes
// it off the sum and writes it. A drop that would leave no value is not made.
template <class Better>
void dropValues(std::array<float, 20>& list, int entries, int times, float start, Better better,
                float& sum, int& count, ReportWriter& out) {
    for (int t = 0; t < times && count > 1; ++t) {
        float best = start;
        int at = -1;
        for (int i = 0; i < entries; ++i) {
            if (better(list[i], best)) {
                best = list[i];
                at = i;
            }
        }
        if (at < 0) continue;
        sum -= best;
        out.write(listForm(best));
        out.write("  ");
        --count;
        list[at] = -1;
    }
}

}  // namespace

int cappedFullHandicap(int gross, int par, const std::array<int16_t, 9>& holes, int cap) {
    int full = gross - par;
    for (int16_t score : holes) {
        if (score > cap) full = full - score + cap;
    }
    return std::max(full, 0);
}

int roundStrokes(const db::PlayerRecord& player, int fullHandicap, bool playsCourse,
                 const db::ConfigRecord& cfg, ReportWriter& roundReport) {
    const std::string name = player.Name.trimmed();
    if (!playsCourse) {
        const double strokes = noHandicap(player)
                                   ? roundHalfEven(double(fullHandicap) * cfg.hcappercent / 100.0)
                                   : roundHalfEven(player.Handicap);
        const int16_t s = toInt16(strokes, "OldHcap");
        roundReport.line(name + " Handicap this Round:" + listForm(int(s)));
        return s;
    }
    // Against the course the stored percentage handicap is turned back into a full one.
    int16_t s;
    std::string shown;
    if (noHandicap(player)) {
        s = toInt16(double(fullHandicap), "OldHcap");
        // The factor is the single-precision 0.8, whatever the configured percentage.
        shown = listForm(static_cast<float>(fullHandicap) * 0.8f);
    } else {
        s = toInt16(roundHalfEven(player.Handicap / (cfg.hcappercent / 100.0)), "OldHcap");
        shown = listForm(player.Handicap);
    }
    roundReport.line(name + " Handicap (" + shown + ") Due To Playing Course:" + listForm(int(s)));
    return s;
}

void recomputeHandicap(db::PlayerRecord& p, int gross, int par, const std::array<int16_t, 9>& holes,
                       const db::ConfigRecord& cfg, ReportWriter& out) {
    std::copy_backward(p.history.begin(), p.history.end() - 1, p.history.end());

    int full = gross - par;
    out.line();
    out.line("Player:" + p.Name.str());
    out.line(std::string(49, '-'));
    out.line("This Round Gross:" + listForm(gross) + " Par:" + listForm(par));
    out.line("This Round's 100% Handicap:" + listForm(full));

    bool converted = false;
    for (int16_t score : holes) {
        if (score <= cfg.HandicapCap) continue;
        if (!converted) out.write("Conversions Due to Cap:");
        converted = true;
        full = full - score + cfg.HandicapCap;
        out.write(listForm(int(score)) + " to " + listForm(int(cfg.HandicapCap)));
    }
    if (full < 0) {
        full = 0;
        out.line("Handicap Adjusted due to negative Gross - Par");
    }
    if (full != gross - par) {
        out.line();
        out.line("New 100% Handicap:" + listForm(full));
    }

    p.history[0] = double(cfg.hcappercent) * full / 100.0;
    out.line("Added To History Based on " + listForm(int(cfg.hcappercent)) +
             "% :" + listForm(p.history[0]));
    out.line("Old Handicap:" + listForm(p.Handicap));

    const int entries = handicapEntries(cfg);
    std::array<float, 20> list{};
    float sum = 0;
    int count = 0;
    std::string text;
    for (int i = 0; i < entries; ++i) {
        if (p.history[i] == db::kNoValue) continue;
        ++count;
        list[i] = static_cast<float>(p.history[i]);
        // The Double entry is added to the single sum, and only the result is rounded.
        sum = static_cast<float>(double(sum) + p.history[i]);
        if (!text.empty()) text += "+";
        text += str(p.history[i]);
    }
    text += "=" + str(sum);
    std::erase(text, ' ');
    out.line("History:" + text);

    if (count == entries) {
        if (cfg.HighDrop > 0) {
            out.write("HighDrop:");
            dropValues(
                list, entries, cfg.HighDrop, -1.0f, [](float v, float best) { return v > best; },
                sum, count, out);
            out.line();
        }
        if (cfg.LowDrop > 0) {
            out.write("LowDrop:");
            dropValues(
                list, entries, cfg.LowDrop, 9999.0f,
                [](float v, float best) { return v >= 0 && v < best; }, sum, count, out);
            out.line();
        }
    }

    const float average = sum / static_cast<float>(count);
    p.OldGross = gross;
    p.Handicap = roundHalfEven(double(average) * 100.0) / 100.0;
    out.line("New Handicap Calculation:" + listForm(sum) + " / " + listForm(count) + " = " +
             listForm(p.Handicap));
}

PlayerScore scorePlayer(db::PlayerRecord& player, const db::RoundRecord& round,
                        const db::CourseRecord& course, const db::ConfigRecord& cfg,
                        ReportWriter& roundReport, ReportWriter& handCalc) {
    PlayerScore s;
    for (int16_t rank : course.Handicap) {
        if (rank < 1 || rank > 9)
            throw std::invalid_argument("Course" + str(int(course.ID)) +
                                        ": a hole rank is not 1 to 9");
    }
    for (int h = 0; h < 9; ++h) {
        s.par += course.Par[h];
        s.gross += round.Hole[h];
        s.byRank[course.Handicap[h] - 1] = round.Hole[h];
        countResult(player, course.Par[h], round.Hole[h]);
    }
    const int full =
        noHandicap(player) ? cappedFullHandicap(s.gross, s.par, round.Hole, cfg.HandicapCap) : 0;
    s.strokes = roundStrokes(player, full, round.Opponentid == 0, cfg, roundReport);
    s.net = s.gross - s.strokes;
    player.OldHcap = static_cast<int16_t>(s.strokes);
    recomputeHandicap(player, s.gross, s.par, round.Hole, cfg, handCalc);
    return s;
}

}  // namespace ludrix
