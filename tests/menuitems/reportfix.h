// A small kitchen for the menu item report tests: one ingredient at $1.00 a
// unit, menu items made with the record encoder, and listing entries as the
// menu item listing holds them.
#pragma once
#include <string>
#include <vector>

#include "catalog/listing.h"
#include "console/screen/screencolors.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "support/costfiles.h"

inline const ScreenColors kReportColors = colourScreenColors(7);

// Item n with two units of ingredient 1 (T = 2.00).
inline MenuItem plate(int32_t n, const std::string& descr, double price, float dgpPrcnt = 0, double dgpDllar = 0,
                      const std::string& dept = "MAIN") {
    MenuItem m = makeMenuItem(n, {{kLineIngredient, 1, 2}}, price);
    m.descrip = descr;
    m.dept = dept;
    m.dgpPrcnt = dgpPrcnt;
    m.dgpDllar = dgpDllar;
    return m;
}

// Entries in the order given.
inline std::vector<uint8_t> entriesOf(const std::vector<MenuItem>& items) {
    std::vector<uint8_t> bytes(items.size() * kListingEntryLen, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        uint8_t* e = bytes.data() + i * kListingEntryLen;
        putText(e, 25, items[i].descrip);
        putText(e + 25, 8, items[i].dept);
        putI32(e + kListingNumAt, items[i].menuNum);
    }
    return bytes;
}

// INGRED.DAT with ingredient 1 at $1.00 and MENU.DAT with the items.
inline void writeKitchen(const TempDir& dir, const std::vector<MenuItem>& items) {
    dir.write("INGRED.DAT", costedIngredientFile({1.0}));
    dir.write("MENU.DAT", menuFile(items));
}

inline std::string numbered(const char* stem, int i) {
    std::string n = std::to_string(i);
    return stem + std::string(3 - n.size(), '0') + n;
}
