/*
 * Checks the sort-order tables of ingredients, recipes and menu items against fixed expectations.
 * The first test looks up order numbers and compares name, sort keys and layout number; the second
 * compares column headings and the text that leadingColumns builds from a raw record. The tables
 * are only read, so the cases do not depend on each other.
 */
#include <gtest/gtest.h>

#include "catalog/sortorders.h"
#include "ingredients/ingrlist.h"
#include "menuitems/menulst.h"
#include "recipes/reciplst.h"
#include "storage/bytes.h"

namespace {

struct OrderCase {
    const SortOrderTable* table;
    int order;
    const char* name;
    std::vector<SortKey> keys;
    int layout;
};

// Compares just the first b.size() entries of a, so the caller must check the key count
// beforehand.
bool sameKeys(const SortKey* a, const std::vector<SortKey>& b) {
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i].offset != b[i].offset || a[i].length != b[i].length) return false;
    return true;
}

} // namespace

TEST(SortOrders, EveryCatalogueNamesKeysAndLayouts) {
    // Each key is an offset and a length in the record. Recipes and menu items keep the department
    // at byte 25, straight after the description, where ingredients have the vendor; hence the
    // separate rdept.
    const SortKey dept{35, 8}, vendor{25, 10}, descr{0, 25}, rdept{25, 8};
    const OrderCase cases[] = {
        {&kIngredientSorts, 1, "NO SORTING", {}, 1},
        {&kIngredientSorts, 2, "Dept", {dept}, 1},
        {&kIngredientSorts, 3, "Dept/Vendor", {dept, vendor}, 2},
        {&kIngredientSorts, 5, "Dept/Vendor/Description", {dept, vendor, descr}, 2},
        {&kIngredientSorts, 6, "Dept/Description/Vendor", {dept, descr, vendor}, 1},
        {&kIngredientSorts, 8, "Vendor/Dept", {vendor, dept}, 3},
        {&kIngredientSorts, 11, "Vendor/Description/Dept", {vendor, descr, dept}, 4},
        {&kIngredientSorts, 13, "Description/Dept", {descr, dept}, 6},
        {&kIngredientSorts, 16, "Description/Vendor/Dept", {descr, vendor, dept}, 5},
        {&kRecipeSorts, 1, "NO SORTING", {}, 1},
        {&kRecipeSorts, 2, "Dept/Description", {rdept, descr}, 1},
        {&kRecipeSorts, 3, "Description/Dept", {descr, rdept}, 2},
        {&kMenuItemSorts, 2, "Dept/Description", {rdept, descr}, 1},
        {&kMenuItemSorts, 3, "Description/Dept", {descr, rdept}, 2},
    };
    for (const auto& c : cases) {
        const SortOrder* o = sortOrderOf(*c.table, c.order);
        // Must stop the test here, since o is dereferenced next.
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(o->name, c.name);
        SortKey keys[kMaxSortKeys];
        ASSERT_EQ(sortKeysOf(*c.table, c.order, keys), int(c.keys.size())) << c.name;
        EXPECT_TRUE(sameKeys(keys, c.keys)) << c.name;
        EXPECT_EQ(layoutIndexOf(*c.table, c.order), c.layout) << c.name;
    }
    EXPECT_EQ(sortOrderCount(kIngredientSorts), 16);
    EXPECT_EQ(sortOrderCount(kRecipeSorts), 3);
    EXPECT_EQ(sortOrderCount(kMenuItemSorts), 3);
    // One past the last recipe order gives null, while the layout lookup below answers 1 for an
    // order it does not know.
    EXPECT_EQ(sortOrderOf(kRecipeSorts, 4), nullptr);
    EXPECT_EQ(layoutIndexOf(kIngredientSorts, 99), 1);
    EXPECT_EQ(kIngredientSorts.settingsOffset, 0);
    EXPECT_EQ(kRecipeSorts.settingsOffset, 10);
    EXPECT_EQ(kMenuItemSorts.settingsOffset, 25);
}

TEST(SortOrders, HeadingsAndLeadingColumns) {
    struct Case {
        const SortOrderTable* table;
        int order;
        std::string_view listing, selection;
    };
    // Order 1 sorts by nothing but still has headings, department first, the same layout 1 that
    // order 2 uses.
    const Case cases[] = {
        {&kRecipeSorts, 1, "    DEPT           DESCRIPTION         ",
         "    DEPT           DESCRIPTION          UNIT      UNIT COST  "},
        {&kRecipeSorts, 3, "         DESCRIPTION           DEPT    ",
         "         DESCRIPTION           DEPT     UNIT      UNIT COST  "},
        {&kMenuItemSorts, 2, "    DEPT           DESCRIPTION         ",
         "    DEPT           DESCRIPTION            UNIT COST  "},
        {&kIngredientSorts, 9, "    VENDOR           DESCRIPTION           DEPT     UNIT     COST     DATE    ",
         "    VENDOR           DESCRIPTION           DEPT     UNIT    UNIT COST  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listingHeadingOf(*c.table, c.order), c.listing);
        EXPECT_EQ(selectionHeadingOf(*c.table, c.order), c.selection);
    }
    // Lays out a record by hand to match the keys: description in bytes 0 to 24, department in 25
    // to 32.
    uint8_t e[64] = {};
    putText(e, 25, "Chili");
    putText(e + 25, 8, "Soup");
    // Soup takes ten columns, its eight bytes plus two blanks, so Chili starts at column 11; order
    // 3 swaps the two.
    EXPECT_EQ(leadingColumns(kRecipeSorts, 2, e), "Soup      Chili                      ");
    EXPECT_EQ(leadingColumns(kMenuItemSorts, 3, e), "Chili                      Soup      ");
}
