#pragma once

#include <functional>

#include <QSignalSpy>
#include <QtTest>

#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"

namespace testsupport {

// A start that arrives while a run waits on a reply that never comes runs after that run, and each run shows its
// own rows. Under a short request deadline, `first` starts a run of a worker on a thread of its own (delivered
// queued, as the window's starts are) and `second` another once the service has heard `heard` requests. Checks
// that exactly two results of `signal` come (rows in its first argument, the code in their first column): the
// first with `firstCount` codes, none of the second's, the second with `secondCodes`; and that the first run's
// failure gives one notice (`notices` counts them).
template <typename W, typename Signal>
void checkStartDuringARun(const FakeService &service, Signal signal, int heard, const std::function<void(W *)> &first,
                          const std::function<void(W *)> &second, int firstCount, const QStringList &secondCodes,
                          const int &notices)
{
    requestlimits::setWorkerDeadlineMs(1500);
    QList<QStringList> runs;
    {
        OnThread<W> worker;
        W *w = worker.get();
        QSignalSpy spy(w, signal);
        QMetaObject::invokeMethod(w, [w, first] { first(w); }, Qt::QueuedConnection);
        if (service.waitForRequests(heard)) {
            QMetaObject::invokeMethod(w, [w, second] { second(w); }, Qt::QueuedConnection);
            received(spy, 20000, 2);
        }
        worker.join();
        for (const QList<QVariant> &result : qAsConst(spy))
            runs << codesOf(result.at(0).value<QList<QStringList>>());
    }
    requestlimits::reset();
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(0).size(), firstCount);
    for (const QString &code : secondCodes)
        QVERIFY2(!runs.at(0).contains(code), qPrintable(code));
    QCOMPARE(runs.at(1), secondCodes);
    QTRY_COMPARE(notices, 1);
}

}
