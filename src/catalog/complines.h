// Component lines of an item: the 30-slot line arrays of recipes and menu
// items (parallel arrays, a line present while its record number is not 0),
// and the small "edit quantity" form that edits one line's quantity.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/context.h"

constexpr int kComponentSlots = 30;

// Lines in use: slots whose number is not 0 (lines are kept packed from slot 1).
int usedLineCount(const std::array<int32_t, kComponentSlots>& numbers);

// A new line before slot pos (1-based; into slot 1 when there are no lines):
// slots pos..29 move one down in every array given, slot pos is zeroed.
// False (nothing moved) when all 30 slots are used or pos is out of range.
template <class... Arrays> bool insertLineSlot(int pos, int used, Arrays&... arrays) {
    if (used >= kComponentSlots || pos < 1 || pos > used + 1) return false;
    auto shift = [pos](auto& a) {
        for (int i = kComponentSlots - 1; i >= pos; --i) a[size_t(i)] = a[size_t(i - 1)];
        a[size_t(pos - 1)] = {};
    };
    (shift(arrays), ...);
    return true;
}

// Removes the line in slot pos: the later lines move one up, the last used
// slot is zeroed. False when pos is not a used line.
template <class... Arrays> bool removeLineSlot(int pos, int used, Arrays&... arrays) {
    if (pos < 1 || pos > used || used > kComponentSlots) return false;
    auto shift = [pos, used](auto& a) {
        for (int i = pos; i < used; ++i) a[size_t(i - 1)] = a[size_t(i)];
        a[size_t(used - 1)] = {};
    };
    (shift(arrays), ...);
    return true;
}

// The "edit quantity" form: a stored screen and a form of three fields
// (description and usage unit shown, the quantity typed) and two buttons.
struct QuantityForm {
    std::string_view screenName; // stored screen
    std::string_view formName;   // form definition (data/forms)
    // Help texts of the quantity field and the two buttons.
    std::string_view qtyHelp, saveHelp;
    std::string_view escHelp = "Return to the previous screen.";
    std::string descr{}, usedBy{}; // shown in fields 1 and 2
};

// Saves the screen, shows the form with the quantity as the number-to-text
// conversion writes it, runs it (fully drawn first) until F6 or Esc and
// restores the screen. F6: the number of the typed text as a single. Esc:
// nothing.
std::optional<float> runQuantityForm(const QuantityForm& form, float qty, const CatalogContext& ctx);
