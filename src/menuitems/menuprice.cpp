#include "menuitems/menuprice.h"

void runPriceChanges(std::span<const uint8_t>, int, const ScreenColors&) {}
