#include "menuitems/menuform.h"

#include <string>

#include "catalog/itemform.h"
#include "catalog/itemscreen.h"
#include "catalog/listing.h"
#include "console/platform/keys.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "storage/dates.h"
#include "kitchen/costing.h"
#include "storage/bytes.h"
#include "storage/fields.h"

namespace {

// Field numbers of the form.
enum : int {
    // These must match the field numbers of the "menuitem" form, and kPrice to kReqPct must stay
    // consecutive, because fill loops over that range for a new item.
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
static_assert(kDescrip == 1, "the item form runner finds the description in field 1");

constexpr ItemFormDesc kForm{"menu-item-form", "The menu item must have a description before saving.",
                              "The menu item was NOT saved: MENU.DAT could not be written."};
constexpr FormText<MenuItem> kTexts[] = {{kDescrip, &MenuItem::descrip}, {kDept, &MenuItem::dept},
                                         {kNote1, &MenuItem::note1},     {kNote2, &MenuItem::note2},
                                         {kNote3, &MenuItem::note3}};

void fill(ScreenForm& f, const MenuBytes& buffer, float total, bool isNew) {
    // The total food cost goes into the formula as a number: it does not
    // change while the form runs.
    f.setFormula(kReqPct, singleText(total, true) + "/ ((100 - DGPPrcnt) / 100)");
    if (isNew) {
        showTexts<MenuItem>(f, nullptr, kTexts);
        for (int field = kPrice; field <= kReqPct; ++field) f.set(field, singleText(0, true));
        // A price never set has no date: the marker of a day number that is none.
        f.set(kPriceDate, dayToDate(kUnreadableDate));
        return;
    }
    const MenuItem item = decodeRecord<MenuItem>(buffer);
    showTexts(f, &item, kTexts);
    const double price = usableOrZero(item.currPrc, StoredNumber::Price);
    const double desDollar = usableOrZero(item.dgpDllar, StoredNumber::DesiredGP);
    const float desPct = usableOrZero(item.dgpPrcnt, StoredNumber::DesiredGPPct);
    f.set(kPrice, doubleText(price, true));
    f.set(kDesDollar, doubleText(desDollar, true));
    f.set(kDesPct, singleText(desPct, true));
    f.set(kPriceDate, dayToDate(item.priceDate));
    f.set(kTotal, singleText(total, true));
    const MenuFigures m = menuFigures(total, price, desDollar, desPct);
    f.set(kCostPct, doubleText(m.foodCostPct, true));
    f.set(kProfit, doubleText(m.grossProfit, true));
    f.set(kProfitPct, doubleText(m.grossProfitPct, true));
    f.set(kReqDollar, doubleText(m.reqPriceDollars, true));
    f.set(kReqPct, doubleText(m.reqPricePercent, true));
}

// The record as the form's texts say; the lines stay as they are.
void take(const ScreenForm& f, MenuBytes& buffer, int32_t recordNo) {
    MenuItem m = decodeRecord<MenuItem>(buffer);
    takeTexts(f, m, kTexts);
    m.dgpPrcnt = float(f.number(kDesPct));
    m.dgpDllar = f.number(kDesDollar);
    m.currPrc = f.number(kPrice);
    // dateToDay gives the marker value for a text that is no date.
    m.priceDate = int16_t(dateToDay(trimBoth(f.text(kPriceDate))));
    m.menuNum = recordNo;
    buffer = encodeRecord(m);
}

// F8: the desired gross profit $ becomes the actual one.
void setDesiredDollars(ScreenForm& f, float total, const CatalogContext& ctx) {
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
void setDesiredPercent(ScreenForm& f, float total, const CatalogContext& ctx) {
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

// After each step: a changed price dates itself when it is left, or when a
// key ends the form while the cursor is still in it; F8 and F9 set the
// desired gross profit to the actual one.
bool afterStep(ScreenForm& form, float totalCost, const CatalogContext& ctx) {
    const FormState& state = form.state;
    if (state.fieldChanged) {
        const bool left = state.current != state.previous;
        const int field = left ? state.previous : state.current;
        if (field == kPrice && (left || state.key != 0)) form.set(kPriceDate, todayDateText(ctx.con));
        if (left) form.init = kFormDraw;
    }
    if (state.key != kKeyF8 && state.key != kKeyF9) return false;
    if (state.key == kKeyF8) setDesiredDollars(form, totalCost, ctx);
    else setDesiredPercent(form, totalCost, ctx);
    form.init = kFormDraw;
    return true;
}

} // namespace

bool runMenuItemForm(MenuBytes& buffer, float totalCost, int32_t recordNo, bool isNew, const CatalogContext& ctx) {
    ScreenForm f("menuitem");
    fill(f, buffer, totalCost, isNew);
    return runRecordForm<MenuItem>(
        kForm, f, buffer, recordNo, take, [&](ScreenForm& form) { return afterStep(form, totalCost, ctx); }, ctx);
}
