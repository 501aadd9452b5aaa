/*
 * Decides which menu items' prices lie far enough from the prices their gross profit goals ask
 * for. A record's bytes pass through compareMenuItem, which decodes a few fields, has the item
 * costed and hands the total to comparePrices for the verdict. PriceComparer wraps this for a pass
 * over many items and holds the readers, both minimums and the last item compared.
 */
#include "kitchen/pricechange.h"

#include <cmath>
#include <optional>

#include "console/text/numtext.h"
#include "storage/settings.h"

PriceComparison comparePrices(const MenuItem& m, float total, int64_t minPercent, int64_t minDollars) {
    MenuFigures f = menuFigures(total, m.currPrc, m.dgpDllar, m.dgpPrcnt);
    PriceComparison c{.price = m.currPrc,
                      .reqPercent = f.reqPricePercent,
                      .reqDollars = f.reqPriceDollars,
                      .priceBroken = f.priceBroken,
                      .percentBroken = f.percentBroken,
                      .dollarsBroken = f.dollarsBroken};
    // A price that is no price is one to change: both prices asked are shown.
    if (c.priceBroken) {
        c.percent = c.dollars = true;
        return c;
    }
    // Rounded first, so that 4.0004 against 4.0001 is no change at all.
    double p3 = roundToThreeDecimals(c.price);
    // The minimum itself counts: 10.0004 against 10.2504 is taken as 10.000 and 10.250, a gap of
    // 2500 ten-thousandths, which is listed at a minimum of 2500 but not at 2501.
    auto counts = [&](bool broken, double required, int64_t minimum) {
        return broken || minimum <= currencyFromDouble(std::fabs(p3 - roundToThreeDecimals(required)));
    };
    c.percent = counts(c.percentBroken, c.reqPercent, minPercent);
    c.dollars = counts(c.dollarsBroken, c.reqDollars, minDollars);
    return c;
}

struct PriceComparer::Readers {
    MenuReader menu;
    std::optional<CostingFiles> costing;
    explicit Readers(Files& files) : menu(files) {}
};

PriceComparer::PriceComparer(Files& files, int64_t minPercent, int64_t minDollars, const CostTables* tables)
    : readers_(std::make_unique<Readers>(files)), minPercent_(minPercent), minDollars_(minDollars) {
    if (tables) {
        readers_->costing.emplace(files, *tables);
        return;
    }
    readers_->costing.emplace(files);
    readers_->menu.remember();
    readers_->costing->remember();
}

// Defaulted here because the unique_ptr can only delete Readers where that type is complete.
PriceComparer::~PriceComparer() = default;

bool PriceComparer::compare(int32_t num, PriceComparison& out) {
    return compareRecord(num, num > 0 ? readers_->menu.find(num) : nullptr, out);
}

bool compareMenuItem(const uint8_t* rec, CostingFiles& costing, int64_t minPercent, int64_t minDollars,
                     MenuItem& item, PriceComparison& out) {
    if (!rec || ownNumberOf<MenuItem>(rec) == 0) return false;
    // Only what the comparison shows and needs; notes and lines stay unread.
    item.descrip = stored<&MenuItem::descrip>(rec);
    item.dept = stored<&MenuItem::dept>(rec);
    item.dgpPrcnt = stored<&MenuItem::dgpPrcnt>(rec);
    item.dgpDllar = stored<&MenuItem::dgpDllar>(rec);
    item.currPrc = stored<&MenuItem::currPrc>(rec);
    item.menuNum = ownNumberOf<MenuItem>(rec);
    out = comparePrices(item, costMenuItem(rec, costing).total, minPercent, minDollars);
    return true;
}

bool PriceComparer::compareRecord(int32_t num, const uint8_t* rec, PriceComparison& out) {
    if (!compareMenuItem(rec, *readers_->costing, minPercent_, minDollars_, item_, out)) return false;
    // The caller's slot number replaces the one decoded from the record, so item() names the
    // record that was asked for.
    item_.menuNum = num;
    return true;
}
