#include "menuitems/menuform.h"

#include <string>

#include "catalog/itemform.h"
#include "catalog/itemscreen.h"
#include "catalog/listing.h"
#include "console/platform/keys.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "forms/datenum.h"
#include "menuitems/menucost.h"
#include "storage/bytes.h"
#include "storage/fields.h"

using namespace menu;

namespace {

// Field numbers of the form.
enum : int {
    kDescrip = 1,
    kDept,
    kPrice,
    kPriceDate,
    kTotal,
    kCostPct,
    kProfit,
    kProfitPct,
    kDesDollar,
    kReqDollar,
    kDesPct,
    kReqPct,
    kNote1,
    kNote2,
    kNote3,
};

void fill(ItemForm& f, const MenuBytes& buffer, float total, bool isNew) {
    const uint8_t* p = buffer.data();
    if (isNew) {
        for (int field : {kDescrip, kDept, kNote1, kNote2, kNote3}) f.set(field, "");
        for (int field = kPrice; field <= kReqPct; ++field) f.set(field, singleText(0, true));
        // A price never set has no date: the marker of a day number that is none.
        f.set(kPriceDate, dayToDate(kUnreadableDate));
        return;
    }
    f.set(kDescrip, getText(p + kDescripAt, kDescripLen));
    f.set(kDept, getText(p + kDeptAt, kDeptLen));
    f.set(kNote1, getText(p + kNote1At, kNoteLen));
    f.set(kNote2, getText(p + kNote2At, kNoteLen));
    f.set(kNote3, getText(p + kNote3At, kNoteLen));
    const double price = usableOrZero(getF64(p + kCurrPrcAt), StoredNumber::Price);
    const double desDollar = usableOrZero(getF64(p + kDGPDllarAt), StoredNumber::DesiredGP);
    const float desPct = usableOrZero(getF32(p + kDGPPrcntAt), StoredNumber::DesiredGPPct);
    f.set(kPrice, doubleText(price, true));
    f.set(kDesDollar, doubleText(desDollar, true));
    f.set(kDesPct, singleText(desPct, true));
    f.set(kPriceDate, dayToDate(getI16(p + kPriceDateAt)));
    f.set(kTotal, singleText(total, true));
    const MenuFigures m = menuFigures(total, price, desDollar, desPct);
    f.set(kCostPct, doubleText(m.foodCostPct, true));
    f.set(kProfit, doubleText(m.grossProfit, true));
    f.set(kProfitPct, doubleText(m.grossProfitPct, true));
    f.set(kReqDollar, doubleText(m.reqPriceDollars, true));
    f.set(kReqPct, doubleText(m.reqPricePercent, true));
}

// The record as the form's texts say; the lines stay as they are.
void takeTexts(const ItemForm& f, MenuBytes& buffer, int32_t recordNo) {
    uint8_t* p = buffer.data();
    putText(p + kDescripAt, kDescripLen, f.text(kDescrip));
    putText(p + kDeptAt, kDeptLen, f.text(kDept));
    putF32(p + kDGPPrcntAt, float(f.number(kDesPct)));
    putF64(p + kDGPDllarAt, f.number(kDesDollar));
    putF64(p + kCurrPrcAt, f.number(kPrice));
    // dateToDay gives the marker value for a text that is no date.
    putI16(p + kPriceDateAt, int16_t(dateToDay(trimBoth(f.text(kPriceDate)))));
    putText(p + kNote1At, kNoteLen, f.text(kNote1));
    putText(p + kNote2At, kNoteLen, f.text(kNote2));
    putText(p + kNote3At, kNoteLen, f.text(kNote3));
    putI32(p + kMenuNumAt, recordNo);
}

// F8: the desired gross profit $ becomes the actual one.
void setDesiredDollars(ItemForm& f, float total, const CatalogContext& ctx) {
    const float price = float(f.number(kPrice));
    const float profit = price - total;
    if (profit < 0) {
        showWarning(ctx.con, 11, "Desired gross profit$ may not be negative.", 54, ctx.colors);
        return;
    }
    f.set(kDesDollar, singleText(profit, true));
    f.set(kReqDollar, singleText(total + profit, true));
}

// F9: the desired gross profit % becomes the actual one, at most 99 %.
void setDesiredPercent(ItemForm& f, float total, const CatalogContext& ctx) {
    const float price = float(f.number(kPrice));
    if (price == 0) return;
    const float share = (price - total) / price;
    if (share < 0) {
        showWarning(ctx.con, 11, "Desired gross profit% may not be negative.", 54, ctx.colors);
    } else if (share <= 0.99f) {
        f.set(kDesPct, singleText(share * 100, true));
        f.set(kReqPct, singleText(total / (1 - share), true));
    } else {
        showWarning(ctx.con, 11, "Desired gross profit% exceeds maximum allowable 99% input.",
                    54, ctx.colors);
    }
}

} // namespace

MenuFormEnd runMenuItemForm(MenuBytes& buffer, float totalCost, int32_t recordNo, bool isNew,
                            int displayMode, const CatalogContext& ctx) {
    ItemForm f;
    loadItemForm(f, "menuitem");
    if (isNew) {
        for (int i = 0; i < kMenuLines; ++i) {
            putI16(buffer.data() + kLineSrcAt + 2 * i, 0);
            putI32(buffer.data() + kLineNumAt + 4 * i, 0);
            putF32(buffer.data() + kLineQtyAt + 4 * i, 0);
        }
    }
    fill(f, buffer, totalCost, isNew);
    // The total food cost goes into the formula as a number: it does not
    // change while the form runs.
    f.setFormula(kReqPct, singleText(totalCost, true) + "/ ((100 - DGPPrcnt) / 100)");

    ItemFormSpec how;
    how.screenName = "menu-item-form";
    how.displayMode = displayMode;
    how.descrField = kDescrip;
    how.noDescription = "The menu item must have a description before saving.";
    how.afterStep = [&](ItemForm& form, FormState& state, int16_t& init) {
        if (state.fieldChanged) {
            // A changed price dates itself when it is left, or when a key
            // ends the form while the cursor is still in it.
            const bool left = state.current != state.previous;
            const int field = left ? state.previous : state.current;
            if (field == kPrice && (left || state.key != 0)) form.set(kPriceDate, todayDateText(ctx.con));
            if (left) init = kFormDraw;
        }
        if (state.key != kKeyF8 && state.key != kKeyF9) return false;
        if (state.key == kKeyF8) setDesiredDollars(form, totalCost, ctx);
        else setDesiredPercent(form, totalCost, ctx);
        init = kFormDraw;
        return true;
    };
    how.save = [&](const ItemForm& form) {
        MenuBytes next = buffer;
        takeTexts(form, next, recordNo);
        if (!saveItemRecord(RecordFile{kMenuFile, kMenuRecordLen, kMenuNumAt}, recordNo, next.data(),
                            "The menu item was NOT saved: MENU.DAT could not be written.", ctx))
            return false;
        buffer = next;
        return true;
    };
    return runItemForm(how, f, ctx) ? MenuFormEnd::Saved : MenuFormEnd::Left;
}
