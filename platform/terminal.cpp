#include "terminal.h"

#include "platform/linux/x11terminal.h"

namespace {
TerminalPlatform *installed = nullptr;
}

TerminalPlatform &Platform::terminal()
{
    static X11Terminal platformOwn;
    return installed ? *installed : platformOwn;
}

void Platform::setTerminal(TerminalPlatform *terminal)
{
    installed = terminal;
}
