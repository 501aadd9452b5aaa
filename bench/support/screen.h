// A headless screen for the benchmarks: the scripted backend, the console on
// it and the printer ports, and the context a catalogue is run with.
#pragma once
#include "catalog/context.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/printer.h"

struct BenchScreen {
    HeadlessBackend hb;
    Console con{hb};
    PrinterPorts printers{con};
    CatalogContext ctx(const ScreenColors& colors = colourScreenColors(7)) {
        return CatalogContext{con, printers, colors, 0};
    }
};
