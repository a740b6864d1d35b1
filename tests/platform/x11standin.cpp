// A stand-in terminal window for the X11 tests: x11standin <log file> <class> <title> [arguments...]
// Maps one window with that WM_CLASS, title and _NET_WM_PID, then appends a line to the log for each event:
// "mapped 0x<window>", "focus in", and for every key "press|release <keysym> text='<text>' mods=0x<state>",
// the state being the modifiers held when the key went down or up. Further arguments are not read: they let a
// test give it a command line like a Windows program's. Runs until it is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
std::string printable(const char *text, int length)
{
    std::string out;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char buffer[8];
        if (c < 0x20 || c == 0x7F || c == '\'' || c == '\\') {
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out;
}
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: x11standin <log file> <class> <title> [arguments...]\n");
        return 2;
    }
    FILE *log = std::fopen(argv[1], "a");
    Display *display = XOpenDisplay(nullptr);
    if (!log || !display) {
        std::fprintf(stderr, "x11standin: no log file or no display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 160, 0, 0,
                                              WhitePixel(display, DefaultScreen(display)));
    XClassHint hint;
    std::string name = "standin";
    hint.res_name = &name[0];
    hint.res_class = argv[2];
    XSetClassHint(display, window, &hint);
    XWMHints wmHints {};
    wmHints.flags = InputHint;
    wmHints.input = True;
    XSetWMHints(display, window, &wmHints);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(argv[3]), int(std::strlen(argv[3])));
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask);
    XMapWindow(display, window);
    XFlush(display);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify:
            std::fprintf(log, "mapped 0x%lx\n", window);
            break;
        case FocusIn:
            std::fprintf(log, "focus in\n");
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        case KeyPress:
        case KeyRelease: {
            char text[32];
            KeySym keysym = NoSymbol;
            const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
            const char *symbol = XKeysymToString(keysym);
            std::fprintf(log, "%s %s text='%s' mods=0x%x\n", event.type == KeyPress ? "press" : "release",
                         symbol ? symbol : "NoSymbol", printable(text, length).c_str(), event.xkey.state);
            break;
        }
        default:
            break;
        }
        std::fflush(log);
    }
}
