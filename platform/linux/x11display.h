#pragma once

#include <QByteArray>

// Xlib types, kept out of the headers so that its macros (None, Bool, Status, KeyPress ...) never meet Qt's.
struct _XDisplay;

namespace x11 {
// Opens a connection, null when there is no display. Errors of requests on it are recorded, never fatal.
_XDisplay *openDisplay(const QByteArray &name);
void closeDisplay(_XDisplay *display);
// The error code of the last failed request on any connection since the previous call, 0 when none.
int takeLastError();
// The keysym of a Windows virtual-key code (a row of virtualkeys), 0 for any other.
unsigned long keysymOfVirtualKey(int virtualKey);
// How the keyboard types a keysym in its current layout and group: the keycode in the low 8 bits and, above them,
// the modifier mask that selects the key's level (Shift for a digit on a French keyboard); 0 when no key bears it.
int keystrokeOf(_XDisplay *display, unsigned long keysym);
// Presses or releases a keystroke through XTest: the level's modifiers go down before the key and up after it.
void sendKeystroke(_XDisplay *display, int keystroke, bool keyUp);
}
