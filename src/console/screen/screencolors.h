// The colour record fixed at start-up and handed to every screen.
#pragma once
#include <cstdint>

struct ScreenColors {
    int16_t adapterKind = 7;
    int16_t frameAttr = 0x71;  // frames of message boxes and list windows
    int16_t textAttr = 0x70;   // text in boxes and lists, column headings
    int16_t accentAttr = 0x1E; // emphasised text in the mix screens
    int16_t screenAttr = 0x1F; // screen text, selected list rows, status lines
};

inline ScreenColors colourScreenColors(int16_t kind) { return {kind, 0x71, 0x70, 0x1E, 0x1F}; }
inline ScreenColors monoScreenColors(int16_t kind) { return {kind, 0x70, 0x70, 0x70, 0x0F}; }
