#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workerwaits.h"

// What the dragon-tiger worker tests share: the fake service behind every worker host, the failure notices it
// causes, and runs of a worker on its own thread that collect every list the worker emits.
namespace dragontigertest {

using Rows = QList<QStringList>;

inline QJsonObject fixture(const QString &name)
{
    return QJsonDocument::fromJson(FakeService::fixture(name)).object();
}

struct Service
{
    FakeService fake;
    int notices = 0;

    // For initTestCase: every worker host on this service, notices counted instead of shown.
    bool start()
    {
        if (!fake.start())
            return false;
        testsupport::useFakeHosts(fake);
        FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
        return true;
    }

    // For init: no routes, no requests and no notices left from the test before; `path` answers `emptyReply`.
    void reset(const QString &path, const QByteArray &emptyReply)
    {
        fake.clearRoutes();
        fake.clearRequests();
        fake.route(path, {}, emptyReply);
        FailureNotifier::resetThrottle();
        notices = 0;
    }
};

// The first argument of every emission of a worker's result signal, in order.
template <class Spy>
QList<Rows> firstArguments(const Spy &spy)
{
    QList<Rows> out;
    for (const QList<QVariant> &emission : spy)
        out << emission.at(0).value<Rows>();
    return out;
}

// Queues each start on a fresh worker's thread, in order, waits for the first result and then until every run has
// ended, so a result that should not come has had its chance. `starts` call the worker's run slot.
template <class W, class Signal, class Start>
QList<Rows> runStarts(Signal finished, const QList<Start> &starts)
{
    testsupport::OnThread<W> worker;
    QSignalSpy spy(worker.get(), finished);
    W *w = worker.get();
    for (const Start &start : starts)
        QMetaObject::invokeMethod(w, [w, start] { start(*w); }, Qt::QueuedConnection);
    if (testsupport::received(spy, 20000))
        workerwaits::runsEnded(w);
    return firstArguments(spy);
}

template <class W, class Signal, class Start>
QList<Rows> run(Signal finished, const Start &start)
{
    return runStarts<W>(finished, QList<Start>{start});
}

}
