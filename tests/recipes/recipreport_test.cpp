// The recipe reports, printed to a memory printer and read back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "catalog/listing.h"
#include "recipes/recipreport.h"
#include "storage/bytes.h"
#include "support/costfiles.h"
#include "support/harness.h"
#include "support/printout.h"

namespace {

const std::string kDate = "03-16-26"; // the headless clock's day

// The 2.80 recipe: 2 x 1.25 and 3 x 0.10, 10 ounces at 95%.
Recipe sauce(int32_t num = 1) {
    // The ingredients cost 2 x 1.25 + 3 x 0.10 = 2.80. Of 10 ounces 95% are usable, which leaves
    // 9.5, so a net ounce costs 2.80 / 9.5 = 0.2947. The expected texts below rest on these
    // figures.
    Recipe r = makeRecipe({num, 10, 95, {{1, 2}, {2, 3}}});
    r.descrip = "Tomato Sauce";
    r.dept = "Sauces";
    r.usedBy = "ounce";
    return r;
}

// Changes the texts and leaves the amounts of sauce(), so block() can describe any recipe made
// here when it prints at multiplier 1.
Recipe named(int32_t num, const std::string& descr, const std::string& dept) {
    Recipe r = sauce(num);
    r.descrip = descr;
    r.dept = dept;
    return r;
}

// RECIPE.DAT and INGRED.DAT in the current directory, and the listing's
// entries of the recipes in that order.
std::vector<uint8_t> kitchen(const TempDir& dir, const std::vector<Recipe>& recipes) {
    dir.write("INGRED.DAT", costedIngredientFile(std::vector<double>{1.25, 0.10}));
    std::string file;
    std::vector<uint8_t> entries;
    for (const Recipe& r : recipes) {
        RecipeBytes b = encodeRecord(r);
        file.append(reinterpret_cast<const char*>(b.data()), b.size());
        // Declared inside the loop so that each entry starts from zeros and nothing of the
        // previous recipe is left in it.
        uint8_t e[kListingEntryLen] = {};
        putText(e, 25, r.descrip);
        putText(e + 25, 8, r.dept);
        // The entry carries the recipe's own number, which has to equal its position in
        // RECIPE.DAT; the tests therefore number their recipes from 1 in list order.
        putI32(e + kListingNumAt, r.recipNum);
        entries.insert(entries.end(), e, e + kListingEntryLen);
    }
    dir.write("RECIPE.DAT", file);
    return entries;
}

// Choice 1 is a single recipe, 2 a department and 3 all recipes. The selection is the text that
// goes with the choice: it is printed on the date line, and for a department it also holds the
// name to match. The layout has no margins and 60 lines to a page.
PrintChoice choiceOf(int choice, const std::string& selection, char style = 'S', float m = 1,
                     char notes = 'N', char headings = 'A') {
    PrintChoice c;
    c.choice = choice;
    c.selection = selection;
    c.settings.layout = {0, 0, 60, notes, headings, style};
    c.settings.multiplier = m;
    return c;
}

// Prints one report through a harness and a memory printer of its own, so the result holds the
// bytes of this report alone. The data files must already have been written by kitchen().
std::string printed(std::span<const uint8_t> entries, int position, const PrintChoice& c) {
    Headless h;
    OnPort<> lpt(h.printers);
    PrintRun run = printRunFor(c, {22, 45, 49}, h.ctx(ScreenColors{}));
    printRecipes(h.files, run, entries, position, c);
    return lpt->received;
}

// Lines end in line feed and then carriage return, in that order, and the byte-for-byte
// comparisons depend on it.
const std::string kHeadings =
    "  |----- Description -----|                                 TOTAL       NET   \n\r"
    "             USAGE   RECIPE  GROSS    YIELD     NET         BATCH     PORTION \n\r"
    "    DEPT     UNIT    MLTPLR   QTY   (USABLE%)   QTY         COST       COST   \n\r"
    "  ----------------------------------------------------------------------------\n\r";

// The selection is padded to 33 characters. A longer one would make the unsigned subtraction wrap
// round, so callers must stay within 33.
std::string dateLine(const std::string& selection) {
    return "  Report date " + kDate + "     Recipe(s): " + selection +
           std::string(33 - selection.size(), ' ') + "\n\r";
}

// Three printed lines: the description, the figures of sauce() at multiplier 1, and a blank one.
// The page arithmetic in the tests counts 3 lines for a recipe for this reason.
std::string block(const std::string& descr, const std::string& dept) {
    return "  " + padTo(descr, 25) + "\n\r" + "  " + padTo(dept, 8) +
           "  ounce     1.0      10.0   95.0%       9.5      $2.8000     $0.2947\n\r\n\r";
}

} // namespace

TEST(RecipeReport, SummaryOfAllPagesByteForByte) {
    TempDir dir;
    Headless h;
    std::vector<Recipe> list;
    for (int i = 1; i <= 18; ++i)
        list.push_back(named(i, "Recipe " + std::to_string(100 + i), "Sauces"));
    auto entries = kitchen(dir, list);

    // Page 1: date line, blank, headings (lines 3-6), 17 blocks (7-57), one
    // blank (58), the footer (59); page 2 repeats the headings only.
    std::string want = dateLine("All Recipes") + "\n\r" + kHeadings;
    for (int i = 1; i <= 17; ++i) want += block("Recipe " + std::to_string(100 + i), "Sauces");
    want += "\n\r" + std::string(36, ' ') + "Page  1\r\f";
    want += kHeadings + block("Recipe 118", "Sauces");
    for (int line = 8; line < 59; ++line) want += "\n\r";
    want += std::string(36, ' ') + "Page  2\r\f";
    EXPECT_EQ(printed(entries, 1, choiceOf(3, "All Recipes")), want);

    // Headings on the first page only: page 2 starts with the next block.
    std::string first = printed(entries, 1, choiceOf(3, "All Recipes", 'S', 1, 'N', 'F'));
    auto pages = printedPages(first);
    ASSERT_EQ(pages.size(), 2u);
    // There are neither a date line nor headings above it, so the block is the very first line of
    // the page.
    EXPECT_EQ(pages[1][0], "  Recipe 118               ");
}

// Cost and net quantity grow by the same factor, so the cost of a portion stays the same: 5.60 /
// 19.0 and 1.40 / 4.75 both give 0.2947.
TEST(RecipeReport, MultiplierScalesThePrintoutOnly) {
    TempDir dir;
    Headless h;
    auto entries = kitchen(dir, {sauce()});
    std::string before = dir.read("RECIPE.DAT");
    struct Case {
        float m;
        std::string numbers;
    };
    // At 0.5 the net quantity is 4.75 and prints as 4.8, while the portion cost is still worked
    // out from the unrounded amount.
    const Case cases[] = {
        {1, "  Sauces    ounce     1.0      10.0   95.0%       9.5      $2.8000     $0.2947"},
        {2, "  Sauces    ounce     2.0      20.0   95.0%      19.0      $5.6000     $0.2947"},
        {0.5f, "  Sauces    ounce     0.5       5.0   95.0%       4.8      $1.4000     $0.2947"},
    };
    for (const auto& c : cases) {
        auto lines = printedLines(printed(entries, 1, choiceOf(1, "Tomato Sauce", 'S', c.m)));
        // Date line, blank and four headings are indexes 0 to 5, the description is 6 and the
        // figures 7. The assertion guards the indexing below.
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[7], c.numbers) << c.m;
        EXPECT_EQ(lines.back(), "<FF>") << "a report of one ends with a form feed only";
    }
    // The multiplier is applied to the recipe in memory; the record in the file must keep its own
    // quantities.
    EXPECT_EQ(dir.read("RECIPE.DAT"), before);
}

// At multiplier 2 the lines become 4.00 x 1.25 = 5.00 and 6.00 x 0.10 = 0.60, together 5.60. The
// gross and net lines end in a lone carriage return, so the colon and the number are printed over
// the same paper line.
TEST(RecipeReport, DetailPageByteForByte) {
    TempDir dir;
    Headless h;
    Recipe r = sauce();
    // The second of the three notes is the one filled in. It shows because the report is asked for
    // with notes 'Y', and it is padded to 74 characters.
    r.note2 = "Simmer slowly.";
    auto entries = kitchen(dir, {r});
    std::string want =
        "     Report date: " + kDate + "\n\r\n\r\n\r" +
        "     Description: Tomato Sauce             \n\r" + "     Department : Sauces  " +
        std::string(27, ' ') + "Recipe multiplier:  2.0\n\r\n\r" +
        "        DESCRIPTION           DEPT       QTY     UNIT   @ UNIT COST =   TOTAL  \n\r" +
        " ------------------------------------------------------------------------------\n\r" +
        " Ingredient 1             " + "  " + "        " + "  " + "    4.00" + "  " + "ounce  " +
        "  " + "   $1.2500" + "     $5.0000\n\r" + " Ingredient 2             " + "  " +
        "        " + "  " + "    6.00" + "  " + "ounce  " + "  " + "   $0.1000" +
        "     $0.6000\n\r" + " " + std::string(78, '-') + "\n\r" +
        "                                            Total recipe food cost:     $5.6000\n\r\n\r" +
        "                                              Recipe usage unit is:     ounce  \n\r" +
        "                                      ounce(s) per batch (gross)\r" +
        "                                                                  :     20.0\n\r" +
        "                                               Yield (net usable%):     95.0%\n\r" +
        "                                        ounce(s) per batch (net)\r" +
        "                                                                  :     19.0\n\r" +
        "                                       Cost per net usable ounce  :     "
        "$0.2947\n\r\n\r\n\r" +
        "   Simmer slowly." + std::string(74 - 14, ' ') + "\n\r" + "\n\r\f";
    EXPECT_EQ(printed(entries, 1, choiceOf(1, "Tomato Sauce", 'D', 2, 'Y')), want);
}

// A port set to UTF-8 text gets the same page as a print system's text:
// LF line ends, the lines printed over merged, the form feed kept.
TEST(RecipeReport, DetailPageAsTextForAPrintSystem) {
    TempDir dir;
    Headless h;
    Recipe r = sauce();
    // The bytes 0x96 and 0x82 are u circumflex and e acute in code page 437, the encoding of the
    // stored text; the file must show them as UTF-8.
    r.note2 = "Simmer slowly, \x96 la caf\x82.";
    auto entries = kitchen(dir, {r});
    // The environment names the file that stands in for port 1 and asks for text in UTF-8. Both
    // variables have to be set before the port is set up below.
    setenv("ZARVO_LPT1", (dir.path() + "/report.txt").c_str(), 1);
    setenv("ZARVO_LPT1_TEXT", "UTF-8", 1);
    setPrinterPort(h.printers, 1, nullptr);
    PrintRun run = printRunFor(choiceOf(1, "Tomato Sauce", 'D', 2, 'Y'), {22, 45, 49}, h.ctx(ScreenColors{}));
    printRecipes(h.files, run, entries, 1, choiceOf(1, "Tomato Sauce", 'D', 2, 'Y'));
    // Ends the job before the file is read back, so that the whole report is in it.
    printerEndJob(h.printers, 1);
    // The environment belongs to the whole process. It is cleared and the port set up once more,
    // so that later tests do not print to this file.
    unsetenv("ZARVO_LPT1");
    unsetenv("ZARVO_LPT1_TEXT");
    setPrinterPort(h.printers, 1, nullptr);
    const std::string text = dir.read("report.txt");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("     Report date: " + kDate + "\n\n\n     Description: Tomato Sauce", 0), 0u) << text;
    // The overprinted lines must come out as one. The label ends at column 64 in both cases and
    // the colon stands at 66, so two blanks lie between them.
    for (const std::string& line :
         {"\n" + std::string(38, ' ') + "ounce(s) per batch (gross)" + std::string(2, ' ') + ":     20.0\n",
          "\n" + std::string(40, ' ') + "ounce(s) per batch (net)" + std::string(2, ' ') + ":     19.0\n",
          std::string("\n   Simmer slowly, \xC3\xBB la caf\xC3\xA9.")})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The note's line end, one blank line, and the form feed that closes the page.
    EXPECT_EQ(text.substr(text.size() - 3), "\n\n\f");
}

// A line that cannot be costed prints as the recipe screen shows it: its
// ingredient's description, or "Missing ingredient #n" when there is none,
// with "*BROKEN*" in the department column, and costs nothing.
TEST(RecipeReport, ALineWithoutItsIngredientPrintsAndCostsNothing) {
    // The three ways a line can fail to be costed, all made on the recipe's second line; the first
    // stays good, so that the total shows what is still counted.
    struct Case {
        const char* what;
        int32_t num;
        bool freeSlot, damaged;
        std::string descr;
    };
    const Case cases[] = {
        {"beyond INGRED.DAT", 9, false, false, "Missing ingredient #9    "},
        {"a free slot", 2, true, false, "Missing ingredient #2    "},
        {"a cost that is no number", 2, false, true, "Ingredient 2             "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Headless h;
        Recipe r = sauce();
        // INGRED.DAT has two records, so number 9 lies past its end, while number 2 exists and is
        // spoiled below in the file itself.
        r.ingrNum[1] = c.num;
        auto entries = kitchen(dir, {r});
        // Overwrites the file from kitchen() with a second ingredient that is a free slot (made
        // with NAN) or has an infinite cost. With the infinite cost the record is still there, so
        // its description and unit can be printed.
        if (c.freeSlot || c.damaged)
            dir.write("INGRED.DAT", costedIngredientFile(std::vector<double>{1.25, c.damaged ? INFINITY : NAN}));
        auto lines = printedLines(printed(entries, 1, choiceOf(1, "Tomato Sauce", 'D')));
        ASSERT_GT(lines.size(), 10u) << c.what;
        // Index 8 is the first ingredient and 9 the broken one. Its quantity of 3.00 still prints;
        // the unit is blank when there is no record to take it from.
        EXPECT_EQ(lines[9], " " + c.descr + "  *BROKEN*  " + "    3.00" + "  " + (c.damaged ? "ounce  " : "       ") +
                                "  " + "   $0.0000" + "     $0.0000")
            << c.what;
        // The total is the first line alone, 2 x 1.25 = 2.50. An infinite cost must not spread
        // into the sum.
        EXPECT_EQ(lines[11].substr(67), "     $2.5000") << c.what;
    }
}

// The name is compared over its full width of 8 with blanks at the end, so "Soup" does not take in
// "Soups" as a comparison of the first letters would.
TEST(RecipeReport, DepartmentMatchesAllEightCharactersInAnyCase) {
    TempDir dir;
    Headless h;
    auto entries = kitchen(dir, {named(1, "Minestrone", "Soup"), named(2, "Bisque", "SOUP"),
                                 named(3, "Chowder", "Soups"), named(4, "Gazpacho", "soup")});
    // Both styles have to select the same recipes, in the order of the entries.
    for (char style : {'S', 'D'}) {
        std::vector<std::string> got;
        for (const auto& l : printedLines(printed(entries, 1, choiceOf(2, "Dept=Soup    ", style))))
            for (const char* d : {"Minestrone", "Bisque", "Chowder", "Gazpacho"})
                if (l.find(d) != std::string::npos) got.push_back(d);
        EXPECT_EQ(got, (std::vector<std::string>{"Minestrone", "Bisque", "Gazpacho"})) << style;
    }
}

TEST(RecipeReport, ChoicesFromTheHighlightedEntry) {
    TempDir dir;
    auto entries = kitchen(dir, {named(1, "Minestrone", "Soup"), named(2, "Bisque", "Soups")});
    // The texts come in the order of the choice numbers 1, 2 and 3 and keep their field widths: 25
    // characters for the description, 8 for the department after "Dept=".
    auto c = recipeReportChoices(entries, 2);
    EXPECT_EQ(
        c, (std::vector<std::string>{"Bisque                   ", "Dept=Soups   ", "All Recipes"}));
}

// A recipe must fit on the page together with its notes: its first line plus its non-blank notes
// plus 3 has to stay below 60, or it starts a new page.
TEST(RecipeReport, PageBreakCountsTheNonBlankNotesWhenPrinted) {
    // 16 blocks without notes fill lines 7-54; the 17th recipe starts on 55.
    struct Case {
        char notes;
        std::string note1, note3;
        size_t pages; // the last recipe is on the last page
    };
    const Case cases[] = {
        {'Y', "", "Keep warm.", 1},          // 55 + 1 + 3 < 60
        {'Y', "Strain.", "Keep warm.", 2},   // 55 + 2 + 3 = 60
        {'y', "Strain.", "Keep warm.", 2},
        {'N', "Strain.", "Keep warm.", 1},   // notes not printed count 0
    };
    for (const auto& c : cases) {
        TempDir dir;
        Headless h;
        std::vector<Recipe> list;
        for (int i = 1; i <= 17; ++i) list.push_back(named(i, "Recipe " + std::to_string(100 + i), "Sauces"));
        list.back().note1 = c.note1;
        // Blanks alone do not make a note. Were this one counted, the first case would reach 55 +
        // 2 + 3 = 60 and break the page.
        list.back().note2 = "   ";
        list.back().note3 = c.note3;
        auto entries = kitchen(dir, list);
        auto pages = printedPages(printed(entries, 1, choiceOf(3, "All Recipes", 'S', 1, c.notes)));
        ASSERT_EQ(pages.size(), c.pages) << c.notes << " " << c.note1;
        const auto& last = pages.back();
        // Finds the last recipe on the last page, which tells a moved recipe from a second page
        // that holds notes alone.
        EXPECT_NE(std::find(last.begin(), last.end(), "  Recipe 117               "), last.end());
        // The footer ends in a carriage return without a line feed, and printedPages shows that as
        // "<CR>".
        EXPECT_EQ(last.back(), std::string(36, ' ') + "Page  " + std::to_string(c.pages) + "<CR>");
    }
}
