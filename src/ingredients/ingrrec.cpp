/*
 * Converts ingredients between the Ingredient struct and their fixed 257-byte record. Encoding and
 * decoding go through the same offsets, so a change to a field has to be made in both or stored
 * data will be misread. The value-returning decoder and the free record are built on these two.
 */
#include "ingredients/ingrrec.h"

#include <bit>

#include "storage/bytes.h"

using namespace ingr;

IngredBytes encodeIngredient(const Ingredient& in) {
    // The fields below follow each other without gaps: the last, the unit cost, starts at 249 and
    // takes 8 bytes, ending at 257.
    IngredBytes b{};
    uint8_t* p = b.data();
    putText(p + kDescrAt, kDescrLen, in.descr);
    putText(p + kVendorAt, kVendorLen, in.vendor);
    putText(p + kDeptAt, kDeptLen, in.dept);
    putText(p + kPurcUnitAt, kPurcUnitLen, in.purcUnit);
    putText(p + kPackUnitAt, kPackUnitLen, in.packUnit);
    putF32(p + kPackCntAt, in.packCnt);
    putText(p + kUsedByAt, kUsedByLen, in.usedBy);
    putF32(p + kCntPerPkAt, in.cntPerPk);
    putF32(p + kYieldAt, in.yield);
    putF64(p + kPurcCostAt, in.purcCost);
    putI16(p + kCostDateAt, in.costDate);
    putText(p + kNote1At, kNoteLen, in.note1);
    putText(p + kNote2At, kNoteLen, in.note2);
    putText(p + kNote3At, kNoteLen, in.note3);
    putI32(p + kIngrNumAt, in.ingrNum);
    putF64(p + kUnitCostAt, in.unitCost);
    return b;
}

Ingredient decodeIngredient(const uint8_t* p) {
    Ingredient r;
    decodeIngredientInto(p, r);
    return r;
}

void decodeIngredientInto(const uint8_t* p, Ingredient& r) {
    auto text = [p](std::string& to, int at, int width) {
        // Takes the full width, trailing blanks included, and replaces whatever the string held.
        to.assign(reinterpret_cast<const char*>(p + at), size_t(width));
    };
    text(r.descr, kDescrAt, kDescrLen);
    text(r.vendor, kVendorAt, kVendorLen);
    text(r.dept, kDeptAt, kDeptLen);
    text(r.purcUnit, kPurcUnitAt, kPurcUnitLen);
    text(r.packUnit, kPackUnitAt, kPackUnitLen);
    r.packCnt = getF32(p + kPackCntAt);
    text(r.usedBy, kUsedByAt, kUsedByLen);
    r.cntPerPk = getF32(p + kCntPerPkAt);
    r.yield = getF32(p + kYieldAt);
    r.purcCost = getF64(p + kPurcCostAt);
    r.costDate = getI16(p + kCostDateAt);
    text(r.note1, kNote1At, kNoteLen);
    text(r.note2, kNote2At, kNoteLen);
    text(r.note3, kNote3At, kNoteLen);
    r.ingrNum = getI32(p + kIngrNumAt);
    // Every member has now been set, so nothing of an earlier record survives in a reused
    // Ingredient.
    r.unitCost = getF64(p + kUnitCostAt);
}

IngredBytes freeIngredientRecord() {
    // The empty strings of a default Ingredient are stored as blanks and its numbers as 0.
    return encodeIngredient(Ingredient{});
}

int32_t ingredientNumber(const uint8_t* bytes) {
    // Reads only the four bytes at 245, which spares a scan from decoding the whole record.
    return getI32(bytes + kIngrNumAt);
}
