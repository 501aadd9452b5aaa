#include "kitchen/check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "console/platform/files.h"
#include "console/platform/workers.h"
#include "kitchen/costing.h"
#include "kitchen/pricelog.h"
#include "kitchen/records.h"
#include "kitchen/usable.h"
#include "kitchen/mixfile.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/kitchenlock.h"
#include "storage/randomio.h"
#include "storage/settings.h"

namespace {

using Num = StoredNumber;

std::string numText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// What is wrong with a stored number, by the rules every screen and command
// costs with; empty when it can be used (or is a blank its form allows).
std::string numberFault(double v, Num field) {
    if (!damagedNumber(v, field)) return {};
    if (std::isnan(v)) return "is no number (NaN)";
    if (std::isinf(v)) return "is infinite";
    const NumberRange& r = rangeOf(field);
    const std::string range = numText(r.low) + " to " + numText(r.high);
    if (r.form.empty()) return numText(v) + " is outside " + range + ", more than any it can be";
    return numText(v) + " is outside " + range + ", the range its form allows";
}

// "LineNum 3": a field of one of a record's lines.
std::string lineField(const char* name, int line) {
    std::string s(name);
    s += ' ';
    s += std::to_string(line);
    return s;
}

// Records of one file: its count, and which slots hold an item.
struct CheckedFile {
    explicit CheckedFile(const RecordFile& f) : name(f.name.data()), recLen(f.recordLen), numAt(f.numOffset) {}
    const char* name;
    int recLen, numAt;
    bool present = false, readable = true;
    int32_t count = 0;
    std::vector<uint8_t> inUse; // by record number; [0] unused
    bool used(int32_t n) const { return n >= 1 && n <= count && inUse[size_t(n)]; }
};

// The descriptions of the menu items the mixes name, the only part of
// MENU.DAT a mix is checked against: the numbers are gathered from the
// mixes first, and each such item's description is kept as its pass goes
// by. Each item has a slot of its own, so the parts of a batch fill them
// side by side.
struct NamedItems {
    static constexpr int kWidth = kField<&MenuItem::descrip>.width;
    std::vector<int32_t> nums; // ascending, each once
    std::string descrs;        // a whole field each, by place in nums

    void gather(Files& files, const std::vector<std::string>& mixes) {
        std::string bytes;
        for (const std::string& m : mixes) {
            if (!readWholeFile(files, m, bytes)) continue;
            for (size_t at = 0; at + kMixRecordLen <= bytes.size(); at += kMixRecordLen)
                if (const int32_t num = stored<&MixEntry::menuNum>(reinterpret_cast<const uint8_t*>(bytes.data()) + at))
                    nums.push_back(num);
        }
        std::sort(nums.begin(), nums.end());
        nums.erase(std::unique(nums.begin(), nums.end()), nums.end());
        descrs.assign(nums.size() * size_t(kWidth), ' ');
    }
    char* slot(int32_t num) {
        const auto it = std::lower_bound(nums.begin(), nums.end(), num);
        return it == nums.end() || *it != num ? nullptr : descrs.data() + (it - nums.begin()) * kWidth;
    }
    void keep(int32_t num, const uint8_t* rec) {
        if (char* at = slot(num)) std::memcpy(at, stored<&MenuItem::descrip>(rec).data(), size_t(kWidth));
    }
    std::string_view descr(int32_t num) {
        const char* at = slot(num);
        return at ? trimmedRight(std::string_view(at, size_t(kWidth))) : std::string_view();
    }
};


struct Checker {
    KitchenCheck& out;
    const char* file = "";
    int64_t record = 0;
    // The record's description, made into a text only for a fault.
    const uint8_t* descr = nullptr;
    int descrLen = 0;

    std::string item() const { return descr ? trimRight(getText(descr, descrLen)) : std::string(); }
    void fault(std::string field, std::string what) {
        out.faults.push_back({file, record, item(), std::move(field), std::move(what)});
    }
    void at(const char* f, int64_t rec, const uint8_t* bytes, int len) {
        file = f;
        record = rec;
        descr = bytes;
        descrLen = len;
    }

    // Every text field of the record's layout.
    template <class Rec> void texts(const uint8_t* rec) {
        forEachField<Rec>([&](const auto& f) {
            if constexpr (std::remove_cvref_t<decltype(f)>::isText) {
                for (int i = 0; i < f.width; ++i) {
                    const uint8_t c = rec[f.at + i];
                    if (c >= 0x20 && c != 0x7F) continue;
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "0x%02X", c);
                    fault(std::string(f.name),
                          std::string("holds the control byte ") + hex + " at character " + std::to_string(i + 1));
                    break;
                }
            }
        });
    }
    // Every number of the record's layout that a form enters (a line's own
    // numbers are the line's); true when each can be used.
    template <class Rec> bool numbers(const uint8_t* rec) {
        bool usable = true;
        forEachField<Rec>([&](const auto& f) {
            using F = std::remove_cvref_t<decltype(f)>;
            if constexpr (!F::isText && !F::isLines) {
                if (!f.hasRule || rangeOf(f.rule).form.empty()) return;
                typename F::Value v{};
                layout_detail::getValue(rec + f.at, f.width, v);
                std::string why = numberFault(double(v), f.rule);
                if (why.empty()) return;
                fault(std::string(f.name), why);
                usable = false;
            }
        });
        return usable;
    }
};

// Reads a record file in batches, notes what is wrong with it as a file,
// marks the slots in use and hands each record in use to check(n, rec,
// checker). The records of a batch are checked on all cores, each part
// noting its faults apart; they are listed in file order.
template <class Check> void readRecords(Files& files, CheckedFile& f, Checker& c, Check&& check) {
    c.at(f.name, 0, nullptr, 0);
    f.present = nameTaken(files, f.name);
    if (!f.present) return;
    const int h = isRegularFile(files, f.name) ? openFile(files, f.name) : -1;
    const int64_t size = h < 0 ? -1 : handleFileSize(files, h);
    f.readable = size >= 0;
    f.count = f.readable ? int32_t(size / f.recLen) : 0;
    f.inUse.assign(size_t(f.count) + 1, 0);
    if (f.readable && size % f.recLen)
        c.fault("", std::to_string(size % f.recLen) + " bytes after record " + std::to_string(f.count) +
                        " are not a whole record of " + std::to_string(f.recLen) + " bytes");
    const int parts = workerThreads();
    const int32_t perPart = std::max(1, (1 << 20) / f.recLen), perBatch = perPart * parts;
    std::vector<uint8_t> batch(size_t(std::min(perBatch, f.count)) * size_t(f.recLen));
    std::vector<KitchenCheck> found(static_cast<size_t>(parts));
    for (int32_t first = 1; f.readable && first <= f.count; first += perBatch) {
        const int32_t n = std::min(perBatch, f.count - first + 1);
        uint8_t* at = batch.data();
        const int bytes = n * f.recLen;
        f.readable = readDirect(files, h, at, int64_t(first - 1) * f.recLen, bytes) == bytes;
        if (!f.readable) break;
        runParts(parts, [&](int part) {
            Checker mine{found[size_t(part)], f.name, 0, nullptr, 0};
            for (int32_t i = part * perPart; i < std::min(n, (part + 1) * perPart); ++i) {
                const uint8_t* rec = at + int64_t(i) * f.recLen;
                const bool used = getI32(rec + f.numAt) != 0;
                f.inUse[size_t(first + i)] = used;
                if (used) check(first + i, rec, mine);
            }
        });
        for (KitchenCheck& k : found) {
            c.out.faults.insert(c.out.faults.end(), std::make_move_iterator(k.faults.begin()),
                                std::make_move_iterator(k.faults.end()));
            k.faults.clear();
        }
    }
    if (h >= 0) closeFile(files, h);
    c.at(f.name, 0, nullptr, 0);
    if (!f.readable) {
        f.count = 0;
        f.inUse.assign(1, 0);
        c.fault("", "cannot be read");
        return;
    }
    ++c.out.files;
    c.out.records += f.count;
}

void ownNumber(const CheckedFile& f, int32_t n, const uint8_t* rec, const char* field, Checker& c) {
    const int32_t own = getI32(rec + f.numAt);
    if (own != n) c.fault(field, "holds the number " + std::to_string(own) + ", not its place " + std::to_string(n));
}

// What is wrong with a reference to record num of target; empty when it
// names an item in use.
std::string referenceFault(const CheckedFile& target, const char* kind, int32_t num) {
    if (target.used(num)) return {};
    const std::string what = std::string(kind) + " " + std::to_string(num);
    if (num < 1) return "names " + std::string(kind) + " number " + std::to_string(num) + ", which is no record";
    if (!target.present || num > target.count)
        return "names " + what + ", beyond the end of " + target.name;
    if (!target.used(num)) return "names " + what + ", a free (deleted) record of " + target.name;
    return {};
}

// A stored cost per usable unit differs from the one its fields give when
// it is off by more than a millionth (a difference the form's rounding of
// its singles to text never makes).
bool differs(double kept, double own) { return std::fabs(kept - own) > 1e-6 * std::fabs(own) + 1e-9; }

bool unitCostDiffers(const uint8_t* rec, double kept) {
    // The form's working writes every step as text and reads it back, far
    // slower than the plain division. The division differs
    // from it by less than a ten-millionth (the singles are put in as their
    // shortest text), so a stored cost within half the margin of it is
    // within the margin of the form's; any other is judged by the form's
    // own working.
    const double quick = stored<&Ingredient::purcCost>(rec) / double(stored<&Ingredient::packCnt>(rec)) /
                         double(stored<&Ingredient::cntPerPk>(rec)) / (double(stored<&Ingredient::yield>(rec)) / 100.0);
    if (std::isfinite(quick) && std::fabs(kept - quick) <= 0.5e-6 * std::fabs(quick)) return false;
    return differs(kept, ingredientUnitCostOf(rec));
}

// The name of a field of the layout.
template <auto M> std::string nameOf() { return std::string(kField<M>.name); }

// The description a fault names the record by, and its own number.
template <class Rec> void atRecord(const CheckedFile& f, int32_t n, const uint8_t* rec, Checker& c) {
    constexpr const auto& descr = kField<RecordLayout<Rec>::description>;
    c.at(f.name, n, rec + descr.at, descr.width);
    ownNumber(f, n, rec, kField<RecordLayout<Rec>::ownNumber>.name.data(), c);
}

void checkIngredient(const CheckedFile& f, int32_t n, const uint8_t* rec, Checker& c) {
    atRecord<Ingredient>(f, n, rec, c);
    c.texts<Ingredient>(rec);
    const bool usable = c.numbers<Ingredient>(rec);
    const int16_t date = stored<&Ingredient::costDate>(rec);
    if (date != kBlankInt16 && (date < kFirstCostDay || date > kLastCostDay))
        c.fault(nameOf<&Ingredient::costDate>(), "day " + std::to_string(date) + " is outside 1988-01-01 to 2065-11-17");
    const double unitCost = stored<&Ingredient::unitCost>(rec);
    std::string why = numberFault(unitCost, Num::UnitCost);
    if (!why.empty()) c.fault(nameOf<&Ingredient::unitCost>(), why);
    // What the fields give is worth saying only when they can be used.
    if (!why.empty() || !usable) return;
    if (unitCostDiffers(rec, unitCost))
        c.fault(nameOf<&Ingredient::unitCost>(), "is " + numText(unitCost) +
                                                     "; its purchase cost, pack count, count per pack and "
                                                     "yield give " + numText(ingredientUnitCostOf(rec)));
}

void checkRecipe(const CheckedFile& f, int32_t n, const uint8_t* rec, const CheckedFile& ingredients, Checker& c) {
    atRecord<Recipe>(f, n, rec, c);
    c.texts<Recipe>(rec);
    c.numbers<Recipe>(rec);
    for (int line = 1; line <= kRecipeLines; ++line) {
        const int32_t ingr = stored<&Recipe::ingrNum>(rec, line - 1);
        if (ingr == 0) continue;
        std::string why = referenceFault(ingredients, "ingredient", ingr);
        if (!why.empty()) c.fault(lineField(kField<&Recipe::ingrNum>.name.data(), line), why);
        why = numberFault(stored<&Recipe::ingrQty>(rec, line - 1), kField<&Recipe::ingrQty>.rule);
        if (!why.empty()) c.fault(lineField(kField<&Recipe::ingrQty>.name.data(), line), why);
    }
}

void checkMenuItem(const CheckedFile& f, int32_t n, const uint8_t* rec, const CheckedFile& ingredients,
                   const CheckedFile& recipes, Checker& c) {
    atRecord<MenuItem>(f, n, rec, c);
    c.texts<MenuItem>(rec);
    c.numbers<MenuItem>(rec);
    for (int line = 1; line <= kMenuLines; ++line) {
        const int32_t num = stored<&MenuItem::lineNum>(rec, line - 1);
        if (num == 0) continue;
        const int16_t src = stored<&MenuItem::lineSrc>(rec, line - 1);
        if (src != kLineIngredient && src != kLineRecipe)
            c.fault(lineField(kField<&MenuItem::lineSrc>.name.data(), line),
                    "kind " + std::to_string(src) +
                        " is neither an ingredient (1) nor a recipe (2); it is costed as a recipe");
        std::string why = src == kLineIngredient ? referenceFault(ingredients, "ingredient", num)
                                                 : referenceFault(recipes, "recipe", num);
        if (!why.empty()) c.fault(lineField(kField<&MenuItem::lineNum>.name.data(), line), why);
        why = numberFault(stored<&MenuItem::lineQty>(rec, line - 1), kField<&MenuItem::lineQty>.rule);
        if (!why.empty()) c.fault(lineField(kField<&MenuItem::lineQty>.name.data(), line), why);
    }
}

void checkMix(Files& files, const std::string& name, const CheckedFile& menuItems, NamedItems& named, Checker& c) {
    c.at(name.c_str(), 0, nullptr, 0);
    std::string bytes;
    if (!readWholeFile(files, name, bytes)) {
        c.fault("", "cannot be read");
        return;
    }
    ++c.out.files;
    const int64_t count = int64_t(bytes.size() / kMixRecordLen);
    c.out.records += count;
    if (const size_t extra = bytes.size() % kMixRecordLen)
        c.fault("", std::to_string(extra) + " bytes after entry " + std::to_string(count) +
                        " are not a whole entry of " + std::to_string(kMixRecordLen) + " bytes");
    for (int64_t e = 1; e <= count; ++e) {
        const uint8_t* entry = reinterpret_cast<const uint8_t*>(bytes.data()) + (e - 1) * kMixRecordLen;
        const int32_t num = stored<&MixEntry::menuNum>(entry);
        if (num == 0) continue;
        c.at(name.c_str(), e, entry, kMixDescripLen);
        c.texts<MixEntry>(entry);
        std::string why = referenceFault(menuItems, "menu item", num);
        if (!why.empty()) {
            c.fault(nameOf<&MixEntry::menuNum>(), why);
        } else {
            const std::string now(named.descr(num));
            if (!sameMixDescription(c.item(), now))
                c.fault(nameOf<&MixEntry::descrip>(), "differs from menu item " + std::to_string(num) + "'s, now \"" +
                                                          now + "\"");
        }
        why = numberFault(stored<&MixEntry::qty>(entry), kField<&MixEntry::qty>.rule);
        if (!why.empty()) c.fault(nameOf<&MixEntry::qty>(), why);
    }
}

void checkSettings(Files& files, Checker& c) {
    c.at(kSettingsFile.data(), 0, nullptr, 0);
    if (!fileExists(files, kSettingsFile) && !nameTaken(files, kSettingsFile)) return;
    std::string bytes;
    if (!readWholeFile(files, kSettingsFile, bytes)) {
        c.fault("", "cannot be read");
        return;
    }
    ++c.out.files;
    ++c.out.records;
    if (bytes.size() != size_t(kSettingsRecordLen))
        c.fault("", "holds " + std::to_string(bytes.size()) + " bytes, not one record of " +
                        std::to_string(kSettingsRecordLen));
    bytes.resize(size_t(kSettingsRecordLen), '\0');
    const auto* rec = reinterpret_cast<const uint8_t*>(bytes.data());
    c.record = 1;
    struct Choice {
        const char* field;
        int at, last;
    };
    for (const Choice& ch : {Choice{"ingredient sort order", kIngredientSortOffset, 16},
                             Choice{"recipe sort order", kRecipeSortOffset, 3},
                             Choice{"menu item sort order", kMenuItemSortOffset, 3}, Choice{"printer port", 52, 3}}) {
        const int16_t v = getI16(rec + ch.at);
        if (v < 0 || v > ch.last)
            c.fault(ch.field, std::to_string(v) + " is none of 1 to " + std::to_string(ch.last));
    }
}

void checkPriceLog(Files& files, Checker& c) {
    c.at(kPriceLogFile, 0, nullptr, 0);
    if (!fileExists(files, kPriceLogFile) && !nameTaken(files, kPriceLogFile)) return;
    PriceLog log;
    if (!readPriceLog(files, log)) {
        c.fault("", "cannot be read: " + log.error);
        return;
    }
    ++c.out.files;
    c.out.records += int64_t(log.changes.size());
    for (int line : log.badLines) {
        c.record = line;
        c.fault("", "holds no readable price change");
    }
    c.record = 0;
    if (log.tornTail) c.fault("", "its last line is cut short (a write that was cut off); it is passed over");
}

} // namespace

KitchenCheck checkKitchen(Files& files) {
    KitchenCheck out;
    Checker c{out, "", 0, {}};
    DataPass moment(files);
    CheckedFile ingredients(kRecordFile<Ingredient>);
    CheckedFile recipes(kRecordFile<Recipe>);
    CheckedFile menuItems(kRecordFile<MenuItem>);
    // Each file is checked as it is read; the lines of a later one name
    // records of those read before it.
    readRecords(files, ingredients, c,
                [&](int32_t n, const uint8_t* rec, Checker& in) { checkIngredient(ingredients, n, rec, in); });
    readRecords(files, recipes, c,
                [&](int32_t n, const uint8_t* rec, Checker& in) { checkRecipe(recipes, n, rec, ingredients, in); });
    // A menu item's lines may name recipes of any place in RECIPE.DAT, all
    // read by now; of the menu items, the mixes need only the descriptions
    // of those they name.
    const std::vector<std::string> mixes = listFiles(files, "*.MMX");
    NamedItems named;
    named.gather(files, mixes);
    readRecords(files, menuItems, c, [&](int32_t n, const uint8_t* rec, Checker& in) {
        checkMenuItem(menuItems, n, rec, ingredients, recipes, in);
        named.keep(n, rec);
    });
    for (const std::string& m : mixes) checkMix(files, m, menuItems, named, c);
    checkSettings(files, c);
    checkPriceLog(files, c);
    return out;
}
