/*
 * Keeps the requested commands in call order; with succeeds set to false they are still logged but
 * report failure.
 */
#pragma once

#include <QList>

#include "platform/restart.h"

// Records each restart instead of starting anything.
class FakeRestart final : public ProgramRestart
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString &program, const QStringList &arguments) override;

    QList<Call> calls;
    bool succeeds = true;
};
