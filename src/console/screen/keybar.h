// Key bars: the row of buttons at the foot of a stored screen. A click on a
// button flashes it (flashKeyButton) and counts as its key. Where the
// buttons stand is read from the stored screen itself, so a screen source
// is the one place that says it.
#pragma once
#include <string_view>
#include <vector>

#include "console/screen/scrndisp.h"

struct KeyBarButton {
    int firstCol = 0, lastCol = 0, key = 0;
};

// The buttons on the image's bottom row: each run of cells drawn black on
// grey whose text names a key ("F1=Help" F1 ... "F10=Print" F10, "Esc" and
// "Escape" Esc), left to right. Runs naming no key are no buttons.
std::vector<KeyBarButton> keyBarOf(ScreenImage image);
// The same for the stored screen of that name.
std::vector<KeyBarButton> keyBarOf(std::string_view screenName);

// The key a button's text names; 0 for none.
int keyOfButtonText(std::string_view text);
