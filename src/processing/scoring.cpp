#include "processing/scoring.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/numbers.h"

namespace ludrix::processing {
namespace {

// A result counter of the player record and the field name an overflow reports.
struct ResultCounter {
    std::array<int16_t, 3> db::PlayerRecord::*counter;
    const char* field;
};

// The counters by score minus par, from -2 to 2; every other result is counted as Other.
constexpr ResultCounter kResultCounters[] = {
    {&db::PlayerRecord::Eagle, "Eagle"},       {&db::PlayerRecord::Birdie, "Birdie"},
    {&db::PlayerRecord::Par, "Par"},           {&db::PlayerRecord::Bogie, "Bogie"},
    {&db::PlayerRecord::DblBogie, "DblBogie"},
};
constexpr ResultCounter kOtherResult{&db::PlayerRecord::Other, "Other"};

// Counts a hole result, for par 3, 4 and 5 holes.
void countResult(db::PlayerRecord& p, int par, int score) {
    if (par < 3 || par > 5) return;
    const int overPar = score - par;
    const ResultCounter& result =
        overPar >= -2 && overPar <= 2 ? kResultCounters[overPar + 2] : kOtherResult;
    int16_t& count = (p.*result.counter)[par - 3];
    count = toInt16(count + 1.0, result.field);
}

bool noHandicap(const db::PlayerRecord& p) {
    return p.Handicap == db::kNoValue;
}

// The number of history entries that make up the handicap; the working list holds 20.
int handicapEntries(const db::ConfigRecord& cfg) {
    return std::clamp<int>(cfg.hcapnumber, 1, 20);
}

// One drop pass (high or low): finds the value to drop among the working entries and takes
// it off the sum, `times` times. A drop that would leave no value is not made. Returns the
// values dropped.
template <class Better>
std::vector<float> dropValues(std::array<float, 20>& list, int entries, int times, float start,
                              Better better, float& sum, int& count) {
    std::vector<float> dropped;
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
        dropped.push_back(best);
        --count;
        list[at] = -1;
    }
    return dropped;
}

// The sum and count of the newest entries, with the drops when every entry holds a value.
void averageHistory(const db::PlayerRecord& p, const db::ConfigRecord& cfg, HandicapSteps& s) {
    const int entries = handicapEntries(cfg);
    std::array<float, 20> list{};
    float sum = 0;
    int count = 0;
    for (int i = 0; i < entries; ++i) {
        if (p.history[i] == db::kNoValue) continue;
        ++count;
        list[i] = static_cast<float>(p.history[i]);
        // The Double entry is added to the single sum, and only the result is rounded.
        sum = static_cast<float>(double(sum) + p.history[i]);
        s.used.push_back(p.history[i]);
    }
    s.usedSum = sum;
    if (count == entries) {
        if (cfg.HighDrop > 0) {
            s.highDrops = dropValues(
                list, entries, cfg.HighDrop, -1.0f, [](float v, float best) { return v > best; },
                sum, count);
        }
        if (cfg.LowDrop > 0) {
            s.lowDrops = dropValues(
                list, entries, cfg.LowDrop, 9999.0f,
                [](float v, float best) { return v >= 0 && v < best; }, sum, count);
        }
    }
    s.sum = sum;
    s.count = count;
}

}  // namespace

bool holeRanksValid(const db::CourseRecord& course) {
    return std::all_of(course.Handicap.begin(), course.Handicap.end(),
                       [](int16_t rank) { return rank >= 1 && rank <= 9; });
}

FullHandicap fullHandicap(int gross, int par, const std::array<int16_t, 9>& holes, int cap) {
    FullHandicap f;
    f.uncapped = gross - par;
    f.cap = cap;
    int full = f.uncapped;
    for (int16_t score : holes) {
        if (score <= cap) continue;
        f.capped.push_back(score);
        full = full - score + cap;
    }
    f.raisedToZero = full < 0;
    f.full = std::max(full, 0);
    return f;
}

int cappedFullHandicap(int gross, int par, const std::array<int16_t, 9>& holes, int cap) {
    return fullHandicap(gross, par, holes, cap).full;
}

HandicapLine roundStrokes(const db::PlayerRecord& player, int fullHandicap, bool playsCourse,
                          const db::ConfigRecord& cfg) {
    HandicapLine line;
    line.name = player.Name.trimmed();
    line.againstCourse = playsCourse;
    if (!playsCourse) {
        const double strokes = noHandicap(player)
                                   ? roundHalfEven(double(fullHandicap) * cfg.hcappercent / 100.0)
                                   : roundHalfEven(player.Handicap);
        line.strokes = toInt16(strokes, "OldHcap");
        return line;
    }
    // Against the course the stored percentage handicap is turned back into a full one.
    if (noHandicap(player)) {
        line.strokes = toInt16(double(fullHandicap), "OldHcap");
        // The factor is the single-precision 0.8, whatever the configured percentage.
        line.shownHandicap = static_cast<float>(fullHandicap) * 0.8f;
    } else {
        line.strokes =
            toInt16(roundHalfEven(player.Handicap / (cfg.hcappercent / 100.0)), "OldHcap");
        line.shownHandicap = player.Handicap;
    }
    return line;
}

HandicapSteps recomputeHandicap(db::PlayerRecord& p, int gross, int par,
                                const std::array<int16_t, 9>& holes, const db::ConfigRecord& cfg) {
    std::copy_backward(p.history.begin(), p.history.end() - 1, p.history.end());
    HandicapSteps s;
    s.name = p.Name.str();
    s.gross = gross;
    s.par = par;
    s.full = fullHandicap(gross, par, holes, cfg.HandicapCap);
    s.percent = cfg.hcappercent;
    p.history[0] = double(cfg.hcappercent) * s.full.full / 100.0;
    s.entry = p.history[0];
    s.oldHandicap = p.Handicap;
    averageHistory(p, cfg, s);
    const float average = s.sum / static_cast<float>(s.count);
    p.OldGross = gross;
    p.Handicap = roundHalfEven(double(average) * 100.0) / 100.0;
    s.handicap = p.Handicap;
    return s;
}

namespace {

PlayerScore scoreRound(db::PlayerRecord& player, const db::RoundRecord& round,
                       const db::CourseRecord& course, const db::ConfigRecord& cfg) {
    if (!holeRanksValid(course)) {
        throw std::invalid_argument("Course" + str(int(course.ID)) + ": a hole rank is not 1 to 9");
    }
    PlayerScore s;
    for (int h = 0; h < 9; ++h) {
        s.par += course.Par[h];
        s.gross += round.Hole[h];
        s.byRank[course.Handicap[h] - 1] = round.Hole[h];
        countResult(player, course.Par[h], round.Hole[h]);
    }
    const int full =
        noHandicap(player) ? cappedFullHandicap(s.gross, s.par, round.Hole, cfg.HandicapCap) : 0;
    s.handicapLine = roundStrokes(player, full, round.Opponentid == 0, cfg);
    s.strokes = s.handicapLine.strokes;
    s.net = s.gross - s.strokes;
    player.OldHcap = static_cast<int16_t>(s.strokes);
    s.handicap = recomputeHandicap(player, s.gross, s.par, round.Hole, cfg);
    return s;
}

}  // namespace

// A value the round cannot store names the player whose value it is, so that the user
// knows whom to correct.
PlayerScore scorePlayer(db::PlayerRecord& player, const db::RoundRecord& round,
                        const db::CourseRecord& course, const db::ConfigRecord& cfg) {
    try {
        return scoreRound(player, round, course, cfg);
    } catch (const FieldOverflow& e) {
        throw std::runtime_error("Player " + player.Name.trimmed() + ": " + e.what());
    }
}

}  // namespace ludrix::processing
