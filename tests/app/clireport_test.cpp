// zarvo report prices run as the built program: the page of a price history
// made by imports, against what zarvo history says of the same changes.
#include <gtest/gtest.h>

#include "clirun.h"
#include "console/text/html.h"
#include "storage/dates.h"
#include "kitchen/records.h"
#include "support/costfiles.h"
#include "support/harness.h"

using namespace clirun;

namespace {

// Three ingredients priced on 2026-01-02, then three imports: Tomatoes
// 30.00 -> 33.00 -> 31.50 (+5.0 % over all), Flour 20.00 -> 18.00 (-10.0 %),
// Salt <unchanged>; and a plate naming each.
void writePricedKitchen(const TempDir& dir) {
    // Every record carries this date, and it comes back on the page as the start of both periods,
    // "2026-01-02 to ...", and as the date of the dot before the first change.
    const int day = dayNumber(2026, 1, 2);
    // The numbers 1 to 3 are what the import lists refer to. The angle brackets in the flour's
    // name must come out as &lt; and &gt; on the page.
    dir.write(kIngredFile, ingredientRecord(1, "Tomatoes, diced", 30.0, day) +
                               ingredientRecord(2, "Flour <sifted>", 20.0, day) +
                               ingredientRecord(3, "Salt", 5.0, day));
    // Tomatoes stand in both lists, so their period spans two changes: (31.50 - 30.00) / 30.00 =
    // +5.0 %, not the +10.0 % of the first step. Flour changes once, Salt is in neither list.
    const char* lists[] = {"number,price,date\n1,33.00,2026-02-10\n2,18.00,2026-02-10\n",
                           "number,price,date\n1,31.50,2026-03-20\n"};
    for (const char* list : lists) {
        // Both imports read the same file name, so the second list replaces the first and every
        // chart title says "import list.csv".
        dir.write("list.csv", list);
        ProcessRun r = zarvo({"import", "prices", "list.csv"});
        // A fatal assertion leaves just this helper; the calling test goes on and then fails at
        // its own checks.
        ASSERT_EQ(r.status, 0) << r.err;
    }
}

} // namespace

TEST(PriceReport, RisesFallsAndACostChartPerIngredient) {
    TempDir dir;
    writePricedKitchen(dir);
    ProcessRun r = zarvo({"report", "prices"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& page = r.out;
    // rfind from position 0 can match only at the very start, so this asks that the page begins
    // with the doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("<h1>Price changes</h1>"), std::string::npos);
    // Two changes of Tomatoes and one of Flour.
    EXPECT_NE(page.find("3 price changes of 2 ingredients"), std::string::npos);

    // The period's first and last cost of each ingredient, as history has them.
    Table h = csvOf({"history", "--csv"});
    // Keyed by the ingredient number as text. Rows of any other kind are passed over, so the
    // single changes do not get in here.
    std::map<std::string, std::vector<std::string>> period;
    // Row 0 holds the headers.
    for (size_t i = 1; i < h.size(); ++i)
        if (cell(h, i, "Kind") == "period")
            period[cell(h, i, "Number")] = {cell(h, i, "Old cost"), cell(h, i, "New cost"),
                                            cell(h, i, "Change %")};
    ASSERT_EQ(period.size(), 2u);
    // Subscripting a map makes an empty entry for a missing number, which then fails this
    // comparison; the size is checked first because of that.
    EXPECT_EQ(period["1"], (std::vector<std::string>{"30.00", "31.50", "5.0"}));
    EXPECT_EQ(period["2"], (std::vector<std::string>{"20.00", "18.00", "-10.0"}));
    struct Want {
        const char* caption;
        std::string row;
    };
    // The page puts a plus sign before a rise and " %" after the figure, where the history CSV has
    // a bare 5.0. Each period ends on the ingredient's own last change, so Flour's ends in
    // February.
    const Want tables[] = {
        {"Largest rises", "<tr class=\"rise\">\n<th scope=\"row\">1 Tomatoes, diced</th>\n"
                          "<td>2026-01-02 to 2026-03-20</td>\n<td class=\"num\">30.00</td>\n"
                          "<td class=\"num\">31.50</td>\n<td class=\"num\">+5.0 %</td>\n</tr>"},
        {"Largest falls", "<tr class=\"fall\">\n<th scope=\"row\">2 Flour &lt;sifted&gt;</th>\n"
                          "<td>2026-01-02 to 2026-02-10</td>\n<td class=\"num\">20.00</td>\n"
                          "<td class=\"num\">18.00</td>\n<td class=\"num\">-10.0 %</td>\n</tr>"},
    };
    for (const auto& t : tables) {
        const size_t at = page.find(std::string("<caption>") + t.caption + "</caption>");
        ASSERT_NE(at, std::string::npos) << t.caption;
        // The two searches agree when the row's first place on the page is after its caption, so a
        // rise listed above its table fails. They also agree when the row is nowhere, which the
        // next check rules out.
        EXPECT_EQ(page.find(t.row), page.find(t.row, at)) << t.row;
        EXPECT_NE(page.find(t.row, at), std::string::npos) << t.row << "\n" << page;
    }

    // A step chart for each ingredient that changed, none for Salt: a dot
    // for the cost before the first change and one for each change.
    EXPECT_EQ(occurrences(page, "<svg class=\"chart cost\""), 2u);
    // Tomatoes have dots at 30.00, 33.00 and 31.50, Flour at 20.00 and 18.00.
    EXPECT_EQ(occurrences(page, "<g class=\"point dated\">"), 3u + 2u);
    EXPECT_EQ(page.find("Salt"), std::string::npos);
    for (const char* tip : {"<title>2026-01-02: 30.00, before the first change</title>",
                            "<title>2026-02-10: 33.00 (import list.csv)</title>",
                            "<title>2026-03-20: 31.50 (import list.csv)</title>",
                            "<title>2026-02-10: 18.00 (import list.csv)</title>"})
        EXPECT_NE(page.find(tip), std::string::npos) << tip;
    EXPECT_NE(page.find("<caption>Changes of Flour &lt;sifted&gt;</caption>"), std::string::npos);

    // One ingredient, by number or by name.
    for (const char* which : {"2", "flour <sifted>"}) {
        // The name is given in lower case and still has to find "Flour <sifted>".
        ProcessRun one = zarvo({"report", "prices", which});
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_NE(one.out.find("<h1>Price changes of ingredient 2 Flour &lt;sifted&gt;</h1>"),
                  std::string::npos)
            << which;
        EXPECT_EQ(occurrences(one.out, "<svg class=\"chart cost\""), 1u) << which;
        EXPECT_EQ(one.out.find("Tomatoes"), std::string::npos) << which;
    }
}

TEST(PriceReport, NoHistoryIsSaidOnThePage) {
    TempDir dir;
    dir.write(kIngredFile, ingredientRecord(1, "Salt", 5.0, dayNumber(2026, 1, 2)));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out; // on the page; "" for no page
        const char* err;
    };
    // An empty history is no error and ends with 0, an ingredient that does not exist with 1, a
    // wrong command line with 2.
    const Case cases[] = {
        {{"report", "prices"}, 0, "No price changes are recorded. Each change", ""},
        {{"report", "prices", "1"}, 0, "No price changes are recorded for this ingredient.", ""},
        {{"report", "prices", "Pepper"}, 1, "", "no ingredient is \"Pepper\""},
        {{"report", "prices", "--since", "soon"}, 2, "", "--since needs a date"},
        {{"report", "prices", "1", "2"}, 2, "", "unexpected 2"},
    };
    for (const auto& c : cases) {
        ProcessRun r = zarvo(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
        // An empty text here means that standard output must be empty too, not merely that nothing
        // is looked for.
        if (*c.out)
            EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args.back() << "\n" << r.out;
        else
            EXPECT_EQ(r.out, "") << c.args.back();
        // An empty err is found in any text, so the successful cases are not held to a silent
        // standard error.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args.back() << "\n" << r.err;
        EXPECT_EQ(r.out.find("<svg"), std::string::npos);
    }
    // Now there is a history, but its last change is of 2026-03-20, so a period from 2060 on is
    // empty and the message has to name that date.
    writePricedKitchen(dir);
    ProcessRun later = zarvo({"report", "prices", "--since", "2060-01-01"});
    EXPECT_EQ(later.status, 0) << later.err;
    EXPECT_NE(later.out.find("No price changes are recorded since 2060-01-01."), std::string::npos);
}
