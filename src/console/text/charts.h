// Charts drawn as inline SVG: a labelled scatter with threshold lines and
// quadrant names, horizontal bars against a reference mark, and a step line
// of dated values. Each chart is laid out first by a pure function (what
// goes where, in the chart's own units) and then written; the layouts are
// what the tests check. Every chart has a <title> and a <desc>.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/text/html.h"

struct ChartBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const ChartBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool within(const ChartBox& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
    double area() const { return (right - left) * (bottom - top); }
};

// How wide a text is drawn in the charts' font at this size, erring wide.
double labelWidth(std::string_view utf8, double fontSize);

// A value scale with round steps (1, 2, 2.5 or 5 times a power of ten)
// covering lo..hi.
struct ChartAxis {
    double from = 0, to = 1, step = 1;
    // The place of v between the pixels lo (at from) and hi (at to).
    double at(double v, double lo, double hi) const {
        return lo + (v - from) / (to - from) * (hi - lo);
    }
    std::vector<double> ticks() const;
};
ChartAxis niceAxis(double lo, double hi, int most = 6);

// ---- scatter -----------------------------------------------------------------

struct ScatterPoint {
    std::string label;   // beside the dot
    std::string tooltip; // its <title>
    double x = 0, y = 0;
    std::string cls; // CSS class of the point
    std::string key; // data-key, to find the point again
};

struct ThresholdLine {
    double value = 0;
    std::string name, valueText; // e.g. "Average CM", "9.66"
};

struct ScatterChart {
    std::string title, desc;
    std::string xName, yName;      // axis titles
    std::string xSuffix, yPrefix;  // around tick values: " %", "$"
    std::vector<ScatterPoint> points;
    std::optional<ThresholdLine> xLine, yLine; // vertical at x, horizontal at y
    // Names of the quadrants the threshold lines make: top left, top right,
    // bottom left, bottom right, with their CSS classes.
    std::array<std::string, 4> quadrants, quadrantClasses;
    std::string cls; // CSS class of the chart
};

struct PlacedLabel {
    ChartBox box;
    double x = 0, baseline = 0; // where the text is drawn
    const char* anchor = "start";
    bool leader = false; // set apart from its dot, joined by a line
    bool clear = true;   // false: no free place was found
};

struct ScatterLayout {
    double width = 760, height = 500;
    ChartBox plot;
    ChartAxis x, y;
    double radius = 5, fontSize = 11, quadrantFontSize = 17;
    std::vector<double> dotX, dotY; // by point
    std::vector<PlacedLabel> labels;
    std::array<PlacedLabel, 4> quadrantNames;
    double px(double v) const { return x.at(v, plot.left, plot.right); }
    double py(double v) const { return y.at(v, plot.bottom, plot.top); }
};

// Labels are placed one by one in the points' order, each at the best of
// several places within the plot around its dot (right, left, above, below,
// the diagonals, then farther out with a leader line): clear of every dot,
// the quadrant names and the labels placed before it wherever such a place
// exists, and then preferably not across a threshold line, nearer its own
// dot than any other, and close to it; where none is clear, at the first
// place covering fewest of them (32 or more count alike).
ScatterLayout layoutScatter(const ScatterChart& c);
void writeScatter(Html& h, const ScatterChart& c);

// ---- horizontal bars ---------------------------------------------------------

struct ChartBar {
    std::string label, tooltip, key;
    std::optional<double> value; // none: no bar, only valueText
    std::string valueText;       // at the right of the row
    std::optional<double> mark;  // this bar's own reference mark
    bool over = false;           // stands out
};

struct BarChart {
    std::string title, desc, cls;
    std::string suffix; // after tick values, e.g. " %"
    std::vector<ChartBar> bars;
    std::optional<ThresholdLine> line; // one reference across every bar
    // The key under the bars: what the bars' own marks are, and what a bar
    // that stands out means; "" leaves either out.
    std::string markName, overName;
};

struct BarLayout {
    double width = 760, height = 0;
    ChartBox plot;
    ChartAxis axis;
    double rowHeight = 22, barHeight = 14, fontSize = 11;
    std::vector<double> rowTop;         // by bar
    std::vector<double> barEnd;         // x of each bar's end (plot.left without a value)
    std::vector<std::optional<double>> markX;
    std::optional<double> lineX;
    double px(double v) const { return axis.at(v, plot.left, plot.right); }
};

BarLayout layoutBars(const BarChart& c);
void writeBars(Html& h, const BarChart& c);

// The same a bar at a time, for a chart of very many bars: the chart's
// frame from what it must know of its bars (how many, the widest label, the
// lowest and highest value or mark), then each bar as it comes. The
// layout's per-bar lists stay empty.
struct BarExtent {
    size_t count = 0;
    double widest = 0, lo = 0, hi = 0;
    double fontSize = BarLayout{}.fontSize;
    void take(const ChartBar& b); // all three at once
    void label(std::string_view utf8);
    void value(double v); // a bar's value or mark
};
BarLayout barFrame(const BarChart& c, const BarExtent& e); // c's bars are not looked at
void beginBars(Html& h, const BarChart& c, const BarLayout& L);
void writeBar(Html& h, const BarLayout& L, size_t i, const ChartBar& b); // bar i from the top
void endBars(Html& h, const BarChart& c, const BarLayout& L);

// ---- step line ---------------------------------------------------------------

struct DatedPoint {
    int day = 0;          // a day count
    std::string dayText;  // how the day is written
    double value = 0;
    std::string valueText, tooltip;
};

struct StepChart {
    std::string title, desc, cls;
    std::string yPrefix;
    std::vector<DatedPoint> points; // in time order
    // The line goes on at its last value to this day (e.g. today); 0: it ends
    // at the last point.
    int untilDay = 0;
    std::string untilText;
};

struct StepLayout {
    double width = 360, height = 150;
    ChartBox plot;
    double firstDay = 0, lastDay = 1;
    ChartAxis y;
    std::vector<double> dotX, dotY;
    // The step line: across at each value, then up or down to the next.
    std::vector<std::pair<double, double>> path;
    double px(double day) const {
        return plot.left + (day - firstDay) / (lastDay - firstDay) * (plot.right - plot.left);
    }
    double py(double v) const { return y.at(v, plot.bottom, plot.top); }
};

StepLayout layoutSteps(const StepChart& c);
void writeSteps(Html& h, const StepChart& c);

// ---- changes -----------------------------------------------------------------

// A value that went from one figure to another, e.g. a price.
struct ValueChange {
    std::string name, when, fromText, toText;
    double from = 0, to = 0;
    // (to - from) / from x 100; a change from 0 counts as the largest.
    double percent() const;
};

// The `most` largest rises (up) or falls (!up), largest first, as a table
// of name, when, from, to and the change in percent under these headings.
HtmlTable changeTable(std::string caption, std::vector<std::string> headings,
                      const std::vector<ValueChange>& changes, bool up, size_t most);
// The change in percent as the table shows it: "+12.5 %", "-3.0 %", "new".
std::string changeText(const ValueChange& c);
