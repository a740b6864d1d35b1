#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include "common/serialruns.h"
#include "support/testsupport.h"

// The events a worker test waits on before it checks that something more did not come.
namespace workerwaits {

// No run of the worker is under way, nor a start it keeps for later: no run of it is left to emit; and what its
// runs posted to this thread as they ended (a failure's notice) has been delivered. Asked on the worker's own thread,
// twice in a row, so that a kept start posted as the last run ended has begun before the second look. Call it once
// the first run has begun (its first result seen), or it may hold before the queued start arrives.
inline bool runsEnded(QObject *worker, int timeoutMs = 20000)
{
    const auto idle = [worker] {
        bool none = false;
        QMetaObject::invokeMethod(worker, [&none] { none = SerialRuns::current() == nullptr; },
                                  Qt::BlockingQueuedConnection);
        return none;
    };
    const bool ended = testsupport::waitUntil([&idle] { return idle() && idle(); }, timeoutMs);
    if (!ended)
        qWarning("a run of the worker is still under way");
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
