// Input codes of the event queue: characters 1..255, extended keys as minus
// their scan code, mouse buttons as 1000..1002.
#pragma once

enum : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEsc = 27,
    kKeyShiftTab = -15,
    kKeyF1 = -59,
    kKeyF2 = -60,
    kKeyF3 = -61,
    kKeyF4 = -62,
    kKeyF5 = -63,
    kKeyF6 = -64,
    kKeyF7 = -65,
    kKeyF8 = -66,
    kKeyF9 = -67,
    kKeyF10 = -68,
    kKeyHome = -71,
    kKeyUp = -72,
    kKeyPgUp = -73,
    kKeyLeft = -75,
    kKeyRight = -77,
    kKeyEnd = -79,
    kKeyDown = -80,
    kKeyPgDn = -81,
    kKeyIns = -82,
    kKeyDel = -83,
    kKeyCtrlEnd = -117,
    kKeyCtrlHome = -119,
    kClickLeft = 1000,
    kClickRight = 1001,
    kClickMiddle = 1002,
};

// Mouse button mask bits.
enum : int { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4 };
