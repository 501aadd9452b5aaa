#include "menuitems/menuprint.h"

void printMenuItemReport(std::span<const uint8_t>, int&, int, const ScreenColors&) {}
