/*
 * Runs insertLineSlot and removeLineSlot through one case table, checking the returned flag, the
 * line numbers and the quantities that must move with them.
 */
#include <gtest/gtest.h>

#include "catalog/complines.h"

namespace {

// Slots past the given values stay zero. The list may hold at most kComponentSlots values, since
// the copy has no bound of its own.
std::array<int32_t, kComponentSlots> lines(std::initializer_list<int32_t> v) {
    std::array<int32_t, kComponentSlots> a{};
    size_t i = 0;
    for (int32_t x : v) a[i++] = x;
    return a;
}

} // namespace

TEST(ComponentLines, InsertBeforeAndRemoveClosingTheGap) {
    struct Case {
        const char* what;
        bool insert;
        std::array<int32_t, kComponentSlots> before;
        int pos;
        bool ok;
        std::array<int32_t, kComponentSlots> after;
    };
    std::array<int32_t, kComponentSlots> full{};
    // Numbering from 1 leaves no zero slot, so an insert has no room to push the last line into
    // and must refuse.
    for (int i = 0; i < kComponentSlots; ++i) full[size_t(i)] = i + 1;
    const Case cases[] = {
        {"before line 3 of 5", true, lines({1, 2, 3, 4, 5}), 3, true, lines({1, 2, 0, 3, 4, 5})},
        {"into an empty item", true, lines({}), 1, true, lines({})},
        {"not after the last", true, lines({1, 2}), 4, false, lines({1, 2})},
        {"thirty lines are full", true, full, 1, false, full},
        {"remove line 2 of 4", false, lines({1, 2, 3, 4}), 2, true, lines({1, 3, 4})},
        {"remove the only line", false, lines({7}), 1, true, lines({})},
        {"remove past the lines", false, lines({7}), 2, false, lines({7})},
    };
    for (const auto& c : cases) {
        auto nums = c.before;
        std::array<float, kComponentSlots> qty{};
        for (int i = 0; i < kComponentSlots; ++i) qty[size_t(i)] = float(nums[size_t(i)]) / 2;
        const int used = usedLineCount(nums);
        bool ok = c.insert ? insertLineSlot(c.pos, used, nums, qty) : removeLineSlot(c.pos, used, nums, qty);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(nums, c.after) << c.what;
        for (int i = 0; i < kComponentSlots; ++i) EXPECT_EQ(qty[size_t(i)], float(nums[size_t(i)]) / 2) << c.what;
    }
}
