// Chart geometry: where dots, bars and steps go for given figures, and
// labels that keep clear of one another.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "console/text/charts.h"
#include "support/harness.h"

namespace {

// Sixteen plates as a lunch week spreads them: menu mix % and margin.
ScatterChart lunchWeek() {
    const struct {
        const char* name;
        double mm, cm;
    } plates[] = {{"Classic cheeseburger", 13.9, 9.70},   {"Bacon cheeseburger", 9.4, 10.55},
                  {"Spaghetti marinara", 5.7, 11.25},     {"Chicken alfredo", 7.0, 16.25},
                  {"Shrimp scampi", 3.3, 19.05},          {"Chicken soup, cup", 8.6, 4.21},
                  {"Tomato basil soup, bowl", 4.6, 6.43}, {"Caesar salad", 3.8, 8.67},
                  {"Chicken Caesar salad", 8.1, 12.55},   {"House salad", 5.1, 6.79},
                  {"Chicken wings, ten", 6.3, 9.59},      {"Basket of fries", 11.6, 4.25},
                  {"Lemon tart", 4.0, 6.70},              {"Vanilla sundae", 3.5, 5.96},
                  {"Braised pork plate", 2.2, 18.28},     {"Seared salmon", 2.8, 20.68}};
    ScatterChart c;
    c.title = "Matrix";
    c.desc = "Plates";
    // The value places the line and the text is only shown: the line stands at 4.375 while the
    // label reads "4.4 %".
    c.xLine = ThresholdLine{4.375, "High MM from", "4.4 %"};
    c.yLine = ThresholdLine{9.66, "Average CM", "9.66"};
    c.quadrants = {"Puzzle", "Star", "Dog", "Plowhorse"};
    c.quadrantClasses = {"puzzle", "star", "dog", "plowhorse"};
    int key = 0;
    // The counter is raised before it is used, so the keys run from "1" to "16" in the order
    // above. The class is "star" for every point, whatever its quadrant, so a test cannot tell
    // quadrants apart by it.
    for (const auto& p : plates)
        c.points.push_back({p.name, p.name, p.mm, p.cm, "star", std::to_string(++key)});
    return c;
}

} // namespace

TEST(Charts, RoundAxes) {
    struct Case {
        double lo, hi;
        int most;
        double from, to, step;
    };
    // The expected steps are the least of 1, 2, 2.5, 5 or 10 times a power of ten that is not
    // below (hi - lo) / most, and the ends move outward to multiples of the step. For -3.2 to 7.9
    // with 5, 11.1 / 5 = 2.22 gives 2.5 and the ends -5 and 10. That makes six steps, so "most"
    // guides the step and is no strict cap on their number. An empty range, 0 to 0, comes out as 0
    // to 1.
    const Case cases[] = {
        {0, 9.3, 6, 0, 10, 2},      {0, 21.6, 6, 0, 25, 5},   {0, 0, 6, 0, 1, 0.2},
        {-3.2, 7.9, 5, -5, 10, 2.5}, {12.5, 13.1, 4, 12.4, 13.2, 0.2}, {0, 100, 5, 0, 100, 20},
    };
    for (const auto& c : cases) {
        ChartAxis a = niceAxis(c.lo, c.hi, c.most);
        EXPECT_NEAR(a.from, c.from, 1e-9) << c.lo << ".." << c.hi;
        EXPECT_NEAR(a.to, c.to, 1e-9) << c.lo << ".." << c.hi;
        EXPECT_NEAR(a.step, c.step, 1e-9) << c.lo << ".." << c.hi;
        // Both ends carry a tick, hence the extra one: -5 to 10 by 2.5 is six steps and seven
        // ticks. The quotient is rounded because 0.8 / 0.2 built from binary fractions may fall
        // just short of 4, and cutting it off would lose a tick.
        EXPECT_EQ(a.ticks().size(), size_t(std::llround((c.to - c.from) / c.step)) + 1);
    }
}

// Dots stand where their figures say on a plot from (72, 44) to (640, 440):
// x 0..25 (the largest 20 with room for its label), y 0..12.
TEST(Charts, DotsAtTheirFigures) {
    ScatterChart c;
    const struct {
        // The plot is 568 wide and 396 high, and y grows downward on the page. So x = 10 gives 72
        // + 10 / 25 * 568 = 299.2, and y = 5 gives 440 - 5 / 12 * 396 = 275.
        double x, y, px, py;
    } want[] = {{0, 0, 72, 440}, {10, 5, 299.2, 275}, {20, 10, 526.4, 110}, {2.5, 12, 128.8, 44}};
    for (const auto& w : want) c.points.push_back({"P", "P", w.x, w.y, "", ""});
    // The fourth entry is no dot. It only checks px() and py() directly further down, and its 12
    // must stay out of the figures from which the y scale is made, whose largest is then 10.
    c.points.pop_back();
    c.xLine = ThresholdLine{10, "", ""};
    ScatterLayout L = layoutScatter(c);
    EXPECT_DOUBLE_EQ(L.x.to, 25);
    EXPECT_DOUBLE_EQ(L.y.to, 12);
    for (size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_NEAR(L.dotX[i], want[i].px, 1e-9) << i;
        EXPECT_NEAR(L.dotY[i], want[i].py, 1e-9) << i;
    }
    EXPECT_NEAR(L.px(2.5), want[3].px, 1e-9);
    EXPECT_NEAR(L.py(12), want[3].py, 1e-9);
    // A plate on the threshold sits on its line; one not sold, on the axis.
    EXPECT_DOUBLE_EQ(L.dotX[1], L.px(c.xLine->value));
    EXPECT_DOUBLE_EQ(L.dotX[0], L.plot.left);

    // Negative margins widen the scale below zero.
    c.points.push_back({"Loss", "", 1, -4, "", ""});
    // The scales depend on all points together, so a new point needs a new layout; the positions
    // in the old one no longer hold.
    L = layoutScatter(c);
    // Strictly below -4: the lowest dot needs some room under it and may not stand on the edge of
    // the scale.
    EXPECT_LT(L.y.from, -4);
    EXPECT_GE(L.dotY.back(), L.plot.top);
    EXPECT_LE(L.dotY.back(), L.plot.bottom);
}

TEST(Charts, LabelsKeepClear) {
    const ScatterChart c = lunchWeek();
    const ScatterLayout L = layoutScatter(c);
    // Labels and points go by the same index, so the loop below may only run when their numbers
    // agree.
    ASSERT_EQ(L.labels.size(), c.points.size());
    const ChartBox inner{L.plot.left, L.plot.top, L.plot.right, L.plot.bottom};
    for (size_t i = 0; i < L.labels.size(); ++i) {
        const ChartBox& b = L.labels[i].box;
        // Sixteen plates leave room for all, so here no label may fall back to a place that covers
        // something.
        EXPECT_TRUE(L.labels[i].clear) << c.points[i].label;
        EXPECT_TRUE(b.within(inner)) << c.points[i].label;
        // The box must be as wide as the text is measured at the layout's font size. With narrower
        // boxes the overlap checks below would pass while the drawn texts collide.
        EXPECT_NEAR(b.right - b.left, labelWidth(c.points[i].label, L.fontSize), 1e-9);
        // Runs over all other plates, not just the earlier ones, because label i against dot j is
        // a different check from label j against dot i.
        for (size_t j = 0; j < L.labels.size(); ++j) {
            if (j == i) continue;
            EXPECT_FALSE(b.overlaps(L.labels[j].box))
                << c.points[i].label << " / " << c.points[j].label;
            const double r = L.radius;
            // The dot counts as the square around its circle, which is slightly stricter than the
            // circle itself at the corners.
            const ChartBox dot{L.dotX[j] - r, L.dotY[j] - r, L.dotX[j] + r, L.dotY[j] + r};
            EXPECT_FALSE(b.overlaps(dot)) << c.points[i].label << " over " << c.points[j].label;
        }
        for (const auto& q : L.quadrantNames)
            EXPECT_FALSE(b.overlaps(q.box)) << c.points[i].label;
        // Close to its own dot.
        EXPECT_LT(std::hypot((b.left + b.right) / 2 - L.dotX[i], (b.top + b.bottom) / 2 - L.dotY[i]),
                  b.right - b.left + 40)
            << c.points[i].label;
    }

    // Forty plates on one spot: no room for all, yet every label is placed
    // within the plot, and those called clear are.
    ScatterChart crowd;
    for (int i = 0; i < 40; ++i) crowd.points.push_back({"Plate " + std::to_string(i), "", 5, 5, "", ""});
    const ScatterLayout C = layoutScatter(crowd);
    ASSERT_EQ(C.labels.size(), 40u);
    size_t clear = 0;
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_TRUE(C.labels[i].box.within(C.plot)) << i;
        // A label that found no free place is still within the plot but may cover others, so only
        // the clear ones go on to the overlap check.
        if (!C.labels[i].clear) continue;
        ++clear;
        // A clear label is held against every label before it, clear or not.
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(C.labels[i].box.overlaps(C.labels[j].box));
    }
    // At least five labels are clear and at least one is not, so neither outcome of the placing
    // goes untested.
    EXPECT_GT(clear, 4u);
    EXPECT_LT(clear, 40u);
}

// Two hundred plates over the whole plot, as a large mix spreads them:
// every label within the plot, and each one called clear covers no dot,
// no quadrant name and no other label.
TEST(Charts, ACrowdOfPlates) {
    // The lunch week lends its threshold lines and quadrant names; only its plates are replaced.
    ScatterChart c = lunchWeek();
    c.points.clear();
    // The fixed seed and the plain remainders give the same plates with every standard library,
    // which the distribution classes would not promise. The figures run from 0 to 14.95 across and
    // from -2 to 17.98 up, so some margins are negative.
    std::mt19937 spread(27);
    for (int i = 0; i < 200; ++i)
        c.points.push_back({"Item " + std::to_string(spread() % 100000), "", double(spread() % 300) / 20,
                            double(spread() % 1000) / 50 - 2, "", ""});
    const ScatterLayout L = layoutScatter(c);
    ASSERT_EQ(L.labels.size(), c.points.size());
    size_t clear = 0;
    for (size_t i = 0; i < L.labels.size(); ++i) {
        const ChartBox& b = L.labels[i].box;
        EXPECT_TRUE(b.within(L.plot)) << i;
        if (!L.labels[i].clear) continue;
        ++clear;
        for (const auto& q : L.quadrantNames) EXPECT_FALSE(b.overlaps(q.box)) << i;
        for (size_t j = 0; j < L.labels.size(); ++j) {
            if (j == i) continue;
            // Dots are taken one unit larger than drawn, so a clear label has to keep a small gap
            // and not merely avoid touching.
            const double r = L.radius + 1;
            EXPECT_FALSE(b.overlaps({L.dotX[j] - r, L.dotY[j] - r, L.dotX[j] + r, L.dotY[j] + r})) << i << " " << j;
            if (j < i) {
                EXPECT_FALSE(b.overlaps(L.labels[j].box)) << i << " " << j;
            }
        }
    }
    EXPECT_GT(clear, 20u) << clear;
    EXPECT_LT(clear, 200u) << clear;
}

TEST(Charts, ScatterAsSvg) {
    ScatterChart c = lunchWeek();
    // Label and tooltip end up in different elements, so each gets its own markup characters to be
    // escaped.
    c.points[0].label = "<script>";
    c.points[0].tooltip = "A & B \"x\"";
    Html h;
    writeScatter(h, c);
    const std::string& s = h.out;
    // Searching backward from position 0 can only match at the very start, so this asks whether
    // the output begins with the text.
    EXPECT_EQ(s.rfind("<svg class=\"chart\" viewBox=\"0 0 760 500\" role=\"img\"", 0), 0u) << s;
    EXPECT_NE(s.find("<title>Matrix</title>\n<desc>Plates</desc>"), std::string::npos);
    EXPECT_EQ(occurrences(s, "<g class=\"point "), 16u);
    EXPECT_EQ(occurrences(s, "<circle "), 16u);
    EXPECT_NE(s.find("<title>A &amp; B &quot;x&quot;</title>"), std::string::npos);
    EXPECT_NE(s.find(">&lt;script&gt;</text>"), std::string::npos);
    EXPECT_EQ(s.find("<script"), std::string::npos);
    // The name and figure of the upright line form one text, while those of the level line are two
    // separate ones.
    for (const char* q : {">Puzzle<", ">Star<", ">Dog<", ">Plowhorse<", ">Average CM<", ">9.66<",
                          ">High MM from 4.4 %<"})
        EXPECT_NE(s.find(q), std::string::npos) << q;
    EXPECT_EQ(s.substr(s.size() - 7), "</svg>\n");
}

TEST(Charts, BarsAgainstMarks) {
    BarChart c;
    c.title = "Food cost";
    c.desc = "Bars";
    // The three bars cover the combinations: a value with a mark, a value without one, and a mark
    // without a value. Only the first carries the flag for being over its mark.
    c.bars = {{"Steak", "", "1", 37.2, "37.2 %", 37.0, true},
              {"Soup", "", "2", 10, "10.0 %", std::nullopt, false},
              {"Tart", "", "3", std::nullopt, "not sold", 25.0, false}};
    c.line = ThresholdLine{22.3, "Mix", "22.3 %"};
    c.markName = "desired";
    c.overName = "above";
    const BarLayout L = layoutBars(c);
    EXPECT_DOUBLE_EQ(L.axis.from, 0);
    EXPECT_DOUBLE_EQ(L.axis.to, 40);
    EXPECT_GE(L.plot.left, labelWidth("Steak", L.fontSize) + 8);
    ASSERT_EQ(L.barEnd.size(), 3u);
    // Worked out from the plot's edges rather than with px(), so that the mapping itself is
    // checked: 37.2 of 40 is 0.93 of the width.
    EXPECT_NEAR(L.barEnd[0], L.plot.left + 37.2 / 40 * (L.plot.right - L.plot.left), 1e-9);
    EXPECT_NEAR(L.barEnd[1], L.plot.left + 0.25 * (L.plot.right - L.plot.left), 1e-9);
    EXPECT_DOUBLE_EQ(L.barEnd[2], L.plot.left); // no bar
    EXPECT_NEAR(*L.markX[0], L.px(37), 1e-9);
    EXPECT_FALSE(L.markX[1]);
    EXPECT_NEAR(*L.lineX, L.px(22.3), 1e-9);
    for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(L.rowTop[i], L.plot.top + double(i) * L.rowHeight);
    EXPECT_GE(L.height, L.plot.bottom + 40);

    Html h;
    writeBars(h, c);
    EXPECT_EQ(occurrences(h.out, "<g class=\"bar over\""), 1u);
    // The closing quote keeps this from counting the group of the bar that is over.
    EXPECT_EQ(occurrences(h.out, "<g class=\"bar\""), 2u);
    EXPECT_EQ(occurrences(h.out, "<rect x="), 2u); // the unsold plate has none
    EXPECT_EQ(occurrences(h.out, "<line class=\"mark\""), 3u); // two bars and the key
    EXPECT_NE(h.out.find(">not sold<"), std::string::npos);
}

TEST(Charts, StepLine) {
    StepChart c;
    c.title = "Salt";
    c.desc = "Cost";
    c.points = {{100, "04-10", 2.0, "2.00", "a"}, {110, "04-20", 2.5, "2.50", "b"},
                {130, "05-10", 2.25, "2.25", "c"}};
    c.untilDay = 140;
    c.untilText = "05-20";
    const StepLayout L = layoutSteps(c);
    const double x0 = L.plot.left, x1 = L.px(110), x2 = L.px(130), x3 = L.plot.right;
    // A price holds until the next one starts, so each change adds two corners, one at the old
    // height and one at the new. With both ends, three prices give six points, the last reaching
    // to untilDay at the right edge.
    const std::vector<std::pair<double, double>> want = {
        {x0, L.py(2.0)}, {x1, L.py(2.0)}, {x1, L.py(2.5)},
        {x2, L.py(2.5)}, {x2, L.py(2.25)}, {x3, L.py(2.25)}};
    ASSERT_EQ(L.path.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(L.path[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(L.path[i].second, want[i].second, 1e-9) << i;
    }
    // Days are spaced by their number, not evenly by point: (110 - 100) / (140 - 100) = 0.25.
    EXPECT_NEAR(x1, L.plot.left + 0.25 * (L.plot.right - L.plot.left), 1e-9);
    EXPECT_LE(L.y.from, 2.0);
    EXPECT_GE(L.y.to, 2.5);
    Html h;
    writeSteps(h, c);
    EXPECT_EQ(occurrences(h.out, "<polyline class=\"step\""), 1u);
    EXPECT_EQ(occurrences(h.out, "<circle "), 3u);
    EXPECT_NE(h.out.find(">04-10<"), std::string::npos);
    EXPECT_NE(h.out.find(">05-20<"), std::string::npos);

    // One price alone is one dot on a level line.
    c.points.resize(1);
    // The end now lies before the only day, 100, so the days span no range; the line must still
    // get two ends.
    c.untilDay = 0;
    const StepLayout one = layoutSteps(c);
    ASSERT_EQ(one.path.size(), 2u);
    EXPECT_DOUBLE_EQ(one.path[0].second, one.path[1].second);
}

TEST(Charts, RisesAndFalls) {
    // Flour and Milk rise, Eggs and Cream fall, Salt stays as it is and belongs in neither table,
    // and Saffron starts from zero, where no percentage can be worked out.
    const std::vector<ValueChange> changes = {
        {"Flour", "", "2.00", "3.00", 2, 3},   {"Eggs", "", "4.00", "3.00", 4, 3},
        {"Saffron", "", "0.00", "9.00", 0, 9}, {"Salt", "", "5.00", "5.00", 5, 5},
        {"Milk", "", "1.00", "1.10", 1, 1.1},  {"Cream", "", "2.00", "1.00", 2, 1}};
    // The limit of 2 cuts off Milk with its 10 %. Saffron comes first, as "new", ahead of any
    // percentage.
    HtmlTable up = changeTable("Rises", {"Item", "When", "From", "To", "Change"}, changes, true, 2);
    ASSERT_EQ(up.rows.size(), 2u);
    EXPECT_EQ(up.rows[0].cells[0], "Saffron");
    EXPECT_EQ(up.rows[0].cells[4], "new");
    EXPECT_EQ(up.rows[1].cells[0], "Flour");
    EXPECT_EQ(up.rows[1].cells[4], "+50.0 %");
    // Cream and Eggs both fall by 1.00, so their order shows that the share counts: 1 / 2 is 50 %,
    // 1 / 4 only 25 %. The limit of 5 is a cap and adds no rows.
    HtmlTable down = changeTable("Falls", {"Item", "When", "From", "To", "Change"}, changes, false, 5);
    ASSERT_EQ(down.rows.size(), 2u);
    EXPECT_EQ(down.rows[0].cells[0], "Cream");
    EXPECT_EQ(down.rows[0].cells[4], "-50.0 %");
    EXPECT_EQ(down.rows[1].cells[4], "-25.0 %");
    EXPECT_EQ(down.headings.size(), 5u);
}
