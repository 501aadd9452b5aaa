#include "console/text/charts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "console/text/numtext.h"

namespace {

constexpr const char* kSvgNs = "http://www.w3.org/2000/svg";

// The text's top and bottom around its baseline, as a share of the font size.
constexpr double kAscent = 0.95, kDescent = 0.26;

std::string num(double v) { return svgNumber(v); }

// Decimals a tick needs to show its step exactly (at most three).
int stepDecimals(double step) {
    for (int d = 0; d < 3; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
    }
    return 3;
}

std::string tickText(double v, int decimals) {
    std::string t = fixedPointText(v, decimals);
    return t.empty() ? "0" : t;
}

void beginSvg(Html& h, std::string_view cls, double width, double height, std::string_view title,
              std::string_view desc) {
    h.open("svg", {{"class", cls.empty() ? std::string("chart") : "chart " + std::string(cls)},
                   {"viewBox", "0 0 " + num(width) + " " + num(height)},
                   {"role", "img"},
                   {"xmlns", kSvgNs}});
    h.leaf("title", title);
    h.out += '\n';
    h.leaf("desc", desc);
}

void line(Html& h, const char* cls, double x1, double y1, double x2, double y2,
          HtmlAttrs more = {}) {
    std::vector<HtmlAttr> a{{"class", cls}, {"x1", num(x1)}, {"y1", num(y1)},
                            {"x2", num(x2)}, {"y2", num(y2)}};
    a.insert(a.end(), more.begin(), more.end());
    h.empty("line", a);
}

void text(Html& h, const std::string& cls, double x, double y, const char* anchor,
          std::string_view utf8) {
    h.leaf("text", utf8,
           {{"class", cls}, {"x", num(x)}, {"y", num(y)}, {"text-anchor", anchor}});
}

// Tick lines and values across the plot for each step of an axis: under
// it for a horizontal axis, at its left for a vertical one.
void xTicks(Html& h, const ChartBox& P, const ChartAxis& a, const std::string& suffix) {
    const int d = stepDecimals(a.step);
    for (double v : a.ticks()) {
        const double x = a.at(v, P.left, P.right);
        line(h, "tick x", x, P.top, x, P.bottom + 4, {{"data-value", tickText(v, d)}});
        text(h, "tick x", x, P.bottom + 17, "middle", tickText(v, d) + suffix);
    }
}

void yTicks(Html& h, const ChartBox& P, const ChartAxis& a, const std::string& prefix) {
    const int d = stepDecimals(a.step);
    for (double v : a.ticks()) {
        const double y = a.at(v, P.bottom, P.top);
        line(h, "tick y", P.left - 4, y, P.right, y, {{"data-value", tickText(v, d)}});
        text(h, "tick y", P.left - 7, y + 4, "end", prefix + tickText(v, d));
    }
}

void frame(Html& h, const ChartBox& P) {
    h.empty("rect", {{"class", "frame"},
                     {"x", num(P.left)},
                     {"y", num(P.top)},
                     {"width", num(P.right - P.left)},
                     {"height", num(P.bottom - P.top)}});
}

// What a clear place costs: crossing a threshold line, standing nearer
// another dot than its own, and standing apart from its dot. A place that
// covers a dot, a quadrant name or another label is taken only when no
// place is clear.
constexpr double kCross = 12, kNearer = 25, kFar = 30;
// Covering this many things is as bad as covering more: in a crowd that
// dense, counting on buys nothing one could read.
constexpr int kCoverCounted = 32;

double boxDistance(const ChartBox& b, double x, double y) {
    return std::hypot(std::max({b.left - x, 0.0, x - b.right}),
                      std::max({b.top - y, 0.0, y - b.bottom}));
}

// The box of a text of this width drawn at x (by its anchor) on a baseline.
ChartBox textBox(double x, double baseline, const char* anchor, double width, double fs) {
    const std::string_view a = anchor;
    const double left = a == "start" ? x : a == "end" ? x - width : x - width / 2;
    return {left, baseline - kAscent * fs, left + width, baseline + kDescent * fs};
}

} // namespace

double labelWidth(std::string_view s, double fontSize) {
    // Advance widths of a wide sans-serif (DejaVu Sans, Verdana), rounded up.
    double em = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) == 0x80) continue; // within a character
        double w = 0.66;
        if (b >= 0x80) {
            w = 0.80;
        } else if (b == ' ') {
            w = 0.34;
        } else if (std::string_view("iljI!|.,:;'`").find(char(b)) != std::string_view::npos) {
            w = 0.34;
        } else if (std::string_view("frt()[]{}-/\\").find(char(b)) != std::string_view::npos) {
            w = 0.45;
        } else if (b == 'm' || b == 'w' || b == 'M' || b == 'W' || b == '%' || b == '@') {
            w = 1.02;
        } else if (b >= 'A' && b <= 'Z') {
            w = 0.80;
        } else if (b == '&' || b == '<' || b == '>' || b == '=' || b == '+' || b == '~' ||
                   b == '#') {
            w = 0.86;
        } else if (b == '"') {
            w = 0.48;
        }
        em += w;
    }
    return em * fontSize;
}

std::vector<double> ChartAxis::ticks() const {
    std::vector<double> t;
    const int n = int(std::llround((to - from) / step));
    for (int i = 0; i <= n; ++i) {
        double v = from + step * i;
        if (std::fabs(v) < step * 1e-9) v = 0;
        t.push_back(v);
    }
    return t;
}

ChartAxis niceAxis(double lo, double hi, int most) {
    if (!std::isfinite(lo)) lo = 0;
    if (!std::isfinite(hi)) hi = lo + 1;
    if (hi < lo) std::swap(lo, hi);
    if (hi - lo < 1e-9) hi = lo + 1;
    most = std::max(most, 1);
    const double rough = (hi - lo) / most;
    const double mag = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * mag;
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * mag >= rough * (1 - 1e-9)) {
            step = m * mag;
            break;
        }
    ChartAxis a;
    a.step = step;
    a.from = std::floor(lo / step + 1e-9) * step;
    a.to = std::ceil(hi / step - 1e-9) * step;
    if (a.to <= a.from) a.to = a.from + step;
    return a;
}

// ---- scatter -----------------------------------------------------------------

namespace {

// Axes from 0 (or below) past the outermost dots and thresholds, with room
// beyond the outermost dots for their labels.
void scatterAxes(const ScatterChart& c, ScatterLayout& L) {
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    for (const auto& p : c.points) {
        xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
        ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
    }
    if (c.xLine) xlo = std::min(xlo, c.xLine->value), xhi = std::max(xhi, c.xLine->value);
    if (c.yLine) ylo = std::min(ylo, c.yLine->value), yhi = std::max(yhi, c.yLine->value);
    xhi += (xhi - xlo) * 0.08;
    yhi += (yhi - ylo) * 0.08;
    if (ylo < 0) ylo -= (yhi - ylo) * 0.05;
    L.x = niceAxis(xlo, xhi, 6);
    L.y = niceAxis(ylo, yhi, 6);
}

// The quadrant names in the plot's corners; the places of those shown are
// taken.
void placeQuadrantNames(const ScatterChart& c, ScatterLayout& L, std::vector<ChartBox>& taken) {
    const double qfs = L.quadrantFontSize;
    const ChartBox& P = L.plot;
    const double qx[4] = {P.left + 8, P.right - 8, P.left + 8, P.right - 8};
    const double qy[4] = {P.top + 6 + kAscent * qfs, P.top + 6 + kAscent * qfs,
                          P.bottom - 6 - kDescent * qfs, P.bottom - 6 - kDescent * qfs};
    const char* qa[4] = {"start", "end", "start", "end"};
    for (int q = 0; q < 4; ++q) {
        PlacedLabel& n = L.quadrantNames[size_t(q)];
        n.x = qx[q], n.baseline = qy[q], n.anchor = qa[q];
        // Drawn in bold: a little wider than labelWidth says.
        n.box = textBox(n.x, n.baseline, n.anchor, 1.15 * labelWidth(c.quadrants[size_t(q)], qfs),
                        qfs);
        if (!c.quadrants[size_t(q)].empty()) taken.push_back(n.box);
    }
}

// Boxes found by where they lie: the plot cut into square cells, each
// listing the boxes that reach into it (a dot, only in the cell of its
// centre), so that a place is weighed against the boxes near it and not
// against every one. A box beyond the plot counts in the border cells, so
// none is ever missed.
struct BoxGrid {
    ChartBox area;
    double cell = 24;
    int columns = 1, rows = 1;
    std::vector<std::vector<uint32_t>> cells;
    std::vector<uint32_t> seen; // by box: the last look-up that found it
    uint32_t lookUp = 0;

    explicit BoxGrid(const ChartBox& a) : area(a) {
        columns = std::max(1, int(std::ceil((a.right - a.left) / cell)));
        rows = std::max(1, int(std::ceil((a.bottom - a.top) / cell)));
        cells.resize(size_t(columns) * size_t(rows));
    }
    int column(double x) const {
        const double c = std::floor((x - area.left) / cell);
        return std::isnan(c) ? 0 : int(std::clamp(c, 0.0, double(columns - 1)));
    }
    int row(double y) const {
        const double r = std::floor((y - area.top) / cell);
        return std::isnan(r) ? 0 : int(std::clamp(r, 0.0, double(rows - 1)));
    }
    // visit(cell) for each cell b reaches, until one returns false.
    template <class Visit> void eachCell(const ChartBox& b, Visit&& visit) {
        for (int r = row(b.top), r1 = row(b.bottom); r <= r1; ++r)
            for (int c = column(b.left), c1 = column(b.right); c <= c1; ++c)
                if (!visit(cells[size_t(r) * size_t(columns) + size_t(c)])) return;
    }
    void add(const ChartBox& b, uint32_t index) {
        eachCell(b, [&](std::vector<uint32_t>& in) {
            in.push_back(index);
            return true;
        });
        seen.push_back(0);
    }
    // visit(box) for each box in the cells b reaches, once, until it
    // returns false.
    template <class Visit> void near(const ChartBox& b, Visit&& visit) {
        if (++lookUp == 0) std::fill(seen.begin(), seen.end(), 0), lookUp = 1;
        eachCell(b, [&](const std::vector<uint32_t>& in) {
            for (uint32_t i : in) {
                if (seen[i] == lookUp) continue;
                seen[i] = lookUp;
                if (!visit(i)) return false;
            }
            return true;
        });
    }
};

// What a label's place is weighed against: the dots, the places taken and
// the threshold lines, the dots and places also by where they lie.
struct Obstacles {
    explicit Obstacles(const ChartBox& plot) : dotGrid(plot), takenGrid(plot) {}
    std::vector<ChartBox> dots, taken, lines;
    BoxGrid dotGrid, takenGrid;
    void take(const ChartBox& b) {
        takenGrid.add(b, uint32_t(taken.size()));
        taken.push_back(b);
    }
    void addDot(const ChartBox& b) {
        const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        dotGrid.add({cx, cy, cx, cy}, uint32_t(dots.size()));
        dots.push_back(b);
    }
    // The dots whose centres lie within reach of b (and a few more: a
    // pixel's margin keeps rounding from losing one), until visit returns
    // false.
    template <class Visit> void dotsNear(const ChartBox& b, double reach, Visit&& visit) {
        reach += 1;
        dotGrid.near({b.left - reach, b.top - reach, b.right + reach, b.bottom + reach}, visit);
    }
};

// The threshold lines: a label across one is hard to read, though crossing
// one weighs less than covering a dot or a label.
std::vector<ChartBox> thresholdLines(const ScatterChart& c, const ScatterLayout& L) {
    std::vector<ChartBox> lines;
    if (c.xLine) {
        const double lx = L.px(c.xLine->value);
        lines.push_back({lx - 1, L.plot.top, lx + 1, L.plot.bottom});
    }
    if (c.yLine) {
        const double ly = L.py(c.yLine->value);
        lines.push_back({L.plot.left, ly - 1, L.plot.right, ly + 1});
    }
    return lines;
}

// Every dot's place, and the box it covers.
std::vector<ChartBox> placeDots(const ScatterChart& c, ScatterLayout& L) {
    std::vector<ChartBox> dots(c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
        L.dotX.push_back(L.px(c.points[i].x));
        L.dotY.push_back(L.py(c.points[i].y));
        const double r = L.radius + 1;
        dots[i] = {L.dotX[i] - r, L.dotY[i] - r, L.dotX[i] + r, L.dotY[i] + r};
    }
    return dots;
}

// The places around dot i a label may take, in order of preference: right,
// left, above, below, the diagonals, then the same farther out with a
// leader line.
std::vector<PlacedLabel> labelPlaces(const ScatterLayout& L, size_t i, double w) {
    const double cx = L.dotX[i], cy = L.dotY[i], fs = L.fontSize;
    const double h = (kAscent + kDescent) * fs;
    std::vector<PlacedLabel> cands;
    for (int k = 0; k < 3; ++k) {
        const double g = L.radius + 3 + k * 14, d = g * 0.72;
        auto add = [&](double left, double top, const char* anchor) {
            PlacedLabel p;
            p.box = {left, top, left + w, top + h};
            const std::string_view a = anchor;
            p.x = a == "start" ? left : a == "end" ? left + w : left + w / 2;
            p.baseline = top + kAscent * fs;
            p.anchor = anchor;
            p.leader = k > 0;
            cands.push_back(p);
        };
        add(cx + g, cy - h / 2, "start");      // right
        add(cx - g - w, cy - h / 2, "end");    // left
        add(cx - w / 2, cy - g - h, "middle"); // above
        add(cx - w / 2, cy + g, "middle");     // below
        add(cx + d, cy - d - h, "start");      // above right
        add(cx + d, cy + d, "start");          // below right
        add(cx - d - w, cy - d - h, "end");    // above left
        add(cx - d - w, cy + d, "end");        // below left
    }
    return cands;
}

// The cost of the label of dot i at place `index` of its places: what it
// covers, the lines it crosses, the other dots nearer to it than its own,
// and how far out it is.
// How many dots (other than its own), quadrant names and labels the label
// of dot i covers at this place, counted up to `most`.
int covered(const ScatterLayout& L, Obstacles& o, size_t i, const ChartBox& box, int most) {
    int n = 0;
    // The look-up stops once `most` are found.
    o.dotsNear(box, L.radius + 1, [&](uint32_t j) {
        if (j != i && box.overlaps(o.dots[j])) ++n;
        return n < most;
    });
    if (n < most)
        o.takenGrid.near(box, [&](uint32_t t) {
            if (box.overlaps(o.taken[t])) ++n;
            return n < most;
        });
    return n;
}

// What a clear place `index` of the label of dot i costs; one that already
// costs `enough` is not worth finishing, as every part adds.
double clearCost(const ScatterLayout& L, Obstacles& o, size_t i, const PlacedLabel& p, size_t index,
                 double enough) {
    double sc = (p.leader ? kFar * double(index / 8) : 0) + double(index % 8);
    for (const auto& l : o.lines)
        if (p.box.overlaps(l)) sc += kCross;
    if (sc >= enough) return sc;
    // A label nearer another dot than its own reads as that dot's; such a
    // dot lies within that distance of the label.
    const double own = boxDistance(p.box, L.dotX[i], L.dotY[i]);
    o.dotsNear(p.box, own, [&](uint32_t j) {
        const double x = L.dotX[j], y = L.dotY[j];
        if (j != i && std::max({p.box.left - x, x - p.box.right, p.box.top - y, y - p.box.bottom}) < own &&
            boxDistance(p.box, x, y) < own)
            sc += kNearer;
        return true;
    });
    return sc;
}

// A label wider than the room anywhere: kept inside the plot at its right.
void keepInside(PlacedLabel& p, const ChartBox& inner) {
    const double shift = std::max(inner.left - p.box.left, std::min(0.0, inner.right - p.box.right));
    p.box.left += shift, p.box.right += shift, p.x += shift;
    const double lift = std::max(inner.top - p.box.top, std::min(0.0, inner.bottom - p.box.bottom));
    p.box.top += lift, p.box.bottom += lift, p.baseline += lift;
}

// The cheapest clear place within the plot for the label of dot i; with
// none clear, the one covering fewest things, the first of them.
PlacedLabel placeLabel(const ScatterChart& c, const ScatterLayout& L, Obstacles& o, size_t i) {
    const std::vector<PlacedLabel> cands = labelPlaces(L, i, labelWidth(c.points[i].label, L.fontSize));
    const ChartBox& P = L.plot;
    const ChartBox inner{P.left + 2, P.top + 2, P.right - 2, P.bottom - 2};
    const PlacedLabel* best = nullptr;
    int fewest = kCoverCounted + 1;
    double bestScore = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < cands.size(); ++k) {
        if (!cands[k].box.within(inner)) continue;
        // Past the fewest so far, the count does not matter.
        const int n = covered(L, o, i, cands[k].box, fewest == 0 ? 1 : std::min(fewest, kCoverCounted));
        if (n > 0) {
            if (n < fewest) best = &cands[k], fewest = n;
            continue;
        }
        const double sc = clearCost(L, o, i, cands[k], k, bestScore);
        if (fewest > 0 || sc < bestScore) best = &cands[k], bestScore = sc, fewest = 0;
    }
    PlacedLabel chosen = best ? *best : cands[0];
    if (!best) keepInside(chosen, inner);
    chosen.clear = best && fewest == 0;
    return chosen;
}

} // namespace

ScatterLayout layoutScatter(const ScatterChart& c) {
    ScatterLayout L;
    L.plot = {72, 44, 640, 440};
    scatterAxes(c, L);
    Obstacles o(L.plot);
    std::vector<ChartBox> names;
    placeQuadrantNames(c, L, names);
    for (const ChartBox& b : names) o.take(b);
    o.lines = thresholdLines(c, L);
    for (const ChartBox& d : placeDots(c, L)) o.addDot(d);
    for (size_t i = 0; i < c.points.size(); ++i) {
        L.labels.push_back(placeLabel(c, L, o, i));
        o.take(L.labels.back().box);
    }
    return L;
}

void writeScatter(Html& h, const ScatterChart& c) {
    const ScatterLayout L = layoutScatter(c);
    const ChartBox& P = L.plot;
    beginSvg(h, c.cls, L.width, L.height, c.title, c.desc);

    const double lx = c.xLine ? L.px(c.xLine->value) : 0;
    const double ly = c.yLine ? L.py(c.yLine->value) : 0;
    if (c.xLine && c.yLine) {
        h.open("g", {{"class", "quadrants"}});
        const ChartBox q[4] = {{P.left, P.top, lx, ly},
                               {lx, P.top, P.right, ly},
                               {P.left, ly, lx, P.bottom},
                               {lx, ly, P.right, P.bottom}};
        for (size_t i = 0; i < 4; ++i)
            h.empty("rect", {{"class", "quadrant " + c.quadrantClasses[i]},
                             {"x", num(q[i].left)},
                             {"y", num(q[i].top)},
                             {"width", num(q[i].right - q[i].left)},
                             {"height", num(q[i].bottom - q[i].top)}});
        h.close();
    }

    h.open("g", {{"class", "grid"}});
    xTicks(h, P, L.x, c.xSuffix);
    yTicks(h, P, L.y, c.yPrefix);
    frame(h, P);
    text(h, "axis-name", (P.left + P.right) / 2, L.height - 12, "middle", c.xName);
    const double my = (P.top + P.bottom) / 2;
    h.leaf("text", c.yName,
           {{"class", "axis-name"},
            {"x", "18"},
            {"y", num(my)},
            {"text-anchor", "middle"},
            {"transform", "rotate(-90 18 " + num(my) + ")"}});
    h.close();

    if (c.xLine || c.yLine) {
        h.open("g", {{"class", "thresholds"}});
        if (c.xLine) {
            line(h, "threshold x", lx, P.top - 4, lx, P.bottom, {{"data-value", c.xLine->valueText}});
            const std::string t = c.xLine->name + " " + c.xLine->valueText;
            const double w = labelWidth(t, L.fontSize);
            const double x = std::clamp(lx, w / 2 + 2, L.width - w / 2 - 2);
            text(h, "threshold-name x", x, P.top - 10, "middle", t);
        }
        if (c.yLine) {
            line(h, "threshold y", P.left, ly, P.right + 4, ly, {{"data-value", c.yLine->valueText}});
            text(h, "threshold-name y", P.right + 8, ly - 3, "start", c.yLine->name);
            text(h, "threshold-name y", P.right + 8, ly + 12, "start", c.yLine->valueText);
        }
        h.close();
    }

    for (size_t q = 0; q < 4; ++q) {
        if (c.quadrants[q].empty()) continue;
        const PlacedLabel& n = L.quadrantNames[q];
        h.leaf("text", c.quadrants[q],
               {{"class", "quadrant-name " + c.quadrantClasses[q]},
                {"x", num(n.x)},
                {"y", num(n.baseline)},
                {"text-anchor", n.anchor}});
    }

    h.open("g", {{"class", "points"}});
    for (size_t i = 0; i < c.points.size(); ++i) {
        const ScatterPoint& p = c.points[i];
        const PlacedLabel& l = L.labels[i];
        h.open("g", {{"class", "point " + p.cls}, {"data-key", p.key}});
        h.leaf("title", p.tooltip);
        h.out += '\n';
        h.empty("circle", {{"cx", num(L.dotX[i])}, {"cy", num(L.dotY[i])}, {"r", num(L.radius)}});
        if (l.leader) {
            // From the dot's edge to the label's nearest side.
            const double tx = std::clamp(L.dotX[i], l.box.left, l.box.right);
            const double ty = std::clamp(L.dotY[i], l.box.top, l.box.bottom);
            const double dx = tx - L.dotX[i], dy = ty - L.dotY[i];
            const double len = std::hypot(dx, dy);
            if (len > L.radius + 1)
                line(h, "leader", L.dotX[i] + dx / len * L.radius, L.dotY[i] + dy / len * L.radius,
                     tx, ty);
        }
        text(h, "label", l.x, l.baseline, l.anchor, p.label);
        h.close();
    }
    h.close();
    h.close();
}

// ---- horizontal bars ---------------------------------------------------------

void BarExtent::take(const ChartBar& b) {
    ++count;
    label(b.label);
    if (b.value) value(*b.value);
    if (b.mark) value(*b.mark);
}

void BarExtent::label(std::string_view utf8) {
    widest = std::max(widest, labelWidth(utf8, fontSize));
}

void BarExtent::value(double v) {
    if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
}

BarLayout barFrame(const BarChart& c, const BarExtent& e) {
    BarLayout L;
    const double top = c.line ? 34 : 18;
    L.plot = {std::clamp(e.widest + 16, 110.0, 300.0), top, L.width - 92,
              top + double(std::max<size_t>(e.count, 1)) * L.rowHeight};
    const bool key = !c.markName.empty() || !c.overName.empty();
    L.height = L.plot.bottom + 26 + (key ? 24 : 0);
    double lo = e.lo, hi = e.hi;
    if (c.line && std::isfinite(c.line->value)) lo = std::min(lo, c.line->value), hi = std::max(hi, c.line->value);
    hi += (hi - lo) * 0.04;
    L.axis = niceAxis(lo, hi, 5);
    if (c.line) L.lineX = L.px(c.line->value);
    return L;
}

namespace {

double barEnd(const BarLayout& L, const ChartBar& b) {
    return b.value && std::isfinite(*b.value) ? L.px(*b.value) : L.px(0);
}

std::optional<double> markX(const BarLayout& L, const ChartBar& b) {
    return b.mark && std::isfinite(*b.mark) ? std::optional<double>(L.px(*b.mark)) : std::nullopt;
}

} // namespace

BarLayout layoutBars(const BarChart& c) {
    BarExtent e;
    for (const auto& b : c.bars) e.take(b);
    BarLayout L = barFrame(c, e);
    for (size_t i = 0; i < c.bars.size(); ++i) {
        L.rowTop.push_back(L.plot.top + double(i) * L.rowHeight);
        L.barEnd.push_back(barEnd(L, c.bars[i]));
        L.markX.push_back(markX(L, c.bars[i]));
    }
    return L;
}

void beginBars(Html& h, const BarChart& c, const BarLayout& L) {
    beginSvg(h, c.cls, L.width, L.height, c.title, c.desc);
    h.open("g", {{"class", "grid"}});
    xTicks(h, L.plot, L.axis, c.suffix);
    h.close();
    h.open("g", {{"class", "bars"}});
}

void writeBar(Html& h, const BarLayout& L, size_t i, const ChartBar& b) {
    const ChartBox& P = L.plot;
    const double zero = L.px(0), end = barEnd(L, b);
    const std::optional<double> mark = markX(L, b);
    const double y = P.top + double(i) * L.rowHeight, mid = y + L.rowHeight / 2;
    h.open("g", {{"class", b.over ? "bar over" : "bar"}, {"data-key", b.key}});
    h.leaf("title", b.tooltip);
    h.out += '\n';
    text(h, "label", P.left - 8, mid + 4, "end", b.label);
    if (b.value && std::isfinite(*b.value)) {
        const double x0 = std::min(zero, end), x1 = std::max(zero, end);
        h.empty("rect", {{"x", num(x0)},
                         {"y", num(mid - L.barHeight / 2)},
                         {"width", num(x1 - x0)},
                         {"height", num(L.barHeight)}});
    }
    if (mark) line(h, "mark", *mark, y + 1, *mark, y + L.rowHeight - 1);
    text(h, "value", L.width - 8, mid + 4, "end", b.valueText);
    h.close();
}

void endBars(Html& h, const BarChart& c, const BarLayout& L) {
    const ChartBox& P = L.plot;
    h.close();
    const double zero = L.px(0);
    line(h, "axis", zero, P.top, zero, P.bottom);
    if (c.line) {
        line(h, "threshold x", *L.lineX, P.top - 6, *L.lineX, P.bottom,
             {{"data-value", c.line->valueText}});
        const std::string t = c.line->name + " " + c.line->valueText;
        const double w = labelWidth(t, L.fontSize);
        text(h, "threshold-name x", std::clamp(*L.lineX, w / 2 + 2, L.width - w / 2 - 2),
             P.top - 12, "middle", t);
    }
    if (!c.markName.empty() || !c.overName.empty()) {
        h.open("g", {{"class", "key"}});
        double x = P.left;
        const double y = L.height - 14;
        if (!c.markName.empty()) {
            line(h, "mark", x + 4, y - 9, x + 4, y + 3);
            text(h, "label", x + 12, y, "start", c.markName);
            x += 12 + labelWidth(c.markName, L.fontSize) + 24;
        }
        if (!c.overName.empty()) {
            h.empty("rect", {{"class", "over"},
                             {"x", num(x)},
                             {"y", num(y - 9)},
                             {"width", "14"},
                             {"height", "12"}});
            text(h, "label", x + 20, y, "start", c.overName);
        }
        h.close();
    }
    h.close();
}

void writeBars(Html& h, const BarChart& c) {
    const BarLayout L = layoutBars(c);
    beginBars(h, c, L);
    for (size_t i = 0; i < c.bars.size(); ++i) writeBar(h, L, i, c.bars[i]);
    endBars(h, c, L);
}

// ---- step line ---------------------------------------------------------------

StepLayout layoutSteps(const StepChart& c) {
    StepLayout L;
    L.plot = {60, 12, 348, 128};
    if (c.points.empty()) return L;
    double lo = c.points[0].value, hi = lo;
    for (const auto& p : c.points) lo = std::min(lo, p.value), hi = std::max(hi, p.value);
    const double pad = hi > lo ? (hi - lo) * 0.12 : std::max(std::fabs(hi) * 0.1, 1.0);
    L.y = niceAxis(lo - pad, hi + pad, 4);
    L.firstDay = c.points.front().day;
    L.lastDay = std::max<double>(c.points.back().day, c.untilDay);
    if (L.lastDay <= L.firstDay) L.lastDay = L.firstDay + 1;
    for (size_t i = 0; i < c.points.size(); ++i) {
        const double x = L.px(c.points[i].day), y = L.py(c.points[i].value);
        if (i > 0) L.path.emplace_back(x, L.dotY.back());
        L.path.emplace_back(x, y);
        L.dotX.push_back(x);
        L.dotY.push_back(y);
    }
    const double end = L.px(L.lastDay);
    if (end > L.dotX.back()) L.path.emplace_back(end, L.dotY.back());
    return L;
}

void writeSteps(Html& h, const StepChart& c) {
    const StepLayout L = layoutSteps(c);
    const ChartBox& P = L.plot;
    beginSvg(h, c.cls, L.width, L.height, c.title, c.desc);
    if (!c.points.empty()) {
        h.open("g", {{"class", "grid"}});
        yTicks(h, P, L.y, c.yPrefix);
        frame(h, P);
        text(h, "tick x", P.left, P.bottom + 17, "start", c.points.front().dayText);
        const std::string& last = c.untilDay > c.points.back().day && !c.untilText.empty()
                                      ? c.untilText
                                      : c.points.back().dayText;
        if (c.points.size() > 1 || c.untilDay > c.points.back().day)
            text(h, "tick x", P.right, P.bottom + 17, "end", last);
        h.close();
        std::string pts;
        for (const auto& [x, y] : L.path) {
            if (!pts.empty()) pts += ' ';
            pts += num(x);
            pts += ',';
            pts += num(y);
        }
        h.empty("polyline", {{"class", "step"}, {"points", pts}});
        h.open("g", {{"class", "points"}});
        for (size_t i = 0; i < c.points.size(); ++i) {
            h.open("g", {{"class", "point dated"}});
            h.leaf("title", c.points[i].tooltip);
            h.out += '\n';
            h.empty("circle", {{"cx", num(L.dotX[i])}, {"cy", num(L.dotY[i])}, {"r", "3.5"}});
            h.close();
        }
        h.close();
    }
    h.close();
}

// ---- changes -----------------------------------------------------------------

double ValueChange::percent() const {
    if (from == 0) return to > 0 ? std::numeric_limits<double>::infinity()
                         : to < 0 ? -std::numeric_limits<double>::infinity()
                                  : 0;
    return (to - from) / std::fabs(from) * 100.0;
}

std::string changeText(const ValueChange& c) {
    const double p = c.percent();
    if (std::isinf(p)) return "new";
    std::string t = fixedPointText(p, 1);
    if (p > 0 && t != "0.0") t = "+" + t;
    return t + " %";
}

HtmlTable changeTable(std::string caption, std::vector<std::string> headings,
                      const std::vector<ValueChange>& changes, bool up, size_t most) {
    std::vector<const ValueChange*> picked;
    for (const auto& c : changes)
        if (up ? c.percent() > 0 : c.percent() < 0) picked.push_back(&c);
    std::stable_sort(picked.begin(), picked.end(), [](const ValueChange* a, const ValueChange* b) {
        return std::fabs(a->percent()) > std::fabs(b->percent());
    });
    if (picked.size() > most) picked.resize(most);
    HtmlTable t;
    t.caption = std::move(caption);
    t.headings = std::move(headings);
    t.numeric = {false, false, true, true, true};
    t.rowHeadings = true;
    for (const ValueChange* c : picked)
        t.rows.push_back({{c->name, c->when, c->fromText, c->toText, changeText(*c)},
                          up ? "rise" : "fall"});
    return t;
}
