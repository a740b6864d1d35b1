#include "serialruns.h"

#include <QMetaObject>
#include <QObject>

bool SerialRuns::begin(QObject *owner, std::function<void()> again)
{
    context = owner;
    if (active) {
        pending = std::move(again);
        return false;
    }
    active = true;
    return true;
}

void SerialRuns::end()
{
    active = false;
    if (!pending || !context)
        return;
    std::function<void()> next = std::move(pending);
    pending = nullptr;
    QMetaObject::invokeMethod(context, next, Qt::QueuedConnection);
}
