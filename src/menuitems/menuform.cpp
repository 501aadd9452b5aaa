#include "menuitems/menuform.h"

#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/msgbox.h"
#include "console/numtext.h"
#include "console/scrndisp.h"
#include "forms/conversions.h"
#include "forms/datenum.h"
#include "forms/formedit.h"
#include "forms/formload.h"
#include "forms/qscalc.h"
#include "menuitems/menucost.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/randomio.h"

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

struct Form {
    FieldTable table;
    FieldValues values;
};

void setText(Form& f, int field, std::string_view s) {
    f.values.text[size_t(field)] = fitText(s, displayWidth(f.table[size_t(field)]));
}

const std::string& text(const Form& f, int field) {
    return f.values.text[size_t(field)];
}

double number(const Form& f, int field) {
    bool error = false;
    return parseNumber(text(f, field), error);
}

// A stored number the form can show (blank or damaged values show as 0).
double usable(double v) {
    return std::isfinite(v) && !isBlankDouble(v) ? v : 0;
}

void fill(Form& f, const MenuBytes& buffer, float total, bool isNew) {
    const uint8_t* p = buffer.data();
    if (isNew) {
        for (int field : {kDescrip, kDept, kNote1, kNote2, kNote3}) setText(f, field, "");
        for (int field = kPrice; field <= kReqPct; ++field) setText(f, field, singleText(0, true));
        // A price never set has no date: the marker of a day number that is none.
        setText(f, kPriceDate, dayToDate(kUnreadableDate));
        return;
    }
    setText(f, kDescrip, getText(p + kDescripAt, kDescripLen));
    setText(f, kDept, getText(p + kDeptAt, kDeptLen));
    setText(f, kNote1, getText(p + kNote1At, kNoteLen));
    setText(f, kNote2, getText(p + kNote2At, kNoteLen));
    setText(f, kNote3, getText(p + kNote3At, kNoteLen));
    const double price = usable(getF64(p + kCurrPrcAt));
    const double desDollar = usable(getF64(p + kDGPDllarAt));
    const float desPct = float(usable(getF32(p + kDGPPrcntAt)));
    setText(f, kPrice, doubleText(price, true));
    setText(f, kDesDollar, doubleText(desDollar, true));
    setText(f, kDesPct, singleText(desPct, true));
    setText(f, kPriceDate, dayToDate(getI16(p + kPriceDateAt)));
    setText(f, kTotal, singleText(total, true));
    const MenuFigures m = menuFigures(total, price, desDollar, desPct);
    setText(f, kCostPct, doubleText(m.foodCostPct, true));
    setText(f, kProfit, doubleText(m.grossProfit, true));
    setText(f, kProfitPct, doubleText(m.grossProfitPct, true));
    setText(f, kReqDollar, doubleText(m.reqPriceDollars, true));
    setText(f, kReqPct, doubleText(m.reqPricePercent, true));
}

// The record as the form's texts say; the lines stay as they are.
void takeTexts(const Form& f, MenuBytes& buffer, int32_t recordNo) {
    uint8_t* p = buffer.data();
    putText(p + kDescripAt, kDescripLen, text(f, kDescrip));
    putText(p + kDeptAt, kDeptLen, text(f, kDept));
    putF32(p + kDGPPrcntAt, float(number(f, kDesPct)));
    putF64(p + kDGPDllarAt, number(f, kDesDollar));
    putF64(p + kCurrPrcAt, number(f, kPrice));
    // dateToDay gives the marker value for a text that is no date.
    putI16(p + kPriceDateAt, int16_t(dateToDay(trimBoth(text(f, kPriceDate)))));
    putText(p + kNote1At, kNoteLen, text(f, kNote1));
    putText(p + kNote2At, kNoteLen, text(f, kNote2));
    putText(p + kNote3At, kNoteLen, text(f, kNote3));
    putI32(p + kMenuNumAt, recordNo);
}

// F8: the desired gross profit $ becomes the actual one.
void setDesiredDollars(Form& f, float total, const ScreenColors& colors) {
    const float price = float(number(f, kPrice));
    const float profit = price - total;
    if (profit < 0) {
        showWarning(11, "Desired gross profit$ may not be negative.", 42, 54, colors);
        return;
    }
    setText(f, kDesDollar, singleText(profit, true));
    setText(f, kReqDollar, singleText(total + profit, true));
}

// F9: the desired gross profit % becomes the actual one, at most 99 %.
void setDesiredPercent(Form& f, float total, const ScreenColors& colors) {
    const float price = float(number(f, kPrice));
    if (price == 0) return;
    const float share = (price - total) / price;
    if (share < 0) {
        showWarning(11, "Desired gross profit% may not be negative.", 42, 54, colors);
    } else if (share <= 0.99f) {
        setText(f, kDesPct, singleText(share * 100, true));
        setText(f, kReqPct, singleText(total / (1 - share), true));
    } else {
        showWarning(11, "Desired gross profit% exceeds maximum allowable 99% input.", 58, 54, colors);
    }
}

} // namespace

MenuFormEnd runMenuItemForm(MenuBytes& buffer, float totalCost, int32_t recordNo, bool isNew,
                            int displayMode, const ScreenColors& colors) {
    Form f;
    loadForm(formDefinitionText("menuitem"), f.table, f.values);
    if (isNew) {
        for (int i = 0; i < kMenuLines; ++i) {
            putI16(buffer.data() + kLineSrcAt + 2 * i, 0);
            putI32(buffer.data() + kLineNumAt + 4 * i, 0);
            putF32(buffer.data() + kLineQtyAt + 4 * i, 0);
        }
    }

    std::vector<Cell> saved;
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen("menu-item-form", displayMode);

    fill(f, buffer, totalCost, isNew);
    // The total food cost goes into the formula as a number: it does not
    // change while the form runs.
    std::string& req = f.values.formula[kReqPct];
    req = singleText(totalCost, true) + "/ ((100 - DGPPrcnt) / 100)";
    tokenizeFormula(req, f.table);

    FormState state;
    int16_t init = kFormDraw;
    MenuFormEnd end = MenuFormEnd::Left;
    for (;;) {
        editFormStep(f.values, f.table, state, colors, init);
        if (state.fieldChanged) {
            // A changed price dates itself when it is left, or when a key
            // ends the form while the cursor is still in it.
            const bool left = state.current != state.previous;
            const int field = left ? state.previous : state.current;
            if (field == kPrice && (left || state.key != 0)) setText(f, kPriceDate, todayDateText());
            if (left) init = kFormDraw;
        }
        if (state.key == kKeyF8 || state.key == kKeyF9) {
            if (state.key == kKeyF8) setDesiredDollars(f, totalCost, colors);
            else setDesiredPercent(f, totalCost, colors);
            init = kFormDraw;
            continue;
        }
        if (state.key == kKeyF6) {
            if (trimBoth(text(f, kDescrip)).empty()) {
                showWarning(11, "The menu item must have a description before saving.", 52, 54, colors);
                continue;
            }
            MenuBytes next = buffer;
            takeTexts(f, next, recordNo);
            if (!saveRecord(kMenuFile, recordNo, next.data(), kMenuRecordLen)) {
                showWarning(11, "The menu item was NOT saved: MENU.DAT could not be written.", 40, 90,
                            colors);
                continue;
            }
            buffer = next;
            end = MenuFormEnd::Saved;
            break;
        }
        if (state.key == kKeyEsc) break;
    }
    resetFormEditor();
    locate(1, 1, false);
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
    return end;
}
