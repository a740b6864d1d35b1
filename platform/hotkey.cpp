/*
 * Hands out one shared hot key object: the installed one, else the platform's LinuxHotKey.
 */
#include "hotkey.h"

#include "platform/linux/linuxhotkey.h"

namespace {
GlobalHotKey *installed = nullptr;
}

GlobalHotKey *Platform::hotKey()
{
    static LinuxHotKey platformOwn;
    return installed ? installed : &platformOwn;
}

void Platform::setHotKey(GlobalHotKey *hotKey)
{
    installed = hotKey;
}
