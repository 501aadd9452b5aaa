// The menu item record of MENU.DAT: 581 bytes, up to 30 component lines,
// each an ingredient (source 1) or a recipe (source 2).
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int kMenuRecordLen = 581;
constexpr int kMenuLines = 30;
constexpr const char* kMenuFile = "MENU.DAT";
constexpr int16_t kLineIngredient = 1;
constexpr int16_t kLineRecipe = 2;

using MenuBytes = std::array<uint8_t, kMenuRecordLen>;

namespace menu {
constexpr int kDescripAt = 0, kDescripLen = 25;
constexpr int kDeptAt = 25, kDeptLen = 8;
constexpr int kDGPPrcntAt = 33;
constexpr int kDGPDllarAt = 37;
constexpr int kCurrPrcAt = 45;
constexpr int kPriceDateAt = 53;
constexpr int kNote1At = 55, kNote2At = 129, kNote3At = 203, kNoteLen = 74;
constexpr int kMenuNumAt = 277;
constexpr int kLineSrcAt = 281; // 30 x int16
constexpr int kLineNumAt = 341; // 30 x int32
constexpr int kLineQtyAt = 461; // 30 x single
} // namespace menu

struct MenuItem {
    std::string descrip, dept;
    float dgpPrcnt = 0;
    double dgpDllar = 0, currPrc = 0;
    int16_t priceDate = 0;
    std::string note1, note2, note3;
    int32_t menuNum = 0;
    std::array<int16_t, kMenuLines> lineSrc{};
    std::array<int32_t, kMenuLines> lineNum{};
    std::array<float, kMenuLines> lineQty{};
};

MenuBytes encodeMenuItem(const MenuItem& m);
MenuItem decodeMenuItem(const uint8_t* bytes);
// Into m, reusing its strings (passes over many items).
void decodeMenuItem(const uint8_t* bytes, MenuItem& m);
inline MenuItem decodeMenuItem(const MenuBytes& b) {
    return decodeMenuItem(b.data());
}
MenuBytes freeMenuRecord();

int32_t menuItemNumber(const uint8_t* bytes);
int16_t menuLineSource(const uint8_t* bytes, int line); // line 1..30
int32_t menuLineNumber(const uint8_t* bytes, int line);
// True when the item is in use and one of its lines has that source and number.
// Any present line whose source is not 1 counts as a recipe line, as costing
// treats it, so a recipe an odd line still costs from is never deleted.
bool menuItemUses(const uint8_t* bytes, int16_t source, int32_t number);
