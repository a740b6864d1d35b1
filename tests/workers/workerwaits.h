#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include "common/serialruns.h"
#include "support/testsupport.h"

// The events a worker test waits on before it checks that something more did not come.
namespace workerwaits {

// Every run of the process has ended, a start kept for later included: no run is left to emit; and what the runs
// posted to this thread as they ended (a failure's notice) has been delivered. Call it once the first run has begun
// (its first result seen), or it may hold before the queued start arrives.
inline bool runsEnded(int timeoutMs = 20000)
{
    const bool ended = testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, timeoutMs);
    QCoreApplication::processEvents();
    return ended;
}

// Returns once the worker's thread has handled all that was posted to it before (a reply's end, a start), and what
// that posted to this thread has been delivered.
inline void handled(QObject *worker)
{
    QMetaObject::invokeMethod(worker, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::processEvents();
}

}
