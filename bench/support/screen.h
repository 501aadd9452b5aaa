// A headless run for the benchmarks: the scripted backend and the console
// on it, the files, the printer ports, the settings and what the catalogues
// keep, and the context a catalogue is run with.
#pragma once
#include "catalog/context.h"
#include "catalog/memory.h"
#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "console/platform/printer.h"
#include "storage/settings.h"

struct BenchScreen {
    HeadlessBackend hb;
    Console con{hb};
    PosixFileSystem fs;
    Files files{fs};
    PrinterPorts printers{con, fs};
    Settings settings;
    CatalogMemory kept;
    CatalogContext ctx(const ScreenColors& colors = colourScreenColors(7)) {
        return CatalogContext{con, printers, files, settings, kept, colors, 0};
    }
};
