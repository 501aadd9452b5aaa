// Printer ports behind printText/printerReady. The default port n sends to
// $ZARVO_LPTn (a path, or "|command"), or appends to LPTn.PRN.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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

// Replace port n (1..3); nullptr puts the default destination back.
void setPrinterPort(int port, std::unique_ptr<PrinterPort> p);

// How long a destination may refuse bytes before a send counts as failed
// (5 s, on the console's clock; tests shorten it).
void setPrinterTimeoutMs(int ms);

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
