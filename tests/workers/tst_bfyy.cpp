/*
 * Runs a BFYY worker against a fake service and checks the request target, the emitted pair of
 * texts and the number of failure notices. The flag jxNew picks the path: true asks QUOTE2, false
 * asks HISTORY. runBfyy queues one run and returns the pairs emitted, while the presenter set in
 * initTestCase counts notices in the failures member. The service and that count are shared by the
 * tests, so init() clears them before each test and data row, and one test calls it again halfway.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/bfyy.h"
#include "workerwaits.h"

class TestBfyy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void reasons_data();
    void reasons();
    void failedOrMalformedReplyClearsTheReason();
    void clicksDuringAWaitRunInOrder();
    void valuesOfAnotherType_data();
    void valuesOfAnotherType();

private:
    QList<QStringList> runBfyy(BFYY *worker, const QString &code, const QString &date, bool jxNew, int results = 1);
    FakeService service;
    int failures = 0;
};

void TestBfyy::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestBfyy::init()
{
    service.clearRoutes();
    service.clearRequests();
    // The throttle goes back along with the count, so that the notices expected by a row do not
    // depend on those of the row before.
    FailureNotifier::resetThrottle();
    failures = 0;
}

QList<QStringList> TestBfyy::runBfyy(BFYY *worker, const QString &code, const QString &date, bool jxNew, int results)
{
    // A new spy for each call: a test that uses the same worker twice gets only the emissions of
    // the second call from the second call.
    QSignalSpy spy(worker, &BFYY::bfyyFinished);
    QMetaObject::invokeMethod(worker, "run", Qt::QueuedConnection, Q_ARG(QString, code), Q_ARG(QString, date),
                              Q_ARG(bool, jxNew));
    QList<QStringList> out;
    // A timeout gives an empty list, which matches no caller's expectation. Otherwise everything
    // the spy holds is returned, so two pairs where one is expected fail the comparison as well.
    if (!QTest::qWaitFor([&] { return spy.size() >= results; }, 20000))
        return out;
    for (const QList<QVariant> &args : spy)
        out << QStringList{args.at(0).toString(), args.at(1).toString()};
    return out;
}

void TestBfyy::reasons_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("target"); // empty: nothing is sent
    QTest::addColumn<QStringList>("result");
    const QByteArray live = sectorhosts::QUOTE2.toUtf8()
                            + "?a=GetBaseFaceListZDEvnArtNew&apiv=w38&c=ZhiShuL2Data&StockID=801001&PhoneOSNew=1"
                              "&DeviceID=dev1-0000-0000-0000-000000000000&VerSion=5.17.0.0&";
    // The date given to run is not part of this target. The day is found in the reply, by the Date
    // of the entries in List.
    const QByteArray history = sectorhosts::HISTORY.toUtf8()
                               + "?a=GetDayBaseFaceListZDEvnArt&st=1000&c=ZhiShuKLine&PhoneOSNew=1&Index=0&Type=0"
                                 "&StockID=801001&IsBoom=0&0";
    QTest::newRow("live") << true << "sectors/bfyy_live.json" << "801001" << live
                          << QStringList{u8"政策利好叠加订单放量", "5"};
    QTest::newRow("live, numbers as text") << true << "sectors/bfyy_live_number.json" << "801001" << live
                                           << QStringList{"12345", "3"};
    QTest::newRow("live, empty reason") << true << "sectors/bfyy_live_empty.json" << "801001" << live
                                        << QStringList{"", "7"};
    QTest::newRow("history, first of the day") << false << "sectors/bfyy_history.json" << "801001" << history
                                               << QStringList{u8"第一条", "3"};
    // The code would add a parameter of its own to the query. No request goes out, yet an empty
    // pair is still emitted, so the caller is not left waiting.
    QTest::newRow("code with a query") << true << "sectors/bfyy_live.json" << "801001&a=x" << QByteArray()
                                       << QStringList{"", ""};
}

void TestBfyy::reasons()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, fixture);
    QFETCH(QString, code);
    QFETCH(QByteArray, target);
    QFETCH(QStringList, result);
    service.routeFile(jxNew ? sectorhosts::QUOTE2 : sectorhosts::HISTORY, {}, fixture);
    testsupport::OnThread<BFYY> worker;
    QCOMPARE(runBfyy(worker.get(), code, "2024-05-17", jxNew), QList<QStringList>{result});
    const QList<RecordedRequest> sent = service.requests();
    // This check returns from the test when nothing was recorded, so the at(0) below is in range.
    QCOMPARE(sent.size(), target.isEmpty() ? 0 : 1);
    if (!target.isEmpty()) {
        QCOMPARE(sent.at(0).target, target);
        QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
    }
}

void TestBfyy::failedOrMalformedReplyClearsTheReason()
{
    testsupport::LogCapture log;
    // The body holds a usable reason, so the empty pair expected below comes from the status 500
    // alone.
    service.route(sectorhosts::QUOTE2, {}, "{\"BoomReason\":\"x\"}", 500);
    testsupport::OnThread<BFYY> worker;
    QCOMPARE(runBfyy(worker.get(), "801001", "2024-05-17", true), (QList<QStringList>{{"", ""}}));
    // Retried, because the notice may arrive later than the emission that runBfyy waited for.
    QTRY_COMPARE(failures, 1);
    // Sets the count back to 0, so the 1 expected at the end belongs to the second reply and is
    // not left over from the first.
    init();
    // Valid JSON with a List that is an object and not an array: it counts as a failure like the
    // error status.
    service.route(sectorhosts::HISTORY, {}, "{\"List\":{}}");
    QCOMPARE(runBfyy(worker.get(), "801001", "2024-05-17", false), (QList<QStringList>{{"", ""}}));
    QTRY_COMPARE(failures, 1);
}

void TestBfyy::clicksDuringAWaitRunInOrder()
{
    service.routeFile(sectorhosts::QUOTE2, {{"StockID", "801001"}}, "sectors/bfyy_live.json");
    service.routeFile(sectorhosts::QUOTE2, {{"StockID", "801002"}}, "sectors/bfyy_live_number.json");
    service.routeFile(sectorhosts::QUOTE2, {{"StockID", "801003"}}, "sectors/bfyy_live_empty.json");
    testsupport::OnThread<BFYY> worker;
    QSignalSpy spy(worker.get(), &BFYY::bfyyFinished);
    // All three runs are queued before any result is awaited. Of three starts two emit: 801001,
    // then 801003.
    for (const char *code : {"801001", "801002", "801003"})
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, code),
                                  Q_ARG(QString, "2024-05-17"), Q_ARG(bool, true));
    // The second click waits for the first; the third replaces it.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    // Reaching two emissions does not rule out a third. The size is compared again once the runs
    // have ended, which would catch a late one.
    workerwaits::runsEnded(worker.get());
    QCOMPARE(spy.size(), 2);
    // The 7 is the count of the fixture routed for 801003; a result for 801002 would end in 3.
    QCOMPARE(spy.last().at(1).toString(), QStringLiteral("7"));
}

void TestBfyy::valuesOfAnotherType_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<int>("notices");
    QTest::newRow("live, reason past any figure") << true << QByteArray(R"({"BoomReason":1e300,"ZTNum":"abc"})")
                                                  << QStringList{"", ""} << 1;
    QTest::newRow("live, reason as a list") << true << QByteArray(R"({"BoomReason":["x"],"ZTNum":2})")
                                            << QStringList{"", ""} << 1;
    // A null is the empty text, as the services write it.
    QTest::newRow("live, reason null") << true << QByteArray(R"({"BoomReason":null,"ZTNum":3})")
                                       << QStringList{"", "3"} << 0;
    QTest::newRow("history, the day's reason null")
        << false << QByteArray(R"({"List":[{"Date":"2024-05-17","BoomReason":null,"ZTNum":2}]})")
        << QStringList{"", "2"} << 0;
    // A bad count does not fail the reply as a bad reason does: "abc" becomes 0, the reason x is
    // kept and no notice is given.
    QTest::newRow("live, count that spells no number") << true << QByteArray(R"({"BoomReason":"x","ZTNum":"abc"})")
                                                       << QStringList{"x", "0"} << 0;
    // Neither Date is a text, and the number 20240517 is not taken as a day. With no usable entry
    // the whole reply fails, hence the notice.
    QTest::newRow("history, no day of its type")
        << false << QByteArray(R"({"List":[{"Date":1e300,"BoomReason":"x","ZTNum":1},{"Date":20240517,"ZTNum":2}]})")
        << QStringList{"", ""} << 1;
    // The entry of 2024-05-16 is well formed, so the reply itself is not a failure and gives no
    // notice. The day asked for has no usable reason, and the y of the other day is not put in its
    // place.
    QTest::newRow("history, the day's reason of another type")
        << false << QByteArray(R"({"List":[{"Date":"2024-05-17","BoomReason":1e300},)"
                               R"({"Date":"2024-05-16","BoomReason":"y","ZTNum":1}]})")
        << QStringList{"", ""} << 0;
    QTest::newRow("history, a day among others of another type")
        << false << QByteArray(R"({"List":[{"Date":"abc","BoomReason":"x"},{"Date":"2024-05-17","BoomReason":"z","ZTNum":"4"}]})")
        << QStringList{"z", "4"} << 0;
}

void TestBfyy::valuesOfAnotherType()
{
    QFETCH(bool, jxNew);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, result);
    QFETCH(int, notices);
    service.route(jxNew ? sectorhosts::QUOTE2 : sectorhosts::HISTORY, {}, reply);
    testsupport::OnThread<BFYY> worker;
    QCOMPARE(runBfyy(worker.get(), "801001", "2024-05-17", jxNew), QList<QStringList>{result});
    // The worker is joined before the count is read. A retried comparison would pass at once in
    // the rows that expect 0, before a late notice could be counted.
    worker.join();
    QCOMPARE(failures, notices);
}

QTEST_MAIN(TestBfyy)
#include "tst_bfyy.moc"
