// The ingredient record of INGRED.DAT: 257 bytes, text blank-padded,
// numbers little-endian. Slots never move; INGRNUM 0 marks a free slot.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/fields.h"

constexpr int kIngredRecordLen = 257;
constexpr const char* kIngredFile = "INGRED.DAT";

using IngredBytes = std::array<uint8_t, kIngredRecordLen>;

// Byte offsets and widths.
namespace ingr {
constexpr int kDescrAt = 0, kDescrLen = 25;
constexpr int kVendorAt = 25, kVendorLen = 10;
constexpr int kDeptAt = 35, kDeptLen = 8;
constexpr int kPurcUnitAt = 43, kPurcUnitLen = 7;
constexpr int kPackUnitAt = 50, kPackUnitLen = 7;
constexpr int kPackCntAt = 57;
constexpr int kUsedByAt = 61, kUsedByLen = 7;
constexpr int kCntPerPkAt = 68;
constexpr int kYieldAt = 72;
constexpr int kPurcCostAt = 76;
constexpr int kCostDateAt = 84;
constexpr int kNote1At = 86, kNote2At = 139, kNote3At = 192, kNoteLen = 53;
constexpr int kIngrNumAt = 245;
constexpr int kUnitCostAt = 249;
} // namespace ingr


// Text fields hold exactly their stored width (blank-padded on encode,
// as stored on decode).
struct Ingredient {
    std::string descr, vendor, dept, purcUnit, packUnit;
    float packCnt = 0;
    std::string usedBy;
    float cntPerPk = 0, yield = 0;
    double purcCost = 0;
    int16_t costDate = 0;
    std::string note1, note2, note3;
    int32_t ingrNum = 0;
    double unitCost = 0;
};

IngredBytes encodeIngredient(const Ingredient& in);
Ingredient decodeIngredient(const uint8_t* bytes);
// The same into out, reusing its texts' room: a report decodes every record.
void decodeIngredientInto(const uint8_t* bytes, Ingredient& out);
inline Ingredient decodeIngredient(const IngredBytes& b) {
    return decodeIngredient(b.data());
}

// A free slot: texts blank, numbers 0, INGRNUM 0.
IngredBytes freeIngredientRecord();

// INGRNUM straight from the record bytes (listing and scans).
int32_t ingredientNumber(const uint8_t* bytes);


