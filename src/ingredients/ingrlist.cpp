#include "ingredients/ingrlist.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/numtext.h"
#include "ingredients/ingrcommon.h"
#include "ingredients/ingrexport.h"
#include "ingredients/ingrprint.h"
#include "ingredients/ingrrec.h"
#include "storage/bytes.h"
#include "storage/randomio.h"

bool loadIngredientListing(IngredientListing& listing) {
    // Sized by the live records found, not by the slots the file could hold.
    listing.bytes.clear();
    scanActiveRecords(kIngredFile, kIngredRecordLen, ingr::kIngrNumAt,
                      [&](int32_t recNo, const uint8_t* r) {
                          size_t at = listing.bytes.size();
                          listing.bytes.resize(at + kListingEntryLen);
                          uint8_t* e = listing.bytes.data() + at;
                          std::memcpy(e + lst::kDescrAt, r + ingr::kDescrAt, 25);
                          std::memcpy(e + lst::kVendorAt, r + ingr::kVendorAt, 10);
                          std::memcpy(e + lst::kDeptAt, r + ingr::kDeptAt, 8);
                          std::memcpy(e + lst::kUnitAt, r + ingr::kPurcUnitAt, 7);
                          std::memcpy(e + lst::kCostAt, r + ingr::kPurcCostAt, 8);
                          std::memcpy(e + lst::kDateAt, r + ingr::kCostDateAt, 2);
                          // The slot, not the stored INGRNUM: in a damaged file they
                          // differ, and every action must reach the record shown.
                          putI32(e + lst::kNumAt, recNo);
                      });
    int order = storedIngredientSortOrder();
    if (order >= 2 && order <= kSortOrders && listing.count() > 1) {
        SortKey keys[3];
        int k = ingredientSortKeys(order, keys);
        sortKeyed(listing.bytes.data(), kListingEntryLen, listing.count(), keys, k);
    }
    return listing.count() > 0;
}

// ---- The listing window -------------------------------------------------------

namespace {

constexpr int kTextWidth = 74;

// Button bar of the listing, row 25.
struct KeyButton {
    int first, last, key;
};
const KeyButton kButtons[] = {{2, 10, kKeyF1},   {12, 20, kKeyF2}, {22, 29, kKeyF3},
                              {31, 41, kKeyF4},  {43, 51, kKeyF5}, {53, 61, kKeyF8},
                              {63, 73, kKeyF10}, {75, 79, kKeyEsc}};

double secondsNow() {
    return clockTicks() / kTicksPerSecond;
}
double secondsSince(double t) {
    double d = secondsNow() - t;
    return d < 0 ? d + 86400.0 : d; // past midnight
}

int swappedFrameAttr(int attr) {
    return ((attr & 7) << 4) | ((attr >> 4) & 7);
}

struct ListView {
    IngredientListing& list;
    const ScreenColors& colors;
    int order = 2;
    int top = 4, left = 2, first = 5, last = 5, right = 79;
    int n = 0, visible = 1;
    bool scrolls = false;
    int cur = 1, offset = 0;
    int litRow = 0;

    ListView(IngredientListing& l, const ScreenColors& c) : list(l), colors(c) {}

    int rowOf(int index) const { return first + index - 1 - offset; }
    int thumbRow() const {
        return first + 1 + int(int64_t(cur) * (visible - 3) / std::max(1, n - 1));
    }

    void drawFrame() {
        std::string bar(size_t(kTextWidth + 2), char(205));
        writeAt(std::string(1, char(201)) + bar + char(187), top, left, colors.frameAttr);
        writeAt(std::string(1, char(200)) + bar + char(188), last + 1, left, colors.frameAttr);
        for (int r = first; r <= last; ++r)
            writeAt(std::string(1, char(186)) + " ", r, left, colors.frameAttr);
    }

    void drawScrollBar() {
        if (!scrolls) {
            for (int r = first; r <= last; ++r)
                writeAt(std::string(1, char(186)), r, right, colors.frameAttr);
            return;
        }
        int track = swappedFrameAttr(colors.frameAttr);
        writeAt(std::string(1, char(24)), first, right, track);
        writeAt(std::string(1, char(25)), last, right, track);
        for (int r = first + 1; r < last; ++r) writeAt(std::string(1, char(178)), r, right, track);
        int t = std::clamp(thumbRow(), first + 1, std::max(first + 1, last - 1));
        if (last - first >= 2) writeAt(std::string(1, char(8)), t, right, colors.frameAttr);
    }

    void drawEntries() {
        for (int r = first; r <= last; ++r) {
            int i = offset + r - first + 1;
            std::string text = i <= n ? ingredientLine(list.entry(i), order) : std::string();
            text.resize(size_t(kTextWidth + 1), ' ');
            writeAt(text, r, left + 2, colors.textAttr);
        }
        litRow = 0;
        highlight();
    }

    void highlight() {
        int r = rowOf(cur);
        if (litRow && litRow != r)
            paintAttr(litRow, left + 1, litRow, left + kTextWidth + 2, colors.textAttr);
        paintAttr(r, left + 1, r, left + kTextWidth + 2, colors.screenAttr);
        litRow = r;
        locate(r, left + 2, false);
    }

    // Makes cur visible; redraws when the window moved.
    void follow(bool toTop = false) {
        int before = offset;
        if (cur < offset + 1 || cur > offset + visible) {
            offset = toTop ? std::min(cur - 1, n - visible)
                           : (cur < offset + 1 ? cur - 1 : cur - visible);
        }
        offset = std::clamp(offset, 0, std::max(0, n - visible));
        if (offset != before)
            drawEntries();
        else
            highlight();
        drawScrollBar();
    }

    void up() {
        if (cur > 1)
            --cur;
        else if (!scrolls)
            cur = n;
        follow();
    }
    void down() {
        if (cur < n)
            ++cur;
        else if (!scrolls)
            cur = 1;
        follow();
    }
    void page(int dir) {
        int winRow = cur - offset;
        offset = std::clamp(offset + dir * visible, 0, std::max(0, n - visible));
        cur = std::clamp(offset + winRow, 1, n);
        drawEntries();
        drawScrollBar();
    }
    void home() {
        cur = 1;
        offset = 0;
        drawEntries();
        drawScrollBar();
    }
    void end() {
        cur = n;
        offset = std::max(0, n - visible);
        drawEntries();
        drawScrollBar();
    }
    void search(int ch) {
        auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
        auto matches = [&](int i) { return upper(list.entry(i)[lst::kDescrAt]) == upper(ch); };
        for (int i = cur + 1; i <= n; ++i)
            if (matches(i)) return jump(i);
        for (int i = 1; i <= n; ++i)
            if (matches(i)) return jump(i);
    }
    void jump(int i) {
        cur = i;
        follow(true);
    }
};

// Waits while the left button is held, calling step at the repeat times.
template <class Step> void repeatWhileHeld(Step step) {
    double t0 = secondsNow();
    double next = 0.25;
    for (;;) {
        int col, row, buttons;
        mouseState(col, row, buttons);
        if (!(buttons & kButtonLeft)) return;
        double held = secondsSince(t0);
        if (held >= next) {
            if (!step(row, col)) return;
            next = held + 0.05;
        }
    }
}

} // namespace

ListingAction runIngredientListing(IngredientListing& listing, int& position, int bottomLimit,
                                   const ScreenColors& colors) {
    ListView v(listing, colors);
    v.order = storedIngredientSortOrder();
    v.top = cursorRow();
    v.left = cursorCol();
    v.first = v.top + 1;
    v.right = v.left + kTextWidth + 3;
    // All descriptions blank still leaves the first entry reachable.
    v.n = listing.count() > 0 ? std::max(1, listing.shownCount()) : 0;
    int bottom = bottomLimit <= 0 || bottomLimit > kScreenRows - 1 ? kScreenRows - 1 : bottomLimit;
    v.scrolls = v.first + v.n - 1 >= bottom;
    v.last = v.scrolls ? bottom - 1 : v.first + std::max(v.n, 1) - 1;
    v.visible = v.last - v.first + 1;

    std::vector<Cell> saved;
    saveRect(4, 2, 24, 80, saved);
    auto finish = [&](ListingAction a) {
        position = v.cur;
        confineMouse(1, 1, kScreenRows, kScreenCols);
        restoreRect(4, 2, 24, 80, saved);
        return a;
    };

    writeAt(ingredientHeading(v.order), 3, 2, colors.textAttr);
    v.drawFrame();
    if (v.n == 0) return finish(ListingAction::Leave);
    v.cur = position < 1 || position > v.n ? 1 : position;
    v.offset = v.cur > v.visible ? std::min(v.cur - 1, v.n - v.visible) : 0;
    v.drawEntries();
    v.drawScrollBar();

    int lastPressEntry = 0;
    double lastPressTime = -10;

    for (;;) {
        int code = keyTextCode(pollKey());
        int count = 0, prow = 0, pcol = 0;
        if (!code) {
            mousePresses(1, count, pcol, prow);
            if (count > 0) code = kKeyEsc;
        }
        if (!code) {
            mousePresses(0, count, pcol, prow);
            if (count > 0) {
                // Key bar.
                if (prow == kScreenRows) {
                    for (const auto& b : kButtons)
                        if (pcol >= b.first && pcol <= b.last) {
                            flashKeyButton(kScreenRows, b.first, b.last);
                            code = b.key;
                        }
                } else if (prow >= v.first && prow <= v.last && pcol > v.left && pcol < v.right) {
                    int i = v.offset + prow - v.first + 1;
                    if (i <= v.n) {
                        bool twice = i == lastPressEntry && secondsSince(lastPressTime) < 0.5;
                        lastPressEntry = i;
                        lastPressTime = secondsNow();
                        v.cur = i;
                        v.follow();
                        if (twice) {
                            lastPressEntry = 0;
                            waitButtonsReleased();
                            return finish(ListingAction::Edit);
                        }
                        confineMouse(v.first, v.left + 1, v.last, v.right - 1);
                        for (;;) {
                            int c, r, b;
                            mouseState(c, r, b);
                            if (!(b & kButtonLeft)) break;
                            int j = v.offset + r - v.first + 1;
                            if (j >= 1 && j <= v.n && j != v.cur) {
                                v.cur = j;
                                v.follow();
                            }
                        }
                        confineMouse(1, 1, kScreenRows, kScreenCols);
                    }
                } else if (v.scrolls && ((pcol == v.right && prow == v.first) ||
                                         (prow == v.top && pcol >= v.left && pcol <= v.right))) {
                    v.up();
                    repeatWhileHeld([&](int, int) {
                        v.up();
                        return true;
                    });
                } else if (v.scrolls &&
                           ((pcol == v.right && prow == v.last) ||
                            (prow == v.last + 1 && pcol >= v.left && pcol <= v.right))) {
                    v.down();
                    repeatWhileHeld([&](int, int) {
                        v.down();
                        return true;
                    });
                } else if (v.scrolls && pcol == v.right && prow > v.first && prow < v.last) {
                    int t = std::clamp(v.thumbRow(), v.first + 1, v.last - 1);
                    if (prow < t)
                        v.page(-1);
                    else if (prow > t)
                        v.page(1);
                    else {
                        confineMouse(v.first + 1, v.right, v.last - 1, v.right);
                        for (;;) {
                            int c, r, b;
                            mouseState(c, r, b);
                            if (!(b & kButtonLeft)) break;
                            r = std::clamp(r, v.first + 1, v.last - 1);
                            int want = int(int64_t((r - v.first) - 1) * (v.n - 1) /
                                           std::max(1, v.visible - 3)) +
                                       1;
                            want = std::clamp(want, 1, v.n);
                            if (want != v.cur) {
                                v.cur = want;
                                v.follow();
                            }
                        }
                        confineMouse(1, 1, kScreenRows, kScreenCols);
                    }
                }
            }
        }
        switch (code) {
        case 0:
            break;
        case kKeyEnter:
            return finish(ListingAction::Edit);
        case kKeyEsc:
            return finish(ListingAction::Leave);
        case kKeyUp:
            v.up();
            break;
        case kKeyDown:
            v.down();
            break;
        case kKeyPgUp:
            v.page(-1);
            break;
        case kKeyPgDn:
            v.page(1);
            break;
        case kKeyHome:
            v.home();
            break;
        case kKeyEnd:
            v.end();
            break;
        case kKeyF1:
            showIngredientHelp();
            break;
        case kKeyF2:
            if (ingredientSortMenu(colors)) return finish(ListingAction::Resort);
            break;
        case kKeyF3:
            return finish(ListingAction::New);
        case kKeyF4: {
            bool deleted = false;
            position = v.cur;
            deleteIngredient(listing, position, deleted, colors);
            if (deleted) {
                v.cur = position;
                return finish(ListingAction::Resort);
            }
            break;
        }
        case kKeyF5:
            position = v.cur;
            showIngredientUses(listing, v.cur, colors);
            break;
        case kKeyF8: exportIngredients(listing, colors); break;
        case kKeyF10:
            position = v.cur;
            printIngredientReport(listing, v.cur, colors);
            break;
        default:
            if (code >= '!' && code <= 'z') v.search(code);
            break;
        }
    }
}
