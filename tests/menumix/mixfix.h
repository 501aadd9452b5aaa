// A small kitchen for the menu mix tests: menu item k uses ingredient k once,
// so its food cost is that ingredient's unit cost.
#pragma once
#include <string>
#include <vector>

#include "console/screen/screencolors.h"
#include "kitchen/records.h"
#include "kitchen/mixfile.h"
#include "support/harness.h"

inline const ScreenColors kMixColors = colourScreenColors(7);

struct KitchenItem {
    std::string descr, dept;
    double price;
    double foodCost;
};

inline void writeKitchen(const TempDir& dir, const std::vector<KitchenItem>& items) {
    std::string ingred, menu;
    for (size_t i = 0; i < items.size(); ++i) {
        Ingredient in;
        in.descr = items[i].descr + " base";
        in.dept = "Grocery";
        in.usedBy = "each";
        in.ingrNum = int32_t(i + 1);
        in.unitCost = items[i].foodCost;
        IngredBytes ib = encodeRecord(in);
        ingred.append(reinterpret_cast<const char*>(ib.data()), ib.size());
        MenuItem m;
        m.descrip = items[i].descr;
        m.dept = items[i].dept;
        m.currPrc = items[i].price;
        m.menuNum = int32_t(i + 1);
        m.lineSrc[0] = kLineIngredient;
        m.lineNum[0] = int32_t(i + 1);
        m.lineQty[0] = 1;
        MenuBytes mb = items[i].descr.empty() ? freeRecord<MenuItem>() : encodeRecord(m);
        menu.append(reinterpret_cast<const char*>(mb.data()), mb.size());
    }
    dir.write("INGRED.DAT", ingred);
    dir.write("MENU.DAT", menu);
}

inline std::string mixBytes(const MixList& mix) {
    std::string s(mix.size() * kMixRecordLen, '\0');
    for (size_t i = 0; i < mix.size(); ++i)
        encodeRecordInto(mix[i], reinterpret_cast<uint8_t*>(s.data()) + i * kMixRecordLen);
    return s;
}

// The program from the title to the mix file list.
inline void toMixFiles(Headless& h) { h.hb.key(' ').type("4"); }
