/*
 * Decides by name alone which files belong to a kitchen and how long their records are. One table
 * drives this: kitchenFileKind tries a name against its rows in order and returns the first that
 * fits, and kitchenFilesHere lists each row's pattern and puts the names found through that same
 * test. The timeText pair turns times into text.
 */
#include "storage/kitchenfiles.h"

#include "console/platform/files.h"

namespace {

// The catalogues' record lengths: INGRED.DAT, RECIPE.DAT and MENU.DAT
// records, the SETUP.DAT record, menu mix entries.
constexpr KitchenFileKind kKinds[] = {
    {"INGRED.DAT", 257}, {"RECIPE.DAT", 514}, {"MENU.DAT", 581}, {"SETUP.DAT", 54},
    {"*.MMX", 33},       {"PRICELOG.CSV", 0}, {"INGRED.TXT", 0},
};

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

bool fits(const KitchenFileKind& k, std::string_view name) {
    if (!k.pattern.starts_with('*')) return sameIgnoringCase(k.pattern, name);
    std::string_view tail = k.pattern.substr(1);
    // At least one character must stand before the tail: for "*.MMX", "A.MMX" fits (5 > 4) and
    // ".MMX" does not.
    return name.size() > tail.size() && sameIgnoringCase(name.substr(name.size() - tail.size()), tail);
}

} // namespace

std::span<const KitchenFileKind> kitchenFileKinds() { return kKinds; }

const KitchenFileKind* kitchenFileKind(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return nullptr;
    for (const KitchenFileKind& k : kKinds)
        if (fits(k, name)) return &k;
    return nullptr;
}

std::string timeText(const std::tm& local, const char* format) {
    char buf[64];
    // strftime gives 0 when the text and its end byte do not fit in buf, whose contents are then
    // unspecified, so the result is empty instead.
    return std::strftime(buf, sizeof buf, format, &local) ? buf : "";
}

std::string timeText(std::time_t when, const char* format) {
    std::tm tm{};
    localtime_r(&when, &tm);
    return timeText(tm, format);
}

std::vector<std::string> kitchenFilesHere(Files& files) {
    std::vector<std::string> names;
    // A name is kept only under the row kitchenFileKind gives it, so no file is listed under two
    // rows.
    for (const KitchenFileKind& k : kKinds)
        for (std::string& n : listFiles(files, k.pattern))
            if (kitchenFileKind(n) == &k) names.push_back(std::move(n));
    return names;
}
