/*
 * Finds the buttons on a stored screen's bottom row by colour: keyBarOf cuts the row into
 * black-on-grey runs and keeps those in which keyOfButtonText finds a key.
 */
#include "console/screen/keybar.h"

#include <charconv>
#include <string>

#include "console/platform/keys.h"

namespace {

constexpr int kButtonAttr = 0x70; // black on grey

} // namespace

int keyOfButtonText(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (t == "Esc" || t == "Escape") return kKeyEsc;
    if (t.size() < 2 || t[0] != 'F') return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(t.data() + 1, t.data() + t.size(), n);
    if (ec != std::errc{} || n < 1 || n > 10) return 0;
    // The number must end the name or be followed by '=' or a blank: "F1=Help" and "F1 Help" pass,
    // "F1x" does not.
    if (end != t.data() + t.size() && *end != '=' && *end != ' ') return 0;
    // Key codes run downwards from F1, so F3 gives kKeyF1 - 2.
    return kKeyF1 - (n - 1);
}

std::vector<KeyBarButton> keyBarOf(ScreenImage image) {
    std::vector<KeyBarButton> bar;
    CellBuffer cells;
    if (expandScreen(image, cells) < 0) return bar;
    const int row = cells.bottom();
    for (int col = cells.left(); col <= cells.right();) {
        if ((cells.at(row, col) >> 8) != kButtonAttr) {
            ++col;
            continue;
        }
        const int first = col;
        std::string text;
        // Buttons standing side by side without a cell of another colour between them make one
        // run.
        for (; col <= cells.right() && (cells.at(row, col) >> 8) == kButtonAttr; ++col)
            text += char(cells.at(row, col) & 0xFF);
        if (int key = keyOfButtonText(text)) bar.push_back({first, col - 1, key});
    }
    return bar;
}

std::vector<KeyBarButton> keyBarOf(std::string_view screenName) {
    return keyBarOf(screenImage(screenName));
}
