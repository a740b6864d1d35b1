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
// The keysym of a Windows virtual-key code (digits, letters, F1-F12, Esc, Enter), 0 for any other.
unsigned long keysymOfVirtualKey(int virtualKey);
}
