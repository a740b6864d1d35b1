/*
 * Builds the main window against a local FakeService and checks its life cycle and its threads.
 * initTestCase starts the service and redirects the hosts before a Widget exists, since the window
 * may send requests as soon as it is built. The Emitter and Receiver pair carries one queued call
 * from a second thread to this one, without a window. The closing test starts the workers'
 * threads, leaves their requests hanging and then watches weak pointers to see that each worker
 * and thread is gone.
 */
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

// Emits from a thread of its own, as a worker does.
class Emitter : public QObject
{
    Q_OBJECT
signals:
    // A queued connection stores a copy of each argument in an event, so the meta-object system
    // must know each of these types or the call never reaches the slot.
    void carried(Qt::SortOrder order, QMap<QString, int> counts, QVector<QList<QStringList>> tables,
                 QList<QList<QStringList>> lists, QMap<QString, QStringList> map, qlonglong big);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    QThread *thread = nullptr;
    int calls = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
    QVector<QList<QStringList>> tables;
public slots:
    void take(Qt::SortOrder o, QMap<QString, int> counts, QVector<QList<QStringList>> t, QList<QList<QStringList>>,
              QMap<QString, QStringList>, qlonglong big)
    {
        thread = QThread::currentThread();
        order = o;
        tables = t;
        // Counts a call only if both values came through whole: 3 under "n", and a number too wide
        // for 32 bits. A damaged call leaves calls at 0 and the test's wait runs out.
        calls += counts.value("n") == 3 && big == 1234567890123LL;
    }
};

class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowOpensAndCloses();
    void queuedTypesReachTheGuiThread();
    void closeWhileWorkersWaitEndsEveryThread();

private:
    FakeService service;
};

void TestApp::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestApp::windowOpensAndCloses()
{
    // Starts before the window is built, so connect warnings from its constructor are caught too.
    testsupport::LogCapture log;
    QElapsedTimer timer;
    timer.start();
    auto *window = new Widget;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->windowTitle().endsWith(window->currentVersion));
    QVERIFY(window->isWindow());
    // Only a window that never opens fails here; how long building it takes depends on the machine's load.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    window->close();
    delete window;
    QVERIFY2(log.connectWarnings().isEmpty(), qPrintable(log.connectWarnings().join('\n')));
}

void TestApp::queuedTypesReachTheGuiThread()
{
    QThread thread;
    Emitter emitter;
    Receiver receiver;
    emitter.moveToThread(&thread);
    QVERIFY(connect(&emitter, &Emitter::carried, &receiver, &Receiver::take, Qt::QueuedConnection));
    thread.start();
    // The emitter lives in the other thread, so the lambda is queued and the signal is emitted
    // there. The third argument holds two tables, the first with the single row a, b, hence size 2
    // and "b" at 0, 0, 1 below.
    QMetaObject::invokeMethod(&emitter, [&emitter] {
        emit emitter.carried(Qt::DescendingOrder, {{"n", 3}}, {{{"a", "b"}}, {}}, {{{"c"}}}, {{"k", {"v"}}},
                             1234567890123LL);
    });
    // The slot runs only when this thread handles events, which the retrying compare does while it
    // waits.
    QTRY_COMPARE(receiver.calls, 1);
    QCOMPARE(receiver.thread, QThread::currentThread());
    QCOMPARE(receiver.order, Qt::DescendingOrder);
    QCOMPARE(receiver.tables.size(), 2);
    QCOMPARE(receiver.tables.at(0).at(0).at(1), QStringLiteral("b"));
    // The thread must have ended before the locals go, because destroying a running QThread aborts
    // the program.
    thread.quit();
    thread.wait();
}

void TestApp::closeWhileWorkersWaitEndsEveryThread()
{
    // Every request waits on a service that never answers, far longer than the window takes to close.
    requestlimits::setWorkerDeadlineMs(60000);
    requestlimits::setStartupDeadlineMs(500);
    service.clearRoutes();
    service.clearRequests();
    service.hang("*");
    testsupport::LogCapture log;
    auto *window = new Widget;
    // The QPointers turn null when their objects are destroyed, and they outlive the window's own
    // list of entries.
    QList<QPointer<QObject>> workers;
    QList<QPointer<QThread>> threads;
    for (const Widget::WorkerEntry &entry : qAsConst(window->workerEntries)) {
        workers.append(entry.worker);
        threads.append(entry.thread);
        if (entry.ownThread)
            entry.thread->start();
    }
    // Waiting in a local loop (ZTB, LTJJ, DPZB, YZYD) and with replies in flight (RQB, TTXW, JX).
    emit window->startZtb(QStringLiteral("2024-03-15"), false);
    emit window->startltjj(QStringLiteral("2024-03-15"), false);
    emit window->startdpzb(QStringLiteral("2024-03-15"), false);
    emit window->startyzyd();
    emit window->startRqb();
    emit window->startttxw();
    emit window->startJx(true, false, false, true, QStringLiteral("2024-03-15"), false, QString(), QString());
    QVERIFY(service.waitForRequests(12, 10000));

    QElapsedTimer timer;
    timer.start();
    window->close();
    delete window;
    // Far below the requests' deadline, with room for a loaded machine.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    // No event loop runs between the delete and the checks, so objects left to deleteLater() are
    // destroyed here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < workers.size(); ++i) {
        QVERIFY2(workers.at(i).isNull(), qPrintable(QString::number(i)));
        QVERIFY2(threads.at(i).isNull(), qPrintable(QString::number(i)));
    }
    QVERIFY(!log.contains(QStringLiteral("did not end in time")));
    requestlimits::reset();
    service.clearRoutes();
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"
