/*
 * Runs an AGZTYY worker through testsupport::OnThread against a fake service and checks both ends:
 * the request that is sent and the JSON object that is emitted. A test sets a route, calls
 * runWorker with a number of starts, then compares the emitted objects and the recorded requests.
 * The one FakeService is shared by the whole class, so init() empties its routes and requests
 * before each test and each data row.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/agztyy.h"
#include "workerwaits.h"

class TestAgztyy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void sendsOneGetWithJsonTypeAndNoAgentOfOurs();
    void documentIsHandedOnAsReceived_data();
    void documentIsHandedOnAsReceived();
    void twoStartsGiveTwoRequestsAndTwoEmissions();

private:
    QList<QJsonObject> runWorker(int starts);
    FakeService service;
};

void TestAgztyy::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestAgztyy::init()
{
    service.clearRoutes();
    service.clearRequests();
}

QList<QJsonObject> TestAgztyy::runWorker(int starts)
{
    testsupport::OnThread<AGZTYY> worker;
    // The spy is connected before the first run is queued, so no emission can be missed.
    QSignalSpy spy(worker.get(), &AGZTYY::agztyyFinished);
    // The page's stock list goes along and is not used.
    const QJsonObject stockList{{"600519", "贵州茅台"}};
    for (int i = 0; i < starts; ++i)
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QJsonObject, stockList));
    // Failures only warn here: QVERIFY and QCOMPARE return without a value and cannot be used in a
    // function that returns a list. A timeout shows up as a wrong size in the caller.
    if (!QTest::qWaitFor([&] { return spy.size() >= starts; }, 20000))
        qWarning("fewer emissions than starts");
    // A start more than was asked for would be a run still under way.
    if (!workerwaits::runsEnded(worker.get()))
        qWarning("a run did not end");
    // Copied after the wait for the runs to end, so a surplus emission is in the list too and
    // fails the caller's size check.
    QList<QJsonObject> out;
    for (const QList<QVariant> &args : spy)
        out.append(args.at(0).toJsonObject());
    return out;
}

void TestAgztyy::sendsOneGetWithJsonTypeAndNoAgentOfOurs()
{
    service.routeFile(agztyy::PATH, {}, "agztyy/reasons.json");
    QCOMPARE(runWorker(1).size(), 1);
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    QCOMPARE(sent.at(0).target, QByteArray("/AGztyy/"));
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    // Only the network stack's default agent, not the app's.
    QCOMPARE(sent.at(0).header("user-agent"), QByteArray("Mozilla/5.0"));
}

void TestAgztyy::documentIsHandedOnAsReceived_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("expected");
    const QByteArray reasons = FakeService::fixture("agztyy/reasons.json");
    QTest::newRow("reasons") << reasons << 200 << QJsonDocument::fromJson(reasons).object();
    QTest::newRow("empty data") << QByteArray(R"({"data":[]})") << 200 << QJsonObject{{"data", QJsonArray()}};
    QTest::newRow("empty body") << QByteArray() << 200 << QJsonObject();
    QTest::newRow("array body") << QByteArray("[]") << 200 << QJsonObject();
    QTest::newRow("not json") << QByteArray("<html>busy</html>") << 200 << QJsonObject();
    // The body is the good one of the first row, so only the status can account for the empty
    // object.
    QTest::newRow("server error") << reasons << 500 << QJsonObject();
}

void TestAgztyy::documentIsHandedOnAsReceived()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QJsonObject, expected);
    service.route(agztyy::PATH, {}, body, status);
    const QList<QJsonObject> got = runWorker(1);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.at(0), expected);
}

void TestAgztyy::twoStartsGiveTwoRequestsAndTwoEmissions()
{
    service.routeFile(agztyy::PATH, {}, "agztyy/reasons.json");
    const QList<QJsonObject> got = runWorker(2);
    QCOMPARE(got.size(), 2);
    QCOMPARE(service.requests().size(), 2);
    // Guards the next comparison, which two empty objects would also pass.
    QCOMPARE(got.at(0).value("data").toArray().size(), 2);
    QCOMPARE(got.at(1), got.at(0));
}

QTEST_MAIN(TestAgztyy)
#include "tst_agztyy.moc"
