/*
 * Checks the SSDD worker, which fetches the large orders of one stock and turns them into display
 * rows. runWorker() starts it on its own thread, waits for the single finished signal and joins
 * the thread before it looks at the result. init() routes a good list of orders and sets the
 * notice count back, and tests of bad replies replace that route. Refused input and failed
 * requests both still end in one emission without rows, so the caller is never left waiting.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/screening/ssdd.h"

using Rows = QList<QStringList>;

namespace {
// In each entry, position 0 is the kind, 2 the number of lots, 3 the amount, 4 the price and 5 the
// time. The types are mixed on purpose: kind, lots, amount and price each occur both as a number
// and as text.
const QByteArray ORDERS = R"({"List":[
    ["1", "x", 35, 2345678, "12.30", "2024-03-14 09:31:05"],
    ["2", "x", "120", 123456789, 10.5, "2024-03-14 10:02:00"],
    [3, "x", 8, "98765432", "9.9", "2024-03-14 13:15:59"],
    ["9", "x", 1, 4321, "7", "14:59:00"]
], "Time": 1})";
}

class TestSsdd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void queryRowsAndKinds();
    void thresholdGoesIntoMoney_data();
    void thresholdGoesIntoMoney();
    void codeThatIsNoCodeIsNotSent_data();
    void codeThatIsNoCodeIsNotSent();
    void failedOrEmptyReplyGivesNoRows_data();
    void failedOrEmptyReplyGivesNoRows();
    void entriesOfAnotherKindAreSkipped();

private:
    Rows runWorker(int types, const QString &code);
    FakeService service;
    int notices = 0;
};

void TestSsdd::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestSsdd::init()
{
    service.clearRoutes();
    service.clearRequests();
    service.route(vrn::PATH, {{"a", "GetMainMonitor_w30"}}, ORDERS);
    FailureNotifier::resetThrottle();
    notices = 0;
}

// Its two failure values are rows with a single cell, which equal no expected result, so a missing
// or a repeated emission shows up in the caller's comparison.
Rows TestSsdd::runWorker(int types, const QString &code)
{
    testsupport::OnThread<SSDD> worker;
    QSignalSpy spy(worker.get(), &SSDD::ssddFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(int, types), Q_ARG(QString, code));
    if (!testsupport::received(spy, 20000))
        return {{"no result"}};
    // With the thread ended no further emission can be made, so the count below would also catch a
    // second result that came late.
    worker.join();
    return spy.size() == 1 ? spy.at(0).at(0).value<Rows>() : Rows{{"more than one result"}};
}

void TestSsdd::queryRowsAndKinds()
{
    const Rows rows = runWorker(0, "600519");
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 1);
    // Account 3 presents account 4's UserID.
    QCOMPARE(QString::fromUtf8(sent.at(0).target),
             vrn::PATH + "?Order=0&st=10000&a=GetMainMonitor_w30&c=StockYiDongKanPan&UserID=1000004&Token=" +
                 testsupport::testToken(3) + "&Index=0&Money=0&StockID=600519&IsBS=0&");
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
    // The columns are time, amount, lots, price and kind. 2345678 / 10000 is 234.57, shown as
    // 234.6; 98765432 / 10000 is 9876.54, shown as 9877; and 4321 is under 10,000, so it gives
    // "0".
    const Rows expected {
        {"09:31:05", "234.6万", "35手", "12.30", "被动卖"},
        {"10:02:00", "1.23亿", "120手", "10.5", "主动买"},
        // A kind and an amount sent as a number or as text read alike.
        {"13:15:59", "9877万", "8手", "9.9", "被动买"},
        // A time without its date is shown as it came.
        {"14:59:00", "0", "1手", "7", "主动卖"},
    };
    QCOMPARE(rows, expected);
    QCOMPARE(notices, 0);
}

void TestSsdd::thresholdGoesIntoMoney_data()
{
    QTest::addColumn<int>("types");
    // The tags name amounts, but what is sent as Money is the choice itself: 0, 3 or 4.
    QTest::newRow("30万") << 0;
    QTest::newRow("300万") << 3;
    QTest::newRow("1000万") << 4;
}

void TestSsdd::thresholdGoesIntoMoney()
{
    QFETCH(int, types);
    runWorker(types, "000001");
    QCOMPARE(service.requests().size(), 1);
    const QString sent = QString::fromUtf8(service.requests().at(0).target);
    // The ampersands on both sides make the match exact: with Money=3, a request holding Money=30
    // would not pass.
    QVERIFY2(sent.contains(QStringLiteral("&Money=%1&StockID=000001&").arg(types)), qPrintable(sent));
}

void TestSsdd::codeThatIsNoCodeIsNotSent_data()
{
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("code");
    QTest::newRow("five digits") << 0 << "60051";
    QTest::newRow("query text") << 0 << "600519&IsBS=1";
    QTest::newRow("prefixed") << 0 << "sh600519";
    // The code is good here, so the refusal is due to the 5 alone; 4 is accepted in the test
    // above.
    QTest::newRow("threshold out of range") << 5 << "600519";
}

void TestSsdd::codeThatIsNoCodeIsNotSent()
{
    QFETCH(int, types);
    QFETCH(QString, code);
    // Comparing with no rows also proves an emission took place, as silence would have given the
    // "no result" row.
    QCOMPARE(runWorker(types, code), Rows());
    QVERIFY(service.requests().isEmpty());
}

void TestSsdd::failedOrEmptyReplyGivesNoRows_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("notices");
    // A list without entries is a proper answer and raises no notice, unlike a missing list, a
    // list of the wrong type or one in which nothing is an order.
    QTest::newRow("no orders") << QByteArray(R"({"List":[]})") << 200 << 0;
    QTest::newRow("failed") << QByteArray(R"({"List":[["1"]]})") << 502 << 1;
    QTest::newRow("no list") << QByteArray(R"({"errcode":"1001"})") << 200 << 1;
    QTest::newRow("a list that is no list") << QByteArray(R"({"List":"x"})") << 200 << 1;
    QTest::newRow("no order in the list") << QByteArray(R"({"List":[1,"x",{"a":1}]})") << 200 << 1;
}

void TestSsdd::failedOrEmptyReplyGivesNoRows()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, notices);
    // The good route from init() has to go first, so that it cannot answer in place of the reply
    // under test.
    service.clearRoutes();
    service.route(vrn::PATH, {{"a", "GetMainMonitor_w30"}}, body, status);
    QCOMPARE(runWorker(2, "600519"), Rows());
    // QFETCH declares a local that hides the member of the same name, hence the explicit this.
    QCOMPARE(this->notices, notices);
}

void TestSsdd::entriesOfAnotherKindAreSkipped()
{
    service.clearRoutes();
    service.route(vrn::PATH, {{"a", "GetMainMonitor_w30"}},
                  R"({"List":[7,["1","x",35,2345678,"12.30","2024-03-14 09:31:05"],"x",{"a":1},null]})");
    const Rows rows = runWorker(2, "600519");
    // One usable order among four other entries is enough for a good answer: the others are
    // dropped and no notice is given.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(0), QStringLiteral("09:31:05"));
    QCOMPARE(notices, 0);
}

QTEST_MAIN(TestSsdd)
#include "tst_ssdd.moc"
