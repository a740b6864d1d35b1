/*
 * Hands out one restarter for the whole process: the installed one, else a LinuxRestart built when
 * first needed.
 */
#include "restart.h"

#include "platform/linux/linuxrestart.h"

namespace {
ProgramRestart *installed = nullptr;
}

ProgramRestart &programRestart()
{
    static LinuxRestart platformOwn;
    return installed ? *installed : platformOwn;
}

void setProgramRestart(ProgramRestart *restart)
{
    installed = restart;
}
