// Terminal input decoder on arbitrary bytes and arrival times.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "console/platform/termin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TermDecoder d(size > 0 ? data[0] % 100 : 50, size > 1 && (data[1] & 1));
    std::vector<InputEvent> out;
    int64_t t = 0;
    size_t i = 2;
    while (i < size) {
        // One byte: how many bytes come next and how long after the last read.
        size_t n = 1 + (data[i] & 15);
        t += data[i] >> 4 << 3;
        ++i;
        n = std::min(n, size - i);
        d.feed(std::string_view(reinterpret_cast<const char*>(data + i), n), t, out);
        i += n;
        d.idle(t, out);
    }
    d.idle(t + 10000, out);
    for (const auto& e : out) {
        if (e.type == InputEvent::Key && (e.key == 0 || e.key > 255 || e.key < -255)) std::abort();
        if (e.type == InputEvent::Mouse && (e.buttons & ~7)) std::abort();
    }
    if (d.deadline() != -1) std::abort();
    return 0;
}
