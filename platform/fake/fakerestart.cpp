/*
 * Logs the command first, then answers with the preset result.
 */
#include "fakerestart.h"

bool FakeRestart::startDetached(const QString &program, const QStringList &arguments)
{
    calls.append({program, arguments});
    return succeeds;
}
