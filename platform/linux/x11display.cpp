#include "x11display.h"

#include <atomic>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {
std::atomic<int> lastError {0};

int recordError(Display *, XErrorEvent *event)
{
    // A window that closed between two requests is an ordinary outcome here, not a reason to end the program.
    lastError = event->error_code;
    return 0;
}
}

_XDisplay *x11::openDisplay(const QByteArray &name)
{
    if (name.isEmpty())
        return nullptr;
    Display *display = XOpenDisplay(name.constData());
    if (display)
        XSetErrorHandler(recordError);
    return display;
}

void x11::closeDisplay(_XDisplay *display)
{
    if (display)
        XCloseDisplay(display);
}

int x11::takeLastError()
{
    return lastError.exchange(0);
}

unsigned long x11::keysymOfVirtualKey(int virtualKey)
{
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return XK_F1 + (virtualKey - 0x70);
    if (virtualKey == 0x1B)
        return XK_Escape;
    if (virtualKey == 0x0D)
        return XK_Return;
    return 0;
}
