#pragma once

#include <QString>

// The Windows virtual keys the terminal links and the hot key press, one row each: the keys a platform can send.
// A key without a row is sent by no platform, so a fake refuses it as the desktop would.
namespace virtualkeys {
struct Key
{
    int virtualKey = 0;
    const char *name = ""; // as the hot-key settings name it: "F4", "ESC", "Q"
    int pcScanCode = 0;     // what a PC keyboard sends for it (set 1), as the Windows key map gives it
    unsigned long keysym = 0; // the X11 key symbol it types
};

// The row of a virtual key, null when no platform sends it.
const Key *find(int virtualKey);
// Its name, or the code in hex ("0x5b") for a key without a row.
QString nameOf(int virtualKey);
}
