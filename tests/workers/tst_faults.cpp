#include <functional>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/clszt.h"
#include "workers/limitup/dtb.h"
#include "workers/limitup/ltjj.h"
#include "workers/limitup/thsztjj.h"
#include "workers/limitup/xgbzt.h"
#include "workers/limitup/zrzt.h"
#include "workers/limitup/ztb.h"
#include "workers/news/dpzb.h"
#include "workers/news/pzld.h"
#include "workers/screening/yzyd.h"

// Every worker against a hostile service: it ends within its request deadlines, shows its (empty) result and the
// user is told once.
namespace {
constexpr int DEADLINE_MS = 400;
const QString DAY = QStringLiteral("2024-03-15");
const QString YESTERDAY = QStringLiteral("2024-03-14");

// Starts the worker on its thread and waits for its result; false when none came.
template <typename W, typename Signal>
bool runs(Signal finished, std::function<void(W *)> start)
{
    testsupport::OnThread<W> worker;
    QSignalSpy spy(worker.get(), finished);
    W *w = worker.get();
    QMetaObject::invokeMethod(w, [w, start] { start(w); }, Qt::QueuedConnection);
    return spy.wait(60000);
}

struct WorkerCase
{
    const char *name;
    QStringList paths;
    std::function<bool()> run;
};

QList<WorkerCase> workerCases()
{
    return {
        {"ZTB", {"/dataapi/limit_up/limit_up_pool"},
         [] { return runs<ZTB>(&ZTB::ztbFinished, [](ZTB *w) { w->run(DAY, false); }); }},
        {"THSZTJJ", {"/dataapi/limit_up/limit_up_pool"},
         [] {
             return runs<THSZTJJ>(&THSZTJJ::thsztFinished,
                                  [](THSZTJJ *w) { w->run(DAY, false, false, false, false); });
         }},
        {"DTB", {"/getTopicDTPool"},
         [] { return runs<DTB>(&DTB::dtbFinished, [](DTB *w) { w->run(DAY, false, false, false, false); }); }},
        {"ZRZT", {vrn::PATH},
         [] { return runs<ZRZT>(&ZRZT::ZrZtFinished, [](ZRZT *w) { w->run(false, false, false, false, DAY, false); }); }},
        {"XGBZT", {"/api/pool/detail"},
         [] {
             return runs<XGBZT>(&XGBZT::xgbFinished,
                                [](XGBZT *w) { w->run(DAY, YESTERDAY, false, false, false, false); });
         }},
        {"CLSZT", {"/v2/quote/a/plate/up_down_analysis"},
         [] {
             return runs<CLSZT>(&CLSZT::clsztFinished,
                                [](CLSZT *w) { w->run(DAY, YESTERDAY, false, false, false, false); });
         }},
        {"LTJJ", {vrn::PATH}, [] { return runs<LTJJ>(&LTJJ::ltjjFinished, [](LTJJ *w) { w->run(DAY, false); }); }},
        {"DPZB", {vrn::PATH}, [] { return runs<DPZB>(&DPZB::dpzbFinished, [](DPZB *w) { w->run(DAY, false); }); }},
        {"PZLD", {vrn::PATH}, [] { return runs<PZLD>(&PZLD::pzldFinished, [](PZLD *w) { w->run(); }); }},
        {"YZYD", {vrn::PATH}, [] { return runs<YZYD>(&YZYD::yzydFinished, [](YZYD *w) { w->run(); }); }},
    };
}
}

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWorkerEndsAndTellsOnce_data();
    void everyWorkerEndsAndTellsOnce();

private:
    FakeService service;
    int shown = 0;
};

void TestFaults::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++shown; });
    requestlimits::setWorkerDeadlineMs(DEADLINE_MS);
    requestlimits::setMaxReplyBytes(1024 * 1024);
    service.setDripIntervalMs(100);
    service.setOversizedBytes(64LL * 1024 * 1024);
}

void TestFaults::cleanupTestCase()
{
    requestlimits::reset();
    FailureNotifier::setPresenter({});
}

void TestFaults::everyWorkerEndsAndTellsOnce_data()
{
    QTest::addColumn<int>("worker");
    QTest::addColumn<int>("fault");
    const QList<WorkerCase> cases = workerCases();
    const QList<QPair<const char *, Fault>> faults{
        {"drip", Fault::Drip}, {"oversized", Fault::Oversized}, {"html", Fault::Html}, {"never answers", Fault::Hang}};
    for (int w = 0; w < cases.size(); ++w)
        for (const auto &fault : faults)
            QTest::addRow("%s %s", cases.at(w).name, fault.first) << w << int(fault.second);
}

void TestFaults::everyWorkerEndsAndTellsOnce()
{
    QFETCH(int, worker);
    QFETCH(int, fault);
    const WorkerCase c = workerCases().at(worker);
    service.clearRoutes();
    service.clearRequests();
    for (const QString &path : c.paths)
        service.fault(path, {}, Fault(fault));
    FailureNotifier::resetThrottle();
    shown = 0;

    QElapsedTimer timer;
    timer.start();
    QVERIFY2(c.run(), "no result");
    const int sent = service.requests().size();
    // Each request ends at its deadline at the latest; a failed page ends a paging loop.
    QVERIFY2(sent >= 1 && sent <= 12, qPrintable(QString::number(sent)));
    QVERIFY2(timer.elapsed() < sent * DEADLINE_MS + 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(shown, 1);
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
