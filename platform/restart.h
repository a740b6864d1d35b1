#pragma once

#include <QString>
#include <QStringList>

// Starts the program again, detached, so that a new instance can take over.
class ProgramRestart
{
public:
    virtual ~ProgramRestart() = default;
    // True when the new instance was started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

// The installed implementation; the platform's own one until another is installed.
ProgramRestart &programRestart();
// Installs an implementation (not owned); null goes back to the platform's own one.
void setProgramRestart(ProgramRestart *restart);
