/*
 * Lets one run of a worker proceed at a time and records, per thread, which run is current and
 * which request it answers. Request and Source set thread-local marks for their scope; begin
 * copies the request mark into the run, and emitting reads run and source back at an emit. end
 * closes the run, reports its failure and posts a kept start.
 */
#include "serialruns.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <memory>

#include "common/failurenotifier.h"

namespace {
thread_local SerialRuns *currentRun = nullptr;
thread_local QByteArray startRequest;
thread_local const QString *emitSource = nullptr;
thread_local bool emitSourceFailed = false;
std::atomic<quint64> lastRunId{0};
// Runs begun and not ended, a kept start counting as its run's continuation.
std::atomic<int> runsUnderWay{0};
}

SerialRuns::Request::Request(QByteArray key) : outer(startRequest)
{
    startRequest = std::move(key);
}

SerialRuns::Request::~Request()
{
    startRequest = outer;
}

// Only the address of name is stored, so the string must outlive this object.
SerialRuns::Source::Source(const QString &name, bool failed)
{
    emitSource = &name;
    emitSourceFailed = failed;
}

SerialRuns::Source::~Source()
{
    emitSource = nullptr;
}

SerialRuns::Emission SerialRuns::emitting()
{
    Emission e;
    if (const SerialRuns *run = currentRun) {
        e.run = run->runId;
        e.request = run->key;
        e.failed = run->runFailed;
    }
    // The source's own flag replaces the run's: in a failed run, a source that succeeded is
    // emitted as not failed.
    if (emitSource) {
        e.source = *emitSource;
        e.failed = emitSourceFailed;
    }
    return e;
}

SerialRuns *SerialRuns::current()
{
    return currentRun;
}

bool SerialRuns::begin(QObject *owner, std::function<void()> again)
{
    context = owner;
    if (active) {
        pending = std::move(again);
        // Kept beside the call because the Request scope around this start will be gone when it
        // finally runs.
        pendingKey = startRequest;
        return false;
    }
    active = true;
    ++runsUnderWay;
    runFailed = false;
    runId = ++lastRunId;
    downHosts.clear();
    key = startRequest;
    // Another object's run may already be current on this thread; end puts it back.
    outer = currentRun;
    currentRun = this;
    return true;
}

void SerialRuns::end()
{
    if (currentRun == this)
        currentRun = outer;
    outer = nullptr;
    active = false;
    if (runFailed)
        FailureNotifier::notify();
    runFailed = false;
    downHosts.clear();
    if (!pending || !context) {
        --runsUnderWay;
        return;
    }
    std::function<void()> next = std::move(pending);
    pending = nullptr;
    // Still under way until the kept start has begun its own run, or until the call is dropped with its owner.
    const std::shared_ptr<void> underWayUntilDone(nullptr, [](void *) { --runsUnderWay; });
    // Queued, so the next run starts from the event loop, not inside end. For a single run, its
    // begin lifts the count from 1 to 2 before the release lowers it to 1, so underWay does not
    // read 0 in between.
    QMetaObject::invokeMethod(
        context, [next, request = std::move(pendingKey), underWayUntilDone] {
            const Request scope(request);
            next();
        },
        Qt::QueuedConnection);
}

int SerialRuns::underWay()
{
    return runsUnderWay.load();
}

quint64 SerialRuns::begunSoFar()
{
    return lastRunId.load();
}
