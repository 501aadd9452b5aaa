// What every screen of a catalogue is handed: the colours fixed at start-up
// and the display mode its stored screens are shown with.
#pragma once
#include "console/screencolors.h"

struct CatalogContext {
    ScreenColors colors;
    int displayMode = 0;
    CatalogContext(const ScreenColors& c = ScreenColors{}, int mode = 0) : colors(c), displayMode(mode) {}
};
