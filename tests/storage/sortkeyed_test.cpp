// The keyed sort: the folded order, the groups of later keys, odd sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "storage/sortkeyed.h"

namespace {

// Entries laid out like the listings: description at 0 (25), department at 35 (8).
constexpr int kEntry = 64;
constexpr SortKey kDesc{0, 25}, kDept{35, 8};

struct Item {
    std::string dept, desc;
};

// Both texts are cut or padded with spaces to their field width, and the bytes outside the fields
// stay zero.
std::vector<uint8_t> entries(const std::vector<Item>& items) {
    std::vector<uint8_t> v(items.size() * kEntry, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        uint8_t* e = v.data() + i * kEntry;
        for (int k = 0; k < 25; ++k)
            e[k] = k < int(items[i].desc.size()) ? uint8_t(items[i].desc[size_t(k)]) : ' ';
        for (int k = 0; k < 8; ++k)
            e[35 + k] = k < int(items[i].dept.size()) ? uint8_t(items[i].dept[size_t(k)]) : ' ';
        // Byte 60 lies outside both keys, so it tells entries apart without affecting the order.
        // It holds one byte, so it repeats after 256 entries.
        e[60] = uint8_t(i); // which input entry this is
    }
    return v;
}

std::string trimmed(const uint8_t* p, int n) {
    while (n > 0 && p[n - 1] == ' ') --n;
    return std::string(reinterpret_cast<const char*>(p), size_t(n));
}

// Reverses entries() for the two texts. Spaces at the end of a text cannot be told from padding
// and are dropped.
std::vector<Item> items(const std::vector<uint8_t>& v) {
    std::vector<Item> out;
    for (size_t i = 0; i < v.size() / kEntry; ++i)
        out.push_back({trimmed(v.data() + i * kEntry + 35, 8), trimmed(v.data() + i * kEntry, 25)});
    return out;
}

// EXPECT_EQ needs this to compare whole lists of items. Case matters here, unlike in the sort
// order, so the expected lists fix the spelling as well.
bool operator==(const Item& a, const Item& b) {
    return a.dept == b.dept && a.desc == b.desc;
}

// True when v obeys the order: each key folded, later keys only inside runs
// of identical earlier keys.
bool obeysOrder(const uint8_t* v, size_t size, size_t n, const SortKey* keys, int k) {
    if (k == 0 || n < 2) return true;
    const SortKey key = keys[0];
    size_t runStart = 0;
    // The loop runs to n itself: the last step has no element to compare and only closes the final
    // run, which would otherwise go unchecked.
    for (size_t i = 1; i <= n; ++i) {
        const uint8_t* prev = v + (i - 1) * size + key.offset;
        if (i < n) {
            const uint8_t* cur = v + i * size + key.offset;
            if (compareKeyText(prev, cur, key.length) > 0) return false;
            // Runs are told apart by their raw bytes, not by the folded order. "apple" followed by
            // "APPLE" passes the comparison above but still ends the run.
            if (std::equal(prev, prev + key.length, cur)) continue;
        }
        // The run from runStart up to but not including i shares this key exactly, so the
        // remaining keys must be in order within it.
        if (!obeysOrder(v + runStart * size, size, i - runStart, keys + 1, k - 1)) return false;
        runStart = i;
    }
    return true;
}

} // namespace

TEST(SortKeyed, KeyOrderFoldsOnlyLetters) {
    struct Case {
        std::string a, b;
        int sign;
    };
    // Two cases differ or match only after the eighth byte, so a comparison that stopped there
    // would fail. "\x82" is 130 as an unsigned byte and comes after 'E' at 69; as a signed one it
    // would be negative and come first.
    const Case cases[] = {
        {"apple", "APPLE", 0},
        {"Apple  ", "apricot", -1},
        {"ABC  ", "ABCD ", -1},
        {"a", "[", -1},   // 'a' is taken as 'A' (65), before '[' (91)
        {"{", "Z", 1},    // '{' is not folded
        {"\x82", "E", 1}, // accented letters are not folded either
        {"zzzzzzzzzY", "ZZZZZZZZZz", -1},
        {"12345678x", "12345678X", 0},
    };
    for (const auto& c : cases) {
        // compareKeyText takes one length for both texts, so a pair of unequal sizes would read
        // past the shorter one.
        ASSERT_EQ(c.a.size(), c.b.size());
        int r = compareKeyText(reinterpret_cast<const uint8_t*>(c.a.data()),
                               reinterpret_cast<const uint8_t*>(c.b.data()), int(c.a.size()));
        // Only the sign is compared, since the size of the result carries no meaning here.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST(SortKeyed, SortsListings) {
    struct Case {
        const char* what;
        std::vector<SortKey> keys;
        std::vector<Item> in, out;
    };
    // onion comes before carrot because PRODUCE and produce are separate groups, each sorted by
    // itself. dairy goes in ahead of DAIRY but comes out after it, so input order does not decide
    // between spellings.
    const Case cases[] = {
        {"none", {kDept}, {}, {}},
        {"one", {kDept, kDesc}, {{"MEAT", "beef"}}, {{"MEAT", "beef"}}},
        {"department then description",
         {kDept, kDesc},
         {{"PRODUCE", "onion"},
          {"MEAT", "pork"},
          {"dairy", "milk"},
          {"PRODUCE", "Apple"},
          {"MEAT", "beef"},
          {"DAIRY", "butter"},
          {"produce", "carrot"},
          {"MEAT", "Chicken"}},
         {{"DAIRY", "butter"},
          {"dairy", "milk"},
          {"MEAT", "beef"},
          {"MEAT", "Chicken"},
          {"MEAT", "pork"},
          {"PRODUCE", "Apple"},
          {"PRODUCE", "onion"},
          {"produce", "carrot"}}},
        {"description only",
         {kDesc},
         {{"B", "pear"}, {"A", "Peach"}, {"C", "pea"}},
         {{"C", "pea"}, {"A", "Peach"}, {"B", "pear"}}},
    };
    for (const auto& c : cases) {
        // For the empty list v.data() may be null, yet the sort must succeed with a count of 0. A
        // null pointer with a count of 2 is refused in the last test.
        auto v = entries(c.in);
        EXPECT_TRUE(
            sortKeyed(v.data(), kEntry, int32_t(c.in.size()), c.keys.data(), int(c.keys.size())));
        EXPECT_EQ(items(v), c.out) << c.what;
    }
}

TEST(SortKeyed, EqualKeysInOtherCaseFormSeparateGroups) {
    // apple and APPLE are equal in the order, so the description must not
    // mix them: each spelling is a group sorted on its own.
    const SortKey keys[] = {kDept, kDesc};
    // By description alone the result would run a, b, c, d, e and mix the spellings. Grouped,
    // APPLE holds a and c, apple holds b and d, and Apple holds e.
    auto v =
        entries({{"apple", "d"}, {"APPLE", "c"}, {"apple", "b"}, {"APPLE", "a"}, {"Apple", "e"}});
    ASSERT_TRUE(sortKeyed(v.data(), kEntry, 5, keys, 2));
    auto got = items(v);
    EXPECT_TRUE(obeysOrder(v.data(), kEntry, 5, keys, 2));
    std::vector<std::string> depts;
    // A name is added only when it differs from the one before, so a spelling split into two
    // places would be counted twice and give more than 3.
    for (const auto& it : got)
        if (depts.empty() || depts.back() != it.dept) depts.push_back(it.dept);
    EXPECT_EQ(depts.size(), 3u) << "each spelling comes together once";
    for (size_t i = 1; i < got.size(); ++i)
        if (got[i].dept == got[i - 1].dept) {
            EXPECT_LT(got[i - 1].desc, got[i].desc);
        }
}

TEST(SortKeyed, LargeArraysOfAnySizeObeyTheOrder) {
    struct Case {
        int size;
        int count;
        std::vector<SortKey> keys;
        int alphabet;
    };
    const Case cases[] = {
        {64, 20000, {{35, 8}, {25, 10}, {0, 25}}, 4}, // few values: long runs of equal keys
        {64, 5000, {{0, 25}}, 26},
        {13, 7000, {{0, 3}, {5, 8}}, 3}, // a size known only at run time
        {5, 3000, {{4, 1}, {0, 2}, {2, 2}}, 2},
        {64, 3000, {{35, 8}}, 1}, // one letter in two cases: equal folded
    };
    // The fixed seed gives the same data on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (const auto& c : cases) {
        std::vector<uint8_t> v(size_t(c.size) * size_t(c.count));
        // The letters come in pairs of both cases, and an alphabet of k uses the first 2 * k of
        // them: 1 gives only 'a' and 'A'. With 26 the limit is all ten, including '[' and '{',
        // which are not folded.
        const std::string letters = "aAbBcCdD[{";
        for (auto& b : v)
            b = uint8_t(
                letters[rng() % size_t(std::min<int>(2 * c.alphabet, int(letters.size())))]);
        std::vector<uint8_t> before = v;
        ASSERT_TRUE(sortKeyed(v.data(), c.size, c.count, c.keys.data(), int(c.keys.size())));
        EXPECT_TRUE(obeysOrder(v.data(), size_t(c.size), size_t(c.count), c.keys.data(),
                               int(c.keys.size())))
            << c.size << "/" << c.count;
        // The same elements, only moved.
        auto asElements = [&](const std::vector<uint8_t>& a) {
            // Each element becomes one string and the strings are sorted, so position no longer
            // counts. Equal lists then show that whole elements moved, with none lost, doubled or
            // mixed with another.
            std::vector<std::string> e;
            for (int i = 0; i < c.count; ++i)
                e.emplace_back(reinterpret_cast<const char*>(a.data()) + size_t(i) * size_t(c.size),
                               size_t(c.size));
            std::sort(e.begin(), e.end());
            return e;
        };
        EXPECT_EQ(asElements(v), asElements(before));
    }
}

TEST(SortKeyed, RefusesKeysOutsideTheElement) {
    auto v = entries({{"B", "x"}, {"A", "y"}});
    const auto original = v;
    // In turn: no keys at all, a key from 60 to 68 that passes the end of the 64 bytes, a negative
    // offset, a length of zero, and four keys that each fit within the entry.
    const std::vector<std::vector<SortKey>> bad = {
        {}, {{60, 8}}, {{-1, 4}}, {{0, 0}}, {{0, 25}, {35, 8}, {25, 10}, {0, 1}}};
    for (const auto& keys : bad)
        EXPECT_FALSE(sortKeyed(v.data(), kEntry, 2, keys.data(), int(keys.size())));
    EXPECT_FALSE(sortKeyed(nullptr, kEntry, 2, &kDept, 1));
    // Compared after all the refused calls, so a call that moved entries before it returned false
    // would show here.
    EXPECT_EQ(v, original);
}
