// Printer ports 1..3. The default port n sends to $ZARVO_LPTn (a path, or
// "|command"), or appends to LPTn.PRN.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct Console;
class FileSystem;

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // The readiness test; must not leave test bytes in a file or pipe.
    virtual bool ready() = 0;
    // Sends bytes; returns how many were accepted (fewer on failure).
    virtual size_t send(std::string_view bytes) = 0;
    // Pushes out whatever the port still holds; false when the destination
    // does not take it (it stays held for a retry).
    virtual bool flush() { return true; }
    // End of a report: what is held goes out, the destination is closed
    // (a command sees the end of its input). False when the destination says
    // the job failed: a command that ended with an error status.
    virtual bool endJob() { return true; }
};

// The ports of a run. A default port is made at its first use; it waits on
// the console (keeping typed keys) while its destination stalls, and
// reaches a file or device through the file system seam.
struct PrinterPorts {
    PrinterPorts(Console& c, FileSystem& f) : con(c), fs(f) {}
    PrinterPorts(const PrinterPorts&) = delete;
    PrinterPorts& operator=(const PrinterPorts&) = delete;

    Console& con;
    FileSystem& fs;
    // How long a destination may refuse bytes before a send counts as
    // failed, on the console's clock.
    int timeoutMs = 5000;
    std::unique_ptr<PrinterPort> slots[3];
};

// Replace port n (1..3); nullptr puts the default destination back.
void setPrinterPort(PrinterPorts& ports, int port, std::unique_ptr<PrinterPort> p);
// Tests shorten the time-out; 0 or less counts as 1 ms.
void setPrinterTimeoutMs(PrinterPorts& ports, int ms);

// result: -1 when all was sent, else the count sent before the failure.
void printText(PrinterPorts& ports, int port, std::string_view text, int& result);
bool printerReady(PrinterPorts& ports, int port);
// Sends what the port still holds; false when the destination does not
// take it (kept for a retry).
bool printerFlush(PrinterPorts& ports, int port);
// The end of one report: the destination is closed (a command gets its end
// of input). False when the destination says the job failed.
bool printerEndJob(PrinterPorts& ports, int port);

// For tests: keeps what it receives; can be not ready or fail after N bytes.
class MemoryPrinter : public PrinterPort {
public:
    std::string received;
    bool notReady = false;
    long failAfter = -1; // accept this many more bytes, then fail (-1: never)
    int endJobs = 0;
    bool jobFails = false; // endJob reports a failed job
    bool ready() override { return !notReady && failAfter != 0; }
    size_t send(std::string_view bytes) override;
    bool endJob() override {
        ++endJobs;
        return !jobFails;
    }
};
