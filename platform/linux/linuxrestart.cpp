/*
 * Hands the launch to QProcess; true tells only that it started.
 */
#include "linuxrestart.h"

#include <QProcess>

bool LinuxRestart::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
