#pragma once

#include <functional>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QtGlobal>

class QObject;

// Keeps a worker's runs from nesting. A start that arrives while a run is under way (delivered by a local event
// loop while it waits for a reply) is kept, the newest replacing an older one, and runs once the current run ended.
//
//     if (!runs.begin(this, [=] { run(dates, jxNew); })) return;
//     ... requests, emit ...
//     runs.end();
//
// A run is also the unit of failure: a failed request during it (the request layer marks the run of its thread),
// or fail() for a reply of the wrong shape or a partial result, makes end() notify the user once.
//
// A run also knows its dead hosts: once a request of the run hits its deadline or is refused, the run's later
// requests to that host (setting key) are not sent, so a run against a dead service ends within one deadline per
// host. A loop with a failure rule of its own opts out with keepAskingDownHosts().
// A run also knows the request it answers (the arguments of its start, see Request), so that the window can tell a
// failed run of the request whose rows it shows from a run of another request.
class SerialRuns
{
public:
    // The run behind a result, read on the emitting thread at the emit (see emitting()).
    struct Emission
    {
        quint64 run = 0;    // 0: emitted outside a run
        QByteArray request; // the arguments of the run's start
        bool failed = false;
        QString source;     // for a worker that fails per source: the source this emit answers
    };
    // Around the delivery of a start on the worker's thread: the run it begins, or the start kept for later,
    // answers this request.
    class Request
    {
    public:
        explicit Request(QByteArray key);
        ~Request();
        Request(const Request &) = delete;
        Request &operator=(const Request &) = delete;

    private:
        QByteArray outer;
    };
    // Around an emit that answers one source of a run that fails per source: the emit counts as failed or not by its
    // own source, whatever the rest of the run did.
    class Source
    {
    public:
        Source(const QString &name, bool failed);
        ~Source();
        Source(const Source &) = delete;
        Source &operator=(const Source &) = delete;
    };
    static Emission emitting();

    // False when a run is under way: the start is kept for later.
    bool begin(QObject *owner, std::function<void()> again);
    // Ends the current run; notifies once when it failed; a kept start is posted to the owner's thread.
    void end();
    bool running() const { return active; }
    // A newer start waits behind the current run.
    bool hasPending() const { return bool(pending); }

    void fail() { runFailed = true; }
    bool failed() const { return runFailed; }
    // The run under way on the calling thread, or null.
    static SerialRuns *current();
    // Unique among all runs begun in the process.
    quint64 id() const { return runId; }
    // How many runs of the whole process are under way (a start kept for later included): 0 once all have ended.
    static int underWay();
    // How many runs the process has begun so far.
    static quint64 begunSoFar();

    void hostDown(const QString &hostKey) { downHosts.insert(hostKey); }
    // Whether the run's requests to the host are no longer sent.
    bool isHostDown(const QString &hostKey) const { return stopsAtDownHost && downHosts.contains(hostKey); }
    // Every request of every run is sent, whatever its host did before.
    void keepAskingDownHosts() { stopsAtDownHost = false; }

private:
    bool active = false;
    bool runFailed = false;
    bool stopsAtDownHost = true;
    quint64 runId = 0;
    QSet<QString> downHosts;
    QByteArray key;
    QByteArray pendingKey;
    QObject *context = nullptr;
    SerialRuns *outer = nullptr;
    std::function<void()> pending;
};
