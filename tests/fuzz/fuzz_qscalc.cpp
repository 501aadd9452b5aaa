// The formula evaluator on arbitrary text: no crash, hang or sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/qscalc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string copy = text;
    bool error = false;
    double v = evaluateExpression(copy, error, 16000);
    if (error && (v != 0 || copy != "%" + text)) __builtin_trap();
    if (!error && copy != text) __builtin_trap();
    return 0;
}
