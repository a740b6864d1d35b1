#include "serialruns.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>

#include "common/failurenotifier.h"

namespace {
thread_local SerialRuns *currentRun = nullptr;
std::atomic<quint64> lastRunId{0};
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
        return false;
    }
    active = true;
    runFailed = false;
    runId = ++lastRunId;
    downHosts.clear();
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
    if (!pending || !context)
        return;
    std::function<void()> next = std::move(pending);
    pending = nullptr;
    QMetaObject::invokeMethod(context, next, Qt::QueuedConnection);
}
