// What every screen of a catalogue is handed: the console it runs on, the
// printer ports, the colours fixed at start-up and the display mode its
// stored screens are shown with.
#pragma once
#include "console/screencolors.h"

struct Console;
struct PrinterPorts;

struct CatalogContext {
    Console& con;
    PrinterPorts& printers;
    ScreenColors colors;
    int displayMode = 0;
};
