#include "linuxhotkey.h"

#include <QDebug>

bool LinuxHotKey::registerKey(QWidget *, int id, int virtualKey)
{
    qInfo() << "global hot key not available on this platform; id" << id << "key" << virtualKey;
    return false;
}

void LinuxHotKey::unregisterKey(int) {}

bool LinuxHotKey::isAvailable() const
{
    return false;
}
