// The HTML pages in a real browser: headless Chromium lays each page out,
// and what it drew is checked against the figures of analyse and export
// menu; its screenshot must show the page; tidy must find nothing wrong.
// Run by `make browser-test`, not by `make test`.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "console/text/charts.h"
#include "support/costfiles.h"
#include "support/csvtable.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWindowWidth = 1000, kWindowHeight = 1400;

ProcessRun zarvo(const std::vector<std::string>& args) {
    return runProcess(ZARVO_BIN, args);
}

// A fresh browser profile for each run, removed afterwards.
struct Profile {
    std::string path;
    Profile() {
        std::string t = (fs::temp_directory_path() / "zarvo-chromium-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        path = t;
    }
    ~Profile() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

ProcessRun chromium(const std::string& page, const std::vector<std::string>& what) {
    Profile profile;
    std::vector<std::string> args = {"--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + profile.path,
                                     "--hide-scrollbars",
                                     "--force-device-scale-factor=1",
                                     "--window-size=" + std::to_string(kWindowWidth) + "," +
                                         std::to_string(kWindowHeight)};
    if (geteuid() == 0) args.push_back("--no-sandbox"); // the sandbox refuses to run as root
    args.insert(args.end(), what.begin(), what.end());
    args.push_back("file://" + fs::absolute(page).string());
    ProcessRun r = runProcess("chromium", args);
    EXPECT_EQ(r.status, 0) << "chromium " << page << "\n" << r.err;
    return r;
}

// Where the browser drew each part of each chart, in pixels of the window.
// A copy of the page gets a script that measures and writes the figures
// into the document; the page itself has none.
constexpr const char* kProbe = R"js(<script>
(function () {
  var out = [];
  function mid(b) { return [(b.left + b.right) / 2, (b.top + b.bottom) / 2]; }
  document.querySelectorAll('svg.chart').forEach(function (svg, n) {
    svg.querySelectorAll('line.tick').forEach(function (l) {
      var m = mid(l.getBoundingClientRect());
      var x = l.classList.contains('x');
      out.push(['tick', n, x ? 'x' : 'y', l.dataset.value, x ? m[0] : m[1]].join(' '));
    });
    svg.querySelectorAll('line.threshold').forEach(function (l) {
      var m = mid(l.getBoundingClientRect());
      var x = l.classList.contains('x');
      out.push(['threshold', n, x ? 'x' : 'y', x ? m[0] : m[1]].join(' '));
    });
    svg.querySelectorAll('g.point').forEach(function (g) {
      var c = g.querySelector('circle').getBoundingClientRect();
      var title = g.querySelector('title');
      out.push(['dot', n, g.dataset.key || '-', g.classList[1] || '-', mid(c)[0], mid(c)[1],
                c.width, title ? title.textContent : ''].join(' '));
      var t = g.querySelector('text');
      if (t) {
        var b = t.getBoundingClientRect();
        out.push(['label', n, g.dataset.key, b.left, b.top, b.right, b.bottom].join(' '));
      }
    });
    svg.querySelectorAll('g.bar').forEach(function (g) {
      var r = g.querySelector('rect'), m = g.querySelector('line.mark');
      var b = r ? r.getBoundingClientRect() : null;
      out.push(['bar', n, g.dataset.key, g.classList.contains('over') ? 1 : 0,
                b ? b.left : 'none', b ? b.right : 'none',
                m ? mid(m.getBoundingClientRect())[0] : 'none'].join(' '));
    });
  });
  var pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = out.join('\n');
  document.body.appendChild(pre);
})();
</script>
)js";

struct Drawn {
    struct Tick {
        char axis;
        double value, at;
    };
    struct Dot {
        std::string key, cls;
        double x, y, width;
        std::string title;
    };
    struct Bar {
        std::string key;
        bool over;
        std::optional<double> left, right, mark;
    };
    std::map<int, std::vector<Tick>> ticks;
    std::map<int, std::map<char, double>> thresholds;
    std::map<int, std::vector<Dot>> dots;
    std::map<int, std::map<std::string, ChartBox>> labels;
    std::map<int, std::vector<Bar>> bars;
    std::string dom;

    // A value's place on a chart's axis, from the first and last tick drawn.
    double at(int chart, char axis, double v) const {
        std::vector<Tick> t;
        for (const auto& k : ticks.at(chart))
            if (k.axis == axis) t.push_back(k);
        EXPECT_GE(t.size(), 2u);
        if (t.size() < 2) return 0;
        const Tick &a = t.front(), &b = t.back();
        return a.at + (v - a.value) / (b.value - a.value) * (b.at - a.at);
    }
    // Pixels per unit along a chart's axis.
    double scale(int chart, char axis) const { return std::fabs(at(chart, axis, 1) - at(chart, axis, 0)); }
};

std::optional<double> number(const std::string& s) {
    if (s == "none") return std::nullopt;
    return std::stod(s);
}

Drawn render(const std::string& page) {
    std::string html = slurp(page);
    const size_t end = html.rfind("</body>");
    EXPECT_NE(end, std::string::npos);
    const std::string probe = page + ".probe.html";
    {
        std::ofstream o(probe, std::ios::binary);
        o << html.substr(0, end) << kProbe << html.substr(end);
    }
    ProcessRun r = chromium(probe, {"--dump-dom"});
    fs::remove(probe);
    Drawn d;
    d.dom = r.out;
    const size_t from = r.out.find("<pre id=\"probe\">"), to = r.out.find("</pre>", from);
    EXPECT_NE(from, std::string::npos) << r.out.substr(0, 400);
    if (from == std::string::npos || to == std::string::npos) return d;
    std::istringstream in(r.out.substr(from + 16, to - from - 16));
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string kind;
        int chart = 0;
        w >> kind >> chart;
        if (kind == "tick") {
            Drawn::Tick t{};
            w >> t.axis >> t.value >> t.at;
            d.ticks[chart].push_back(t);
        } else if (kind == "threshold") {
            char axis = 0;
            double at = 0;
            w >> axis >> at;
            d.thresholds[chart][axis] = at;
        } else if (kind == "dot") {
            Drawn::Dot t;
            w >> t.key >> t.cls >> t.x >> t.y >> t.width;
            std::getline(w >> std::ws, t.title);
            d.dots[chart].push_back(t);
        } else if (kind == "label") {
            std::string key;
            ChartBox b;
            w >> key >> b.left >> b.top >> b.right >> b.bottom;
            d.labels[chart][key] = b;
        } else if (kind == "bar") {
            Drawn::Bar b;
            int over = 0;
            std::string l, r2, m;
            w >> b.key >> over >> l >> r2 >> m;
            b.over = over != 0;
            b.left = number(l), b.right = number(r2), b.mark = number(m);
            d.bars[chart].push_back(b);
        }
    }
    return d;
}

// How many sheets of paper the page prints on, at this paper size.
int printedPages(const std::string& page, const std::string& paper) {
    const std::string html = slurp(page);
    const size_t end = html.find("</head>");
    const std::string copy = page + "." + paper + ".html", pdf = copy + ".pdf";
    {
        std::ofstream o(copy, std::ios::binary);
        o << html.substr(0, end) << "<style>@page { size: " << paper << "; }</style>"
          << html.substr(end);
    }
    chromium(copy, {"--no-pdf-header-footer", "--print-to-pdf=" + fs::absolute(pdf).string()});
    const std::string bytes = slurp(pdf);
    fs::remove(copy);
    fs::remove(pdf);
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u) << page;
    int n = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        n += bytes.compare(at, 12, "/Type /Pages") != 0;
    return n;
}

struct Pixels {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(unsigned x, unsigned y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// The page's screenshot, decoded.
Pixels screenshot(const std::string& page) {
    const std::string png = page + ".png";
    chromium(page, {"--screenshot=" + fs::absolute(png).string()});
    Pixels p;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, png.c_str())) {
        ADD_FAILURE() << "no screenshot of " << page;
        return p;
    }
    img.format = PNG_FORMAT_RGBA;
    p.width = img.width, p.height = img.height;
    p.rgba.resize(PNG_IMAGE_SIZE(img));
    EXPECT_TRUE(png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr));
    png_image_free(&img);
    fs::remove(png);
    return p;
}

// The fill colours of the four classes, as the page's style sheet gives them.
const std::map<std::string, std::array<int, 3>> kClassColours = {
    {"star", {0x2e, 0x7d, 0x32}},
    {"plowhorse", {0x15, 0x65, 0xc0}},
    {"puzzle", {0xe6, 0x51, 0x00}},
    {"dog", {0xc6, 0x28, 0x28}}};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void expectValid(const std::string& page) {
    ProcessRun t = runProcess("tidy", {"-e", "-q", page});
    EXPECT_EQ(t.status, 0) << page << "\n" << t.err;
    EXPECT_EQ(t.err, "") << page;
}

// A screenshot that shows the page: plenty of ink, in more than one colour.
void expectNotBlank(const Pixels& p, const std::string& page) {
    ASSERT_EQ(p.width, unsigned(kWindowWidth)) << page;
    size_t ink = 0;
    std::set<uint32_t> colours;
    for (unsigned y = 0; y < p.height; ++y)
        for (unsigned x = 0; x < p.width; ++x) {
            const uint8_t* c = p.at(x, y);
            if (c[0] < 240 || c[1] < 240 || c[2] < 240) ++ink;
            colours.insert(uint32_t(c[0] >> 4) << 8 | uint32_t(c[1] >> 4) << 4 | uint32_t(c[2] >> 4));
        }
    EXPECT_GT(double(ink) / (double(p.width) * p.height), 0.05) << page;
    EXPECT_GT(colours.size(), 20u) << page;
}

// Checks one mix's page against analyse: the matrix (chart 0) has one dot
// per plate where its menu mix % and margin put it, on the right side of
// each threshold line for its class, with labels apart; the totals equal
// analyse's; the screenshot shows each dot in its class's colour.
void checkMixPage(const std::string& mix, int sheets) {
    const std::string page = lower(mix) + ".html";
    ProcessRun r = zarvo({"report", "mix", mix, "-o", page});
    ASSERT_EQ(r.status, 0) << r.err;
    expectValid(page);
    ProcessRun a = zarvo({"analyse", mix, "--csv"});
    ASSERT_EQ(a.status, 0) << a.err;
    const Table t = parseCsv(a.out);
    const size_t plates = t.size() - 2, totals = t.size() - 1;
    ASSERT_GT(plates, 0u);
    ProcessRun text = zarvo({"analyse", mix});
    const std::string from = "High MM % from:             ";
    const size_t at = text.out.find(from);
    ASSERT_NE(at, std::string::npos);
    const std::string threshold =
        text.out.substr(at + from.size(), text.out.find(' ', at + from.size()) - at - from.size());

    const Drawn d = render(page);
    ASSERT_EQ(d.dots.count(0), 1u) << "no matrix drawn";
    const auto& dots = d.dots.at(0);
    ASSERT_EQ(dots.size(), plates);
    // Rounded figures place a dot to within half their last decimal.
    const double sx = d.scale(0, 'x'), sy = d.scale(0, 'y');
    const double tolX = 0.05 * sx + 0.75, tolY = 0.005 * sy + 0.75;
    const double thX = d.thresholds.at(0).at('x'), thY = d.thresholds.at(0).at('y');
    EXPECT_NEAR(thX, d.at(0, 'x', std::stod(threshold)), tolX);
    EXPECT_NEAR(thY, d.at(0, 'y', std::stod(cell(t, totals, "Item CM"))), tolY);
    for (size_t i = 1; i <= plates; ++i) {
        const std::string name = cell(t, i, "Description");
        auto dot = std::find_if(dots.begin(), dots.end(),
                                [&](const Drawn::Dot& x) { return x.key == cell(t, i, "Menu item"); });
        ASSERT_NE(dot, dots.end()) << name;
        EXPECT_NEAR(dot->x, d.at(0, 'x', std::stod(cell(t, i, "Menu mix %"))), tolX) << name;
        EXPECT_NEAR(dot->y, d.at(0, 'y', std::stod(cell(t, i, "Item CM"))), tolY) << name;
        EXPECT_EQ(dot->cls, lower(cell(t, i, "Classification"))) << name;
        const bool highMm = cell(t, i, "MM category") == "High";
        const bool highCm = cell(t, i, "CM category") == "High";
        // At a threshold counts as high: on the line is on its high side.
        if (highMm)
            EXPECT_GE(dot->x, thX - 0.75) << name;
        else
            EXPECT_LT(dot->x, thX + 0.75) << name;
        if (highCm)
            EXPECT_LE(dot->y, thY + 0.75) << name;
        else
            EXPECT_GT(dot->y, thY - 0.75) << name;
    }
    // Labels, as the browser drew them, apart from one another and the dots.
    const auto& labels = d.labels.at(0);
    ASSERT_EQ(labels.size(), plates);
    for (const auto& [key, box] : labels) {
        ChartBox b{box.left + 0.5, box.top + 0.5, box.right - 0.5, box.bottom - 0.5};
        for (const auto& [other, o] : labels)
            if (other != key) {
                EXPECT_FALSE(b.overlaps(o)) << "labels " << key << " and " << other;
            }
        for (const auto& dot : dots) {
            if (dot.key == key) continue;
            const double r = dot.width / 2 - 1;
            EXPECT_FALSE(b.overlaps({dot.x - r, dot.y - r, dot.x + r, dot.y + r}))
                << "label " << key << " over dot " << dot.key;
        }
    }
    for (const char* q : {"Puzzle", "Star", "Dog", "Plowhorse"})
        EXPECT_NE(d.dom.find(std::string(">") + q + "</text>"), std::string::npos) << q;

    // The totals row holds analyse's totals, in order.
    std::string row = "<tr class=\"totals\">\n";
    for (const char* col :
         {"Sold", "Total revenue", "Total cost", "Food cost %", "Total CM", "Item CM"})
        row += "<td class=\"num\">" + cell(t, totals, col) + "</td>\n";
    row += "<td class=\"num\">" + threshold + "</td>\n</tr>";
    EXPECT_NE(d.dom.find(row), std::string::npos) << row;

    // The heading, totals, matrix and worksheet on one sheet of paper, the
    // bars on the next.
    for (const char* paper : {"A4", "letter"}) EXPECT_EQ(printedPages(page, paper), sheets) << paper;

    const Pixels p = screenshot(page);
    expectNotBlank(p, page);
    for (const auto& dot : dots) {
        bool alone = true;
        for (const auto& o : dots)
            if (&o != &dot && std::hypot(o.x - dot.x, o.y - dot.y) < dot.width + 2) alone = false;
        const auto x = unsigned(std::lround(dot.x)), y = unsigned(std::lround(dot.y));
        if (!alone || x >= p.width || y >= p.height) continue;
        const uint8_t* c = p.at(x, y);
        const auto& want = kClassColours.at(dot.cls);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(int(c[k]), want[size_t(k)], 24) << "dot " << dot.key << " at " << x << "," << y;
    }
}

// The menu page against export menu: bars end at each item's food cost %,
// marks stand at its desired food cost %, and exactly the items above it
// stand out.
void checkMenuPage() {
    ProcessRun r = zarvo({"report", "menu", "-o", "menu.html"});
    ASSERT_EQ(r.status, 0) << r.err;
    expectValid("menu.html");
    ProcessRun e = zarvo({"export", "menu"});
    ASSERT_EQ(e.status, 0) << e.err;
    const Table t = parseCsv(e.out);
    const Drawn d = render("menu.html");
    ASSERT_EQ(d.bars.count(0), 1u);
    const auto& bars = d.bars.at(0);
    ASSERT_EQ(bars.size(), t.size() - 1);
    const double tol = 0.05 * d.scale(0, 'x') + 0.75;
    double last = 1e9;
    for (size_t i = 1; i < t.size(); ++i) {
        const std::string name = cell(t, i, "Description");
        auto bar = std::find_if(bars.begin(), bars.end(),
                                [&](const Drawn::Bar& b) { return b.key == cell(t, i, "Number"); });
        ASSERT_NE(bar, bars.end()) << name;
        const double pct = std::stod(cell(t, i, "Food cost %"));
        ASSERT_TRUE(bar->right) << name;
        EXPECT_NEAR(*bar->right, d.at(0, 'x', pct), tol) << name;
        EXPECT_NEAR(*bar->left, d.at(0, 'x', 0), 0.75) << name;
        const double dgp = std::stod(cell(t, i, "Desired gross profit %"));
        if (dgp > 0) {
            ASSERT_TRUE(bar->mark) << name;
            EXPECT_NEAR(*bar->mark, d.at(0, 'x', 100 - dgp), tol) << name;
            EXPECT_EQ(bar->over, std::llround(pct * 10) > std::llround((100 - dgp) * 10)) << name;
        } else {
            EXPECT_FALSE(bar->mark) << name;
            EXPECT_FALSE(bar->over) << name;
        }
    }
    // Highest food cost first.
    for (const auto& b : bars) {
        EXPECT_LE(*b.right, last + 0.01) << b.key;
        last = *b.right;
    }
    expectNotBlank(screenshot("menu.html"), "menu.html");
    for (const char* paper : {"A4", "letter"}) EXPECT_EQ(printedPages("menu.html", paper), 1) << paper;
}

// The price page against history: one step chart per ingredient that
// changed, in number order, each dot at its cost on the chart's scale and
// the dots in date order; the costs those of history.
void checkPricesPage() {
    ProcessRun r = zarvo({"report", "prices", "-o", "prices.html"});
    ASSERT_EQ(r.status, 0) << r.err;
    expectValid("prices.html");
    const Table h = parseCsv(zarvo({"history", "--csv"}).out);
    // Each ingredient's costs: the one before its first change, then each new one.
    std::map<int, std::vector<std::string>> costs;
    for (size_t i = h.size() - 1; i >= 1; --i) {
        if (cell(h, i, "Kind") != "change") continue;
        auto& c = costs[std::stoi(cell(h, i, "Number"))];
        if (c.empty()) c.push_back(cell(h, i, "Old cost"));
        c.push_back(cell(h, i, "New cost"));
    }
    ASSERT_FALSE(costs.empty());
    const Drawn d = render("prices.html");
    ASSERT_EQ(d.dots.size(), costs.size());
    int chart = 0;
    for (const auto& [num, want] : costs) {
        SCOPED_TRACE("ingredient " + std::to_string(num));
        const auto& dots = d.dots.at(chart);
        std::vector<std::string> got;
        double lastX = -1;
        for (const auto& dot : dots) {
            // "2026-03-16: 31.80 (import ...)"
            const std::string value = dot.title.substr(12, dot.title.find_first_of(" ,", 12) - 12);
            got.push_back(value);
            EXPECT_NEAR(dot.y, d.at(chart, 'y', std::stod(value)), 0.005 * d.scale(chart, 'y') + 0.75)
                << dot.title;
            EXPECT_GE(dot.x, lastX) << dot.title;
            lastX = dot.x;
        }
        std::vector<std::string> sortedGot = got, sortedWant = want;
        std::sort(sortedGot.begin(), sortedGot.end());
        std::sort(sortedWant.begin(), sortedWant.end());
        EXPECT_EQ(sortedGot, sortedWant);
        ++chart;
    }
    expectNotBlank(screenshot("prices.html"), "prices.html");
}

} // namespace

TEST(BrowserPages, DemoKitchen) {
    TempDir dir;
    ProcessRun seed = runProcess(ZARVO_SEED, {ZARVO_SAMPLES});
    ASSERT_EQ(seed.status, 0) << seed.err;
    for (const char* mix : {"LUNCHWK", "BANQUET"}) {
        SCOPED_TRACE(mix);
        checkMixPage(mix, 2);
    }
    checkMenuPage();
    // A vendor's price list and two later ones make a history.
    ProcessRun first = zarvo({"import", "prices", std::string(ZARVO_SAMPLES) + "/../vendor/sysco-0316.csv",
                              "--column", "price=Case Price", "--column", "date=Invoice Date"});
    ASSERT_EQ(first.status, 0) << first.err;
    for (const char* list : {"number,price,date\n1,33.10,2026-04-20\n3,99.00,2026-04-20\n",
                             "number,price,date\n1,32.00,2026-05-28\n"}) {
        std::ofstream("list.csv") << list;
        ProcessRun r = zarvo({"import", "prices", "list.csv"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    checkPricesPage();
}

// Names that are markup, code page 437 letters, a plate not sold and one
// sold at a loss.
TEST(BrowserPages, OddPlates) {
    TempDir dir;
    writePlatesKitchen(dir,
                       {{"Burger", 3, 10, 40},
                        {"Soup", 4, 8, 32},
                        {"Lobster", 5, 20, 6},
                        {"Salad", 4, 6, 8},
                        {"Pasta", 3, 9, 14},
                        {"<script>alert(1)</script>", 2, 7, 12},
                        {"A & B \"x\"", 6, 5, 3},
                        {"Jalape\xA4o soup", 1, 6, 0}},
                       1);
    checkMixPage("WEEK", 2);
    const std::string dom = render("week.html").dom;
    // Shown as typed, and no script came of it.
    EXPECT_NE(dom.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(dom.find("A &amp; B \"x\""), std::string::npos);
    EXPECT_NE(dom.find("Jalape\xC3\xB1o soup"), std::string::npos);
    EXPECT_EQ(dom.find("<script>alert"), std::string::npos);
    checkMenuPage();
}
