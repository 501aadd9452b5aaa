// What every screen of a catalogue is handed: the console it runs on, the
// printer ports, the kitchen's files, the settings of SETUP.DAT as last
// read, what the catalogues keep between visits (catalog/memory.h), the
// colours fixed at start-up and the display mode its stored screens are
// shown with. app/ makes each of them once per run.
#pragma once
#include "console/screen/screencolors.h"

struct CatalogMemory;
struct Console;
struct Files;
struct PrinterPorts;
struct Settings;

struct CatalogContext {
    Console& con;
    PrinterPorts& printers;
    Files& files;
    Settings& settings;
    CatalogMemory& kept;
    ScreenColors colors;
    int displayMode = 0;
};
