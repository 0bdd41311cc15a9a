#include "processing/match.h"

#include <numeric>
#include <string>

#include "common/numbers.h"

namespace ludrix {

void giveStrokes(MatchSide& a, MatchSide& b) {
    MatchSide* receiver = b.strokes < a.strokes ? &a : &b;
    const int strokes = b.strokes < a.strokes ? a.strokes - b.strokes : b.strokes - a.strokes;
    for (int s = 0; s < strokes; ++s) receiver->byRank[s % 9] -= 1;
}

void awardHolePoints(MatchSide& a, MatchSide& b, int holePoints) {
    const float win = static_cast<float>(holePoints);
    const float half = win / 2;
    for (int r = 0; r < 9; ++r) {
        if (a.byRank[r] < b.byRank[r]) {
            a.points += win;
        } else if (b.byRank[r] < a.byRank[r]) {
            b.points += win;
        } else {
            a.points += half;
            b.points += half;
        }
    }
}

namespace {
void netLine(ReportWriter& out, const char* label, const MatchSide& side,
             const db::CourseRecord& course) {
    out.write(label);
    for (int h = 0; h < 9; ++h) {
        out.writeAt(3 * (h + 1) + 30);
        out.write(std::to_string(side.byRank[course.Handicap[h] - 1]));
    }
    out.line(" Net:" + listForm(std::accumulate(side.byRank.begin(), side.byRank.end(), 0)));
}
}  // namespace

void writeNetLines(ReportWriter& out, const MatchSide& a, const MatchSide& b,
                   const db::CourseRecord& course) {
    netLine(out, "Player 1:", a, course);
    netLine(out, "Player 2:", b, course);
    out.line(" ");
}

void postSide(db::TeamRecord& team, int net, int opponentTeam, int playerId, float points) {
    team.Net = toInt16(double(team.Net) + net, "Net");
    team.Opponent = static_cast<int16_t>(opponentTeam);
    if (playerId > 0) {
        if (team.Player1 == 0) {
            team.Player1 = static_cast<int16_t>(playerId);
        } else {
            team.Player2 = static_cast<int16_t>(playerId);
        }
        team.WeekPoints += points;
        team.TotalPoints += points;
    }
}

float teamPoints(const db::TeamRecord& team, int opponentNet, const db::ConfigRecord& cfg,
                 ReportWriter& out) {
    const std::string id = listForm(int(team.ID));
    out.write("Team:" + id + " Net:" + listForm(int(team.Net)) +
              "  Team:" + listForm(int(team.Opponent)) + " Net:" + listForm(opponentNet));
    const float full = static_cast<float>(cfg.TeamPoints);
    float points = 0;
    if (opponentNet > team.Net) {
        points = team.Player2 != 0 ? full : team.Player1 != 0 ? full / 2 : 0.0f;
    } else if (opponentNet == team.Net) {
        points = team.Player2 != 0 ? full / 2 : team.Player1 != 0 ? full / 4 : 0.0f;
    }
    if (cfg.NoshowPenalty > 0) {
        int deducted = 0;
        if (team.Player1 == 0) {
            deducted = 2 * cfg.NoshowPenalty;
        } else if (team.Player2 == 0) {
            deducted = cfg.NoshowPenalty;
        }
        if (deducted > 0) {
            points -= static_cast<float>(deducted);
            out.line("Team:" + id + " Points Deducted For NoShow:" + listForm(deducted));
        }
    }
    out.line("Team:" + id + " Points:" + listForm(points));
    return points;
}

}  // namespace ludrix
