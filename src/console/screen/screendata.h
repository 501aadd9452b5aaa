// The stored images that the screen compiler embeds in the program.
#pragma once
#include <cstddef>
#include <cstdint>

struct EmbeddedScreen {
    const char* name;
    const uint8_t* data;
    size_t size;
};

// Sorted by name; followed by one empty entry.
extern const EmbeddedScreen kEmbeddedScreens[];
extern const size_t kEmbeddedScreenCount;
