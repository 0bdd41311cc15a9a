// Charts for the exported pages: inline SVG drawn by the program (no script, no outside
// file), as wide as the page allows (a phone's too) and printable, each with its text
// alternatives: role="img" with an aria-label, a <title> and a <desc> (the table beside
// the chart gives every figure).
#pragma once
#include <string>
#include <vector>

namespace ludrix {

struct Chart {
    std::string id;                   // unique on the page: the ids of its <title> and <desc>
    std::string title;                // "Handicap by week": PC text, as every text of the pages
    std::string desc;                 // what it shows, in words
    std::vector<std::string> labels;  // one per point or bar, along the bottom ("W3")
    std::vector<double> values;
    enum class Kind { Line, Bars } kind = Kind::Line;
};

// The colours the charts draw with, for a test that looks for them in a picture.
inline constexpr const char* kLineColour = "#c0392b";
inline constexpr const char* kBarColour = "#1f6fb2";

// The <svg> element; a chart without values draws its axes only.
std::string svgChart(const Chart& chart);

}  // namespace ludrix
