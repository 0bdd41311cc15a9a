/*
 * Turns a Chart into one inline svg element, built as a string. The value axis is worked out first
 * from the data, with a round step between grid lines, and the resulting Scale places both the
 * grid lines and the marks, so the figures on the axis and the drawing agree. Marks and labels
 * take their horizontal place from the same slots. The pieces are joined in painting order: grid,
 * axis, marks, labels.
 */
#include "exchange/svg_chart.h"

#include <algorithm>
#include <cmath>

#include "common/print_using.h"
#include "exchange/league_page.h"

namespace ludrix {
namespace {

// The drawing's own units: the plot inside margins for the figures of the axis.
constexpr double kWidth = 600, kHeight = 220;
// SVG's y grows downwards, so kTop is the smaller number; the plot is 538 units wide and 174 high.
constexpr double kLeft = 52, kRight = 590, kTop = 14, kBottom = 188;

std::string at(double v) {
    return fixedDecimals(v, 1);
}

// A step between grid lines of 1, 2 or 5 times a power of ten giving about four lines.
double gridStep(double span) {
    // The span must be above zero for the logarithm; scaleOf sees to that. A span of 10 gives raw
    // 2.5 and power 1, so the step is 5.
    const double raw = span / 4;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (raw <= m * power) return m * power;
    }
    // Reached when raw lies above 5 times the power: a span of 30 gives raw 7.5 and the step 10.
    return 10 * power;
}

struct Scale {
    double low = 0, high = 1, step = 1;
    double y(double v) const { return kBottom - (v - low) / (high - low) * (kBottom - kTop); }
};

Scale scaleOf(const Chart& c) {
    double low = c.values.empty() ? 0 : *std::min_element(c.values.begin(), c.values.end());
    double high = c.values.empty() ? 1 : *std::max_element(c.values.begin(), c.values.end());
    // Bars start at zero, so zero has to lie on the axis.
    if (c.kind == Chart::Kind::Bars) low = std::min(low, 0.0), high = std::max(high, 0.0);
    // Equal values would leave no span to divide by: all 7 becomes 7 to 8, with a step of 0.5.
    if (high - low < 1e-9) high = low + 1;
    Scale s;
    s.step = gridStep(high - low);
    // Both ends are rounded outwards to whole steps: values 3 to 12 get step 5 and an axis from 0
    // to 15.
    s.low = std::floor(low / s.step) * s.step;
    s.high = std::ceil(high / s.step) * s.step;
    return s;
}

std::string gridLines(const Scale& s) {
    std::string out;
    const int decimals = s.step < 1 ? 1 : 0;
    // The half step absorbs the rounding error of repeated adding, which could otherwise drop the
    // top line.
    for (double v = s.low; v <= s.high + s.step / 2; v += s.step) {
        const std::string y = at(s.y(v));
        out += "<line x1=\"" + at(kLeft) + "\" y1=\"" + y + "\" x2=\"" + at(kRight) + "\" y2=\"" +
               y + "\" class=\"grid\"/>\n<text x=\"" + at(kLeft - 6) + "\" y=\"" + y +
               "\" class=\"ytick\">" + fixedDecimals(std::abs(v) < 1e-9 ? 0 : v, decimals) +
               "</text>\n";
    }
    return out;
}

// The x of point i of n: the middle of its slot.
double slotX(std::size_t i, std::size_t n) {
    // Two points stand at 186.5 and 455.5.
    return kLeft + (kRight - kLeft) * (static_cast<double>(i) + 0.5) / static_cast<double>(n);
}

// The labels along the bottom, every one while they fit, else every k-th.
std::string labels(const Chart& c) {
    const std::size_t n = c.labels.size();
    // Rounds n / 12 up, so at most 12 labels are drawn: 12 labels keep all, 13 show every second
    // one.
    const std::size_t every = std::max<std::size_t>(1, (n + 11) / 12);
    std::string out;
    for (std::size_t i = 0; i < n; i += every) {
        out += "<text x=\"" + at(slotX(i, n)) + "\" y=\"" + at(kBottom + 18) +
               "\" class=\"xtick\">" + htmlText(c.labels[i]) + "</text>\n";
    }
    return out;
}

std::string marks(const Chart& c, const Scale& s) {
    const std::size_t n = c.values.size();
    std::string out;
    if (c.kind == Chart::Kind::Bars) {
        const double width = (kRight - kLeft) / static_cast<double>(n) * 0.7;
        for (std::size_t i = 0; i < n; ++i) {
            const double y0 = s.y(0), y = s.y(c.values[i]);
            // A rect needs its upper edge and a height that is not negative, so a bar below zero
            // starts at the zero line.
            out += "<rect x=\"" + at(slotX(i, n) - width / 2) + "\" y=\"" + at(std::min(y, y0)) +
                   "\" width=\"" + at(width) + "\" height=\"" + at(std::abs(y0 - y)) +
                   "\" fill=\"" + kBarColour + "\"/>\n";
        }
        return out;
    }
    std::string points;
    for (std::size_t i = 0; i < n; ++i) {
        points += (i ? " " : "") + at(slotX(i, n)) + "," + at(s.y(c.values[i]));
        out += "<circle cx=\"" + at(slotX(i, n)) + "\" cy=\"" + at(s.y(c.values[i])) +
               "\" r=\"4\" fill=\"" + kLineColour + "\"/>\n";
    }
    if (n > 1) {
        // The line goes in front of the circles in the text, so that the circles are painted over
        // it.
        out = "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + kLineColour +
              "\" stroke-width=\"3\"/>\n" + out;
    }
    return out;
}

}  // namespace

std::string svgChart(const Chart& c) {
    const Scale s = scaleOf(c);
    const std::string title = htmlText(c.title);
    return "<svg class=\"chart\" viewBox=\"0 0 " + at(kWidth) + " " + at(kHeight) +
           "\" role=\"img\" aria-label=\"" + title + "\" aria-describedby=\"" + c.id +
           "-desc\">\n<title id=\"" + c.id + "-title\">" + title + "</title>\n<desc id=\"" + c.id +
           "-desc\">" + htmlText(c.desc) + "</desc>\n" + gridLines(s) + "<line x1=\"" + at(kLeft) +
           "\" y1=\"" + at(kBottom) + "\" x2=\"" + at(kRight) + "\" y2=\"" + at(kBottom) +
           "\" class=\"axis\"/>\n" + marks(c, s) + labels(c) + "</svg>\n";
}

}  // namespace ludrix
