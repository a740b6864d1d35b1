#include "linuxurlopener.h"

#include <QDesktopServices>

bool LinuxUrlOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
