/*
 * Converts menu items between the MenuItem struct and the fixed 581-byte record, and reads single
 * fields straight from record bytes. Encoding and decoding share the offsets in namespace menu, so
 * a field added to one must be added to the other. The single-field readers let menuItemUses test
 * a record without a full decode. Pointers passed in must reach a whole record, since no length is
 * checked.
 */
#include "menuitems/menurec.h"

#include "storage/bytes.h"

using namespace menu;

MenuBytes encodeMenuItem(const MenuItem& m) {
    MenuBytes b{};
    uint8_t* p = b.data();
    putText(p + kDescripAt, kDescripLen, m.descrip);
    putText(p + kDeptAt, kDeptLen, m.dept);
    putF32(p + kDGPPrcntAt, m.dgpPrcnt);
    putF64(p + kDGPDllarAt, m.dgpDllar);
    putF64(p + kCurrPrcAt, m.currPrc);
    putI16(p + kPriceDateAt, m.priceDate);
    putText(p + kNote1At, kNoteLen, m.note1);
    putText(p + kNote2At, kNoteLen, m.note2);
    putText(p + kNote3At, kNoteLen, m.note3);
    putI32(p + kMenuNumAt, m.menuNum);
    for (int i = 0; i < kMenuLines; ++i) {
        putI16(p + kLineSrcAt + 2 * i, m.lineSrc[size_t(i)]);
        putI32(p + kLineNumAt + 4 * i, m.lineNum[size_t(i)]);
        putF32(p + kLineQtyAt + 4 * i, m.lineQty[size_t(i)]);
    }
    return b;
}

void decodeMenuItem(const uint8_t* p, MenuItem& m) {
    // Takes the full field width, so decoded text keeps its trailing padding.
    auto text = [&](std::string& t, int at, int len) { t.assign(reinterpret_cast<const char*>(p + at), size_t(len)); };
    text(m.descrip, kDescripAt, kDescripLen);
    text(m.dept, kDeptAt, kDeptLen);
    m.dgpPrcnt = getF32(p + kDGPPrcntAt);
    m.dgpDllar = getF64(p + kDGPDllarAt);
    m.currPrc = getF64(p + kCurrPrcAt);
    m.priceDate = getI16(p + kPriceDateAt);
    text(m.note1, kNote1At, kNoteLen);
    text(m.note2, kNote2At, kNoteLen);
    text(m.note3, kNote3At, kNoteLen);
    m.menuNum = getI32(p + kMenuNumAt);
    for (int i = 0; i < kMenuLines; ++i) {
        m.lineSrc[size_t(i)] = getI16(p + kLineSrcAt + 2 * i);
        m.lineNum[size_t(i)] = getI32(p + kLineNumAt + 4 * i);
        m.lineQty[size_t(i)] = getF32(p + kLineQtyAt + 4 * i);
    }
}

MenuItem decodeMenuItem(const uint8_t* p) {
    MenuItem m;
    decodeMenuItem(p, m);
    return m;
}

MenuBytes freeMenuRecord() {
    // A default item has number 0, which menuItemUses takes as not in use.
    return encodeMenuItem(MenuItem{});
}

int32_t menuItemNumber(const uint8_t* p) {
    return getI32(p + kMenuNumAt);
}
int16_t menuLineSource(const uint8_t* p, int line) {
    return getI16(p + kLineSrcAt + 2 * (line - 1));
}
int32_t menuLineNumber(const uint8_t* p, int line) {
    return getI32(p + kLineNumAt + 4 * (line - 1));
}

// number must not be 0: unfilled lines hold 0 and would match a recipe query.
bool menuItemUses(const uint8_t* p, int16_t source, int32_t number) {
    if (menuItemNumber(p) == 0) return false;
    for (int i = 1; i <= kMenuLines; ++i)
        if (menuLineNumber(p, i) == number &&
            (menuLineSource(p, i) == kLineIngredient) == (source == kLineIngredient))
            return true;
    return false;
}
