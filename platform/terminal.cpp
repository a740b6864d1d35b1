/*
 * Hands out the installed terminal, else an X11Terminal built when first needed, and supplies the
 * default non-blocking wait with a single-shot timer.
 */
#include "terminal.h"

#include <QTimer>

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

void TerminalPlatform::sleepThen(int ms, QObject *context, std::function<void()> next)
{
    QTimer::singleShot(ms, context, std::move(next));
}
