#include "recipes/recipreport.h"

#include <array>
#include <optional>

#include "catalog/listing.h"
#include "catalog/recordtexts.h"
#include "console/text/numtext.h"
#include "storage/dates.h"
#include "recipes/linetexts.h"
#include "kitchen/costing.h"
#include "kitchen/costtables.h"
#include "recipes/reciplst.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/randomio.h"
#include "storage/recgather.h"

namespace {

std::string pic(float v, std::string_view mask) {
    return picture(v, mask);
}
std::string pic(double v, std::string_view mask) {
    return picture(v, mask);
}

// The three notes as stored.
std::array<std::string_view, 3> notesOf(const uint8_t* r) {
    return {stored<&Recipe::note1>(r), stored<&Recipe::note2>(r), stored<&Recipe::note3>(r)};
}

void appendNotes(std::vector<std::string>& out, const uint8_t* r) {
    for (std::string_view note : notesOf(r))
        if (!isBlankText(note)) out.push_back("   " + std::string(note));
}

// Departments match over all 8 characters in any case; padding counts as blanks.
bool sameDept(const uint8_t* r, std::string_view dept8) {
    constexpr size_t width = size_t(kField<&Recipe::dept>.width);
    return sameTextNoCase(padTo(trimRight(stored<&Recipe::dept>(r)), width), padTo(trimRight(dept8), width));
}

// The figures a report prints for one recipe, the multiplier applied.
struct Scaled {
    float qty = 0, yield = 0, batch = 0, netQty = 0, netUnitCost = 0;
};

// batch: the batch cost already scaled.
Scaled scaledFigures(const uint8_t* r, float batch, float m) {
    Scaled s;
    s.batch = batch;
    const float qty = stored<&Recipe::qty>(r), yield = stored<&Recipe::yield>(r);
    // A number that is no use shows as 0, as on the recipe screen.
    s.qty = float(double(m) * double(usableOrZero(qty, StoredNumber::RecipeQty)));
    s.yield = usableOrZero(yield, StoredNumber::RecipeYield);
    s.netQty = recipeNetQty(qty, yield, m);
    s.netUnitCost = recipeNetUnitCost(s.batch, qty, yield, m);
    return s;
}

// One recipe's detail page without its top margin and form feed. A line
// ending in a carriage return is printed over by the next one.
std::vector<std::string> detailLines(const uint8_t* r, float m, bool notes,
                                     std::string_view today, CostingFiles& costing) {
    std::vector<std::string> out;
    // Each line's quantity is scaled as it is costed; the file is never touched.
    RecipeCost cost = costRecipe(r, costing, m);
    Scaled s = scaledFigures(r, cost.batch, m);

    out.push_back("     Report date: " + std::string(today));
    out.push_back("");
    out.push_back("");
    out.push_back("     Description: " + std::string(stored<&Recipe::descrip>(r)));
    out.push_back("     Department : " + std::string(stored<&Recipe::dept>(r)) + std::string(27, ' ') +
                  "Recipe multiplier: " + pic(m, "##.#"));
    out.push_back("");
    out.push_back(
        "        DESCRIPTION           DEPT       QTY     UNIT   @ UNIT COST =   TOTAL  ");
    out.push_back(
        " ------------------------------------------------------------------------------");
    for (const RecipeLineCost& l : cost.line) {
        if (!l.present()) continue;
        const ComponentTexts t = ingredientLineTexts(l.ingrNum, l.broken(), costing.ingredients);
        std::string line = " ";
        line += padTo(t.descr, 25) + "  " + padTo(t.dept, 8) + "  " + pic(l.qty, "####,.##") + "  " +
                padTo(t.unit, 7) + "  " + pic(l.unitCost, "$$###.####") + pic(l.cost, "$$####,.####");
        out.push_back(std::move(line));
    }
    std::string usedBy(stored<&Recipe::usedBy>(r)), unit = trimBoth(usedBy);
    out.push_back(" " + std::string(78, '-'));
    out.push_back("                                            Total recipe food cost:" +
                  pic(s.batch, "$$####,.####"));
    out.push_back("");
    out.push_back("                                              Recipe usage unit is:     " +
                  usedBy);
    out.push_back("                                      " + unit + "(s) per batch (gross)\r");
    out.push_back("                                                                  :  " +
                  pic(s.qty, "####,.#"));
    out.push_back("                                               Yield (net usable%):    " +
                  pic(s.yield, "###.#") + "%");
    out.push_back("                                        " + unit + "(s) per batch (net)\r");
    out.push_back("                                                                  :  " +
                  pic(s.netQty, "####,.#"));
    out.push_back("                                       Cost per net usable " + usedBy + ":" +
                  pic(s.netUnitCost, "$$####,.####"));
    out.push_back("");
    out.push_back("");
    if (notes) appendNotes(out, r);
    out.push_back("");
    return out;
}

// A line ending in a carriage return is printed over by the next one.
void send(PrintRun& run, const std::string& line) {
    // The carriage return is a mark between detailLines and this function and is cut off before
    // the text is sent. The empty test must come first because back() needs a character.
    if (!line.empty() && line.back() == '\r')
        sendOverprintLine(run, std::string_view(line).substr(0, line.size() - 1));
    else
        sendReportLine(run, line);
}

// The listing's 64-byte entries: department at 25, record number at 60.
struct Entries {
    std::span<const uint8_t> bytes;
    int count() const { return int(bytes.size() / kListingEntryLen); }
    const uint8_t* at(int i) const { return bytes.data() + size_t(i - 1) * kListingEntryLen; }
    bool valid(int i) const { return i >= 1 && i <= count(); }
    int32_t recipNum(int i) const { return getI32(at(i) + kListingNumAt); }
    std::string descr(int i) const { return getText(at(i) + kListingDescrAt, kListingDescrLen); }
    std::string dept(int i) const { return getText(at(i) + kListingDeptAt, kField<&Recipe::dept>.width); }
};

} // namespace

std::vector<std::string> recipeReportChoices(std::span<const uint8_t> entries, int position) {
    Entries e{entries};
    std::string descr(kListingDescrLen, ' '), dept(size_t(kField<&Recipe::dept>.width), ' ');
    if (e.valid(position)) {
        descr = e.descr(position);
        dept = e.dept(position);
    }
    return {descr, "Dept=" + dept, "All Recipes"};
}

const std::vector<std::string>& recipeSummaryHeadings() {
    static const std::vector<std::string> h = {
        "  |----- Description -----|                                 TOTAL       NET   ",
        "             USAGE   RECIPE  GROSS    YIELD     NET         BATCH     PORTION ",
        "    DEPT     UNIT    MLTPLR   QTY   (USABLE%)   QTY         COST       COST   ",
        "  ----------------------------------------------------------------------------"};
    return h;
}

namespace {

// The block into lines, reusing their room: a report makes one for every
// recipe. mText: the multiplier as every block of a report shows it, made once.
void summaryBlockTo(std::vector<std::string>& lines, const uint8_t* r, float m,
                    const std::string& mText, bool notes, CostingFiles& costing) {
    // The batch cost of the stored quantities, then scaled as a single.
    Scaled s = scaledFigures(r, float(double(costRecipe(r, costing).batch) * double(m)), m);
    std::string_view shown[3];
    size_t noteLines = 0;
    if (notes)
        for (std::string_view note : notesOf(r))
            if (!isBlankText(note)) shown[noteLines++] = note;
    lines.resize(3 + noteLines);
    for (auto& l : lines) l.clear();
    lines[0].append("  ").append(stored<&Recipe::descrip>(r));
    std::string& l = lines[1];
    l.append("  ").append(stored<&Recipe::dept>(r));
    l.append("  ").append(stored<&Recipe::usedBy>(r));
    l.append("  ").append(mText).append("   ");
    appendPicture(l, s.qty, "####,.#").append("  ");
    appendPicture(l, s.yield, "###.#").append("%   ");
    appendPicture(l, s.netQty, "####,.#").append(" ");
    appendPicture(l, s.batch, "$$####,.####");
    appendPicture(l, s.netUnitCost, "$$####,.####");
    for (size_t i = 0; i < noteLines; ++i) lines[2 + i].append("   ").append(shown[i]);
}

} // namespace

void printRecipes(Files& files, PrintRun& run, std::span<const uint8_t> entries, int position,
                  const PrintChoice& c, const CostTables* tables) {
    Entries e{entries};
    if (c.choice < kRecipeReportOne || c.choice > kRecipeReportAll) return;
    // Recipes share ingredients: their costs come from one pass over INGRED.DAT.
    CostTables own;
    if (!tables && c.choice != kRecipeReportOne) {
        buildCostTables(files, own, false);
        tables = &own;
    }
    std::optional<CostingFiles> pass;
    if (tables) pass.emplace(files, *tables);
    else pass.emplace(files);
    CostingFiles& costing = *pass;
    // A detail report shows each ingredient's texts: each part of the file read once.
    if (c.detail() || !tables) costing.remember();
    RecipeReader recipes(files);
    const std::string today = todayShortDateText(run.con);
    const float m = c.settings.multiplier;
    const std::string mText = pic(m, "##.#");
    const bool notes = c.notes();
    const std::string dept8 = e.valid(position) ? e.dept(position) : std::string();

    // The recipes the choice selects, in listing order; stops at a cancel.
    // Several are read a batch at a time in file order.
    auto each = [&](auto&& print) {
        if (c.choice == kRecipeReportOne) {
            int32_t num = e.valid(position) ? e.recipNum(position) : 0;
            if (const uint8_t* r = num ? recipes.find(num) : nullptr) print(r);
            return;
        }
        const int h = fileExists(files, kRecipeFile) ? openFile(files, kRecipeFile) : -1;
        gatherRecords(
            files, h, kRecipeRecordLen, e.count(), [&](int i) { return e.recipNum(i); },
            [&](int, const uint8_t* r) {
                // A free slot is no recipe.
                if (r && ownNumberOf<Recipe>(r) != 0 &&
                    (c.choice == kRecipeReportAll || sameDept(r, dept8)))
                    print(r);
                return !run.cancelled;
            });
        if (h >= 0) closeFile(files, h);
    };

    if (c.detail()) {
        each([&](const uint8_t* r) {
            printTopMargin(run);
            for (const auto& l : detailLines(r, m, notes, today, costing)) send(run, l);
            endSingleItemReport(run);
        });
        return;
    }
    run.columnHeadings = recipeSummaryHeadings();
    printTopMargin(run);
    sendReportLine(run, "  Report date " + today + "     Recipe(s): " + padTo(c.selection, 33));
    sendReportLine(run, "");
    printColumnHeadings(run);
    std::vector<std::string> block;
    if (c.choice == kRecipeReportOne) {
        each([&](const uint8_t* r) {
            summaryBlockTo(block, r, m, mText, notes, costing);
            sendReportLines(run, block);
        });
    } else {
        // The blocks made on all cores from the records and the table alone.
        const int h = fileExists(files, kRecipeFile) ? openFile(files, kRecipeFile) : -1;
        printRecordBlocks(
            files, run, h, kRecipeRecordLen, e.count(), [&](int i) { return e.recipNum(i); },
            [&](const uint8_t* r, ReportText& t) {
                // A free slot is no recipe.
                if (ownNumberOf<Recipe>(r) == 0 || (c.choice != kRecipeReportAll && !sameDept(r, dept8))) return;
                std::vector<std::string> lines;
                summaryBlockTo(lines, r, m, mText, notes, costing);
                for (const std::string& l : lines) {
                    t.bytes += l;
                    t.endLine();
                }
            },
            [&](const uint8_t* r) {
                if (tables) fetchRecipeCosts(*tables, r);
            });
        if (h >= 0) closeFile(files, h);
    }
    if (c.choice == kRecipeReportOne)
        endSingleItemReport(run);
    else
        endReportPage(run);
}
