/*
 * Runs LTJJ against a fake service and checks its row readers, the requests of a run and the
 * tables it emits. A run asks two lists for each PidType from 1 to 5, one after the other, and
 * ends with a single ltjjFinished that carries two vectors of five tables. A table stays empty
 * when its list fails, so its position still tells the PidType. The workers live on the test's own
 * thread and run() returns only when the run is over, so most results are read right after the
 * call.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/ltjj.h"

using Rows = QList<QStringList>;

namespace {
const QString DAY = QStringLiteral("2024-05-17");

// Expected request of a history run. The targets are compared as whole text, so the order of the
// parameters matters. Each arg() fills the lowest marker left: st goes to %1, action to %2.
QString historyTarget(const QString &action, int st, int pidType, const QString &day)
{
    return QStringLiteral("/w1/api/index.php?Order=0&st=%1&a=%2&c=HisHomeDingPan&PhoneOSNew=1&Index=0&Type=4"
                          "&PidType=%3&Day=%4").arg(st).arg(action).arg(pidType).arg(day);
}

// A live request has another "c" value, carries no Day and places "a" before "st", which is why it
// has a pattern of its own.
QString liveTarget(const QString &action, int st, int pidType)
{
    return QStringLiteral("/w1/api/index.php?Order=0&a=%1&st=%2&Type=4&c=HomeDingPan&PhoneOSNew=1&Index=0&PidType=%3")
        .arg(action).arg(st).arg(pidType);
}

// Builds the ten targets in the order a run must send them: both lists of PidType 1, then both of
// PidType 2, and so on to 5.
QStringList alternating(const std::function<QString(const QString &, int, int)> &target)
{
    QStringList out;
    for (int n = 1; n <= 5; ++n)
        out << target("DailyLimitPerformance", 2000, n) << target("DailyLimitPerformance2", 500, n);
    return out;
}

// Reduces the tables to their row counts, so that one comparison shows which PidType came back
// empty.
QList<int> sizes(const RowTableVector &tables)
{
    QList<int> out;
    for (const Rows &rows : tables)
        out << rows.size();
    return out;
}

// Routes both lists of the five types to their data files. Keys in extra, such as Day, narrow the
// match; without them a request for whatever day is answered. The default skipPidType of 0 skips
// nothing, as n starts at 1; a skipped type loses both its routes, and the caller has to add what
// it needs.
void routeLists(FakeService &service, const QMap<QString, QString> &extra = {}, int skipPidType = 0)
{
    for (int n = 1; n <= 5; ++n) {
        if (n == skipPidType)
            continue;
        QMap<QString, QString> keys = extra;
        // insert() replaces the value of an existing key, so the same map serves both lists.
        keys.insert("PidType", QString::number(n));
        keys.insert("a", "DailyLimitPerformance");
        service.routeFile(vrn::PATH, keys, QStringLiteral("ltjj/limit_p%1.json").arg(n));
        keys.insert("a", "DailyLimitPerformance2");
        service.routeFile(vrn::PATH, keys, QStringLiteral("ltjj/perf2_p%1.json").arg(n));
    }
}
}

class TestLtjj : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void performanceRow_data();
    void performanceRow();
    void performance2Row_data();
    void performance2Row();
    void historyRunAlternatesTenRequests();
    void liveRunAsksTheQuoteHostWithoutDay();
    void failedListLeavesItsTableEmpty_data();
    void failedListLeavesItsTableEmpty();
    void silentServiceEndsAtTheTimeout();
    void dayThatIsNoDateIsNotSent();
    void startDuringARunRunsAfterIt();

private:
    // Shared by the tests. init() clears its routes and requests, so the request counts below
    // belong to one test.
    FakeService service;
};

void TestLtjj::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Notices are swallowed here; the tests count the ltjjFailed signal instead.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestLtjj::init()
{
    service.clearRoutes();
    service.clearRequests();
}

// The row takes positions 0, 1, 4, 13 and 5, with the count from 14 in brackets: 1234567890
// becomes 12.35亿, and "机器人" with 3 becomes "机器人(3)".
void TestLtjj::performanceRow_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("numbers") << QByteArray(R"(["600001","甲",0,0,1715909465,"机器人",0,0,0,0,0,0,0,1234567890,3])")
                             << QStringList{"600001", "甲", "1715909465", "12.35亿", "机器人(3)"};
    // The time may come as a number or as digits, but the count must be a whole number: 2.5 is
    // shown as 0.
    QTest::newRow("time as digits, count not whole")
        << QByteArray(R"(["600001","甲",0,0,"1715909465","机器人",0,0,0,0,0,0,0,0,2.5])")
        << QStringList{"600001", "甲", "1715909465", "0", "机器人(0)"};
    // A count sent as text is not read and gives 0. The time loses its fraction, and 99999 is
    // 9.9999万, rounded up to 10.00万.
    QTest::newRow("count as text") << QByteArray(R"(["1","2",0,0,1715909465.4,"r",0,0,0,0,0,0,0,99999,"3"])")
                                   << QStringList{"1", "2", "1715909465", "10.00万", "r(0)"};
    // Positions past the end of the array give empty text or 0, so the row keeps its five cells.
    QTest::newRow("short array") << QByteArray(R"(["600001","甲",0])")
                                 << QStringList{"600001", "甲", "0", "0", "(0)"};
    QTest::newRow("mistyped") << QByteArray(R"([6,null,0,0,"x",7,0,0,0,0,0,0,0,"y",4])")
                              << QStringList{"", "", "0", "0", "(4)"};
}

void TestLtjj::performanceRow()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(ltjj::performanceRow(QJsonDocument::fromJson(stock).array()), row);
}

// The row takes positions 0, 1, 4, 5, 11 and 6, in that order, so the amount stands before the
// topic.
void TestLtjj::performance2Row_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("whole price") << QByteArray(R"(["600001","甲",0,0,10,9.98,"题材",0,0,0,0,1234567890])")
                                 << QStringList{"600001", "甲", "10", "9.98", "12.35亿", "题材"};
    // A text that is a number keeps its own form, so "10.50" does not become 10.5. The amount is
    // still converted: 123456 gives 12.35万. The number 5 is no valid topic and leaves the cell
    // empty.
    QTest::newRow("texts kept") << QByteArray(R"(["600001","甲",0,0,"10.50","-3.2",5,0,0,0,0,"123456"])")
                                << QStringList{"600001", "甲", "10.50", "-3.2", "12.35万", ""};
    QTest::newRow("short array") << QByteArray(R"(["600001"])") << QStringList{"600001", "", "", "", "0", ""};
    // Unlike a missing value, which leaves the cell empty, a text that is no number is shown as 0.
    QTest::newRow("texts that are no number") << QByteArray(R"(["600001","甲",0,0,"abc","--",5,0,0,0,0,"abc"])")
                                              << QStringList{"600001", "甲", "0", "0", "0", ""};
}

void TestLtjj::performance2Row()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(ltjj::performance2Row(QJsonDocument::fromJson(stock).array()), row);
}

void TestLtjj::historyRunAlternatesTenRequests()
{
    // The routes need the right Day, so a request for another day would not get these lists.
    routeLists(service, {{"Day", DAY}});
    LTJJ worker;
    QSignalSpy spy(&worker, &LTJJ::ltjjFinished);
    QSignalSpy failed(&worker, &LTJJ::ltjjFailed);
    worker.run(DAY, false);
    // It stays on the calling thread: the lists are there when run returns.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(service.targets(), alternating([](const QString &a, int st, int n) {
                 return historyTarget(a, st, n, DAY);
             }));
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    // The signal's first argument holds the DailyLimitPerformance tables, the second those of
    // DailyLimitPerformance2.
    const RowTableVector data1 = spy.at(0).at(0).value<RowTableVector>();
    const RowTableVector data2 = spy.at(0).at(1).value<RowTableVector>();
    // PidType 3 is the only list with two rows, which would reveal tables put in the wrong order.
    QCOMPARE(sizes(data1), (QList<int>{1, 1, 2, 1, 1}));
    QCOMPARE(sizes(data2), (QList<int>{1, 1, 1, 1, 1}));
    QCOMPARE(data1.at(0).at(0), (QStringList{"600001", "一板甲", "1715909465", "12.35亿", "机器人(3)"}));
    QCOMPARE(data1.at(1).at(0), (QStringList{"300002", "二板乙", "1715910000", "0", "芯片(0)"}));
    QCOMPARE(data1.at(2).at(1), (QStringList{"000004", "三板丁", "1715910001", "10.00万", "算力(2)"}));
    QCOMPARE(data1.at(4).at(0), (QStringList{"600006", "高板己", "1715910000", "5.00亿", "妖股(7)"}));
    QCOMPARE(data2.at(0).at(0), (QStringList{"600001", "破板1", "10", "9.98", "12.35亿", "题材1"}));
    QCOMPARE(data2.at(4).at(0), (QStringList{"600005", "破板5", "10", "-3.2", "12.35亿", "题材5"}));
}

void TestLtjj::liveRunAsksTheQuoteHostWithoutDay()
{
    // A second service stands in for the live host, so a request sent to the usual one shows up in
    // the wrong list.
    FakeService live;
    QVERIFY(live.start());
    routeLists(live);
    Services::setValue(Keys::VRN_LIVE_HOST, live.baseUrl());
    LTJJ worker;
    QSignalSpy spy(&worker, &LTJJ::ltjjFinished);
    worker.run(DAY, true);
    // Restored before the first check, because a failed QCOMPARE leaves the function at once and
    // later tests would then point at a service that is gone.
    Services::setValue(Keys::VRN_LIVE_HOST, service.baseUrl());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(service.requests().size(), 0);
    QCOMPARE(live.targets(), alternating([](const QString &a, int st, int n) { return liveTarget(a, st, n); }));
    QCOMPARE(sizes(spy.at(0).at(0).value<RowTableVector>()), (QList<int>{1, 1, 2, 1, 1}));
}

void TestLtjj::failedListLeavesItsTableEmpty_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("failures");
    QTest::newRow("server error") << 500 << QByteArray("{}") << 1;
    QTest::newRow("no json") << 200 << QByteArray("<html></html>") << 1;
    // A reply without its list is of the wrong shape.
    QTest::newRow("info without a list") << 200 << QByteArray("{\"info\":{}}") << 1;
}

void TestLtjj::failedListLeavesItsTableEmpty()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, failures);
    // PidType 3 is left out and routed by hand below: its first list fails while its second still
    // answers.
    routeLists(service, {{"Day", DAY}}, 3);
    service.route(vrn::PATH, {{"a", "DailyLimitPerformance"}, {"PidType", "3"}}, body, status);
    service.routeFile(vrn::PATH, {{"a", "DailyLimitPerformance2"}, {"PidType", "3"}}, "ltjj/perf2_p3.json");
    LTJJ worker;
    QSignalSpy spy(&worker, &LTJJ::ltjjFinished);
    QSignalSpy failed(&worker, &LTJJ::ltjjFailed);
    worker.run(DAY, false);
    QCOMPARE(spy.size(), 1);
    // A bad answer costs only its own table: the run goes on and sends all ten requests.
    QCOMPARE(service.requests().size(), 10);
    QCOMPARE(sizes(spy.at(0).at(0).value<RowTableVector>()), (QList<int>{1, 1, 0, 1, 1}));
    QCOMPARE(sizes(spy.at(0).at(1).value<RowTableVector>()), (QList<int>{1, 1, 1, 1, 1}));
    QCOMPARE(failed.size(), failures);
}

void TestLtjj::silentServiceEndsAtTheTimeout()
{
    routeLists(service, {{"Day", DAY}}, 3);
    service.hang(vrn::PATH, {{"a", "DailyLimitPerformance"}, {"PidType", "3"}});
    // This list could be answered, so its empty table below shows that the run stopped and not
    // that a route was absent.
    service.routeFile(vrn::PATH, {{"a", "DailyLimitPerformance2"}, {"PidType", "3"}}, "ltjj/perf2_p3.json");
    LTJJ worker;
    worker.setTimeoutMs(300);
    QSignalSpy spy(&worker, &LTJJ::ltjjFinished);
    QSignalSpy failed(&worker, &LTJJ::ltjjFailed);
    QElapsedTimer clock;
    clock.start();
    worker.run(DAY, false);
    // Far above the 300 ms timeout to allow for slow machines, yet low enough to notice a run that
    // keeps waiting.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(failed.size(), 1);
    // The silent host is not asked again in the run: it ends with the lists it has.
    QCOMPARE(service.requests().size(), 5);
    QCOMPARE(sizes(spy.at(0).at(0).value<RowTableVector>()), (QList<int>{1, 1, 0, 0, 0}));
    QCOMPARE(sizes(spy.at(0).at(1).value<RowTableVector>()), (QList<int>{1, 1, 0, 0, 0}));
}

void TestLtjj::dayThatIsNoDateIsNotSent()
{
    // Routed without Day, so a request would be answered with rows; the empty tables therefore
    // prove that nothing was sent.
    routeLists(service);
    LTJJ worker;
    QSignalSpy spy(&worker, &LTJJ::ltjjFinished);
    // Pasted into the query as it is, this day would add a second Index parameter.
    worker.run("2024-05-17&Index=600", false);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(service.requests().size(), 0);
    // The result keeps its shape, five tables in each vector, even when nothing was asked.
    QCOMPARE(sizes(spy.at(0).at(0).value<RowTableVector>()), (QList<int>{0, 0, 0, 0, 0}));
    QCOMPARE(sizes(spy.at(0).at(1).value<RowTableVector>()), (QList<int>{0, 0, 0, 0, 0}));
}

void TestLtjj::startDuringARunRunsAfterIt()
{
    // No Day key, because the two runs ask for different days.
    routeLists(service);
    LTJJ worker;
    QSignalSpy spy(&worker, &LTJJ::ltjjFinished);
    // A date change delivered while the first run waits on its first reply.
    QTimer::singleShot(0, &worker, [&worker] { worker.run("2024-05-16", false); });
    worker.run(DAY, false);
    // The second call arrived during the first run but has not finished here: it must wait for the
    // event loop, which QTRY_COMPARE turns below.
    QCOMPARE(spy.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    for (const QList<QVariant> &args : spy) {
        QCOMPARE(sizes(args.at(0).value<RowTableVector>()), (QList<int>{1, 1, 2, 1, 1}));
        QCOMPARE(sizes(args.at(1).value<RowTableVector>()), (QList<int>{1, 1, 1, 1, 1}));
    }
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 20);
    // Ten requests for the first day, then ten for the second: the runs do not mix.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(sent.at(i).queryValue("Day"), QByteArray(i < 10 ? "2024-05-17" : "2024-05-16"));
}

QTEST_MAIN(TestLtjj)
#include "tst_ltjj.moc"
