#pragma once

#include <functional>

class QObject;

// Keeps a worker's runs from nesting. A start that arrives while a run is under way (delivered by a local event
// loop while it waits for a reply) is kept, the newest replacing an older one, and runs once the current run ended.
//
//     if (!runs.begin(this, [=] { run(dates, jxNew); })) return;
//     ... requests, emit ...
//     runs.end();
class SerialRuns
{
public:
    // False when a run is under way: the start is kept for later.
    bool begin(QObject *owner, std::function<void()> again);
    // Ends the current run; a kept start is posted to the owner's thread.
    void end();
    bool running() const { return active; }
    // A newer start waits behind the current run.
    bool hasPending() const { return bool(pending); }

private:
    bool active = false;
    QObject *context = nullptr;
    std::function<void()> pending;
};
