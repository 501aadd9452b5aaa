// Test helpers for printed output: an in-memory printer on a port, and the
// bytes it received cut into lines.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "console/platform/printer.h"

// A memory printer that stops after accepting `accept` bytes once and then
// works again (a printer that jams and is mended while the dialogue waits).
class JammingPrinter : public MemoryPrinter {
public:
    size_t send(std::string_view bytes) override {
        size_t n = MemoryPrinter::send(bytes);
        if (n < bytes.size()) failAfter = -1;
        return n;
    }
};

// Installs a memory printer on a port for the life of the object.
template <class P = MemoryPrinter>
struct OnPort {
    PrinterPorts& ports;
    int port;
    P* printer;
    explicit OnPort(PrinterPorts& on, int n = 1) : ports(on), port(n) {
        auto p = std::make_unique<P>();
        printer = p.get();
        setPrinterPort(ports, port, std::move(p));
    }
    ~OnPort() { setPrinterPort(ports, port, nullptr); }
    OnPort(const OnPort&) = delete;
    OnPort& operator=(const OnPort&) = delete;
    P* operator->() const { return printer; }
};

// Printed bytes as lines: a line ended by LF CR is its text; a line ended by
// CR alone is its text + "<CR>"; a form feed is "<FF>". Anything left over
// at the end is its text + "<?>".
std::vector<std::string> printedLines(const std::string& bytes);
// Splits the printed lines into pages at each "<FF>" (the form feed is dropped).
std::vector<std::vector<std::string>> printedPages(const std::string& bytes);
