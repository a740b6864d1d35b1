/*
 * Starts a program that outlives this process, behind the ProgramRestart interface.
 */
#pragma once

#include "platform/restart.h"

class LinuxRestart final : public ProgramRestart
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
};
