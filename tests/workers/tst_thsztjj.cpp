/*
 * Checks the THSZTJJ worker against a fake service, from the query text and the conversion of one
 * stock up to whole runs. The text tests call thsztjj::poolQuery and thsztjj::row directly. The
 * run tests set routes on the fake, start the worker through runWorker or by queued calls of their
 * own, and compare the recorded requests with the rows and failures that came back. The fake is
 * shared, so init empties its routes and records before each test, and a test sets its routes
 * before it starts the worker.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/thsztjj.h"
#include "workerwaits.h"

using testsupport::codesOf;

using Rows = QList<QStringList>;

namespace {
const QString POOL = QStringLiteral("/dataapi/limit_up/limit_up_pool");

// Text that does not parse gives an empty object, not an error, so a typing slip in a stock below
// shows up as a row of default values.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// The full target expected for a page, spelled out here instead of built with thsztjj::poolQuery,
// so that a changed field, order or constant in the worker's query makes a comparison fail. The
// date goes in without dashes.
QString poolTarget(int page, const QString &compactDate)
{
    return POOL + QStringLiteral("?page=%1&limit=200&field=199112,10,9001,330323,330324,330325,9002,330329,133971,"
                                 "133970,1968584,3475914,9003,9004&filter=HS,GEM2STAR,ST,NEW&order_field=199112"
                                 "&order_type=0&date=%2&_=1716690511551")
                      .arg(page)
                      .arg(compactDate);
}

}

class TestThsztjj : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void poolQueryText();
    void rowColumns_data();
    void rowColumns();
    void pagesUntilAnEmptyOne();
    void emptyDayNeedsOneRequest();
    void boardFilters_data();
    void boardFilters();
    void nineFullPagesAtMost();
    void failedPages_data();
    void failedPages();
    void refusedDateIsNotSent();
    void startsDuringARunDoNotMix();

private:
    struct Result
    {
        Rows rows;
        // Stays -1 when a run never finishes. The tests expect 0 or 1, so a timeout cannot pass
        // for an empty result.
        int failures = -1;
    };
    Result runWorker(const QString &date, bool st = false, bool kc = false, bool cy = false, bool zhuban = false);
    void routePool();
    FakeService service;
};

void TestThsztjj::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Failures are counted from the thsztFailed signal, so the presenter has nothing to do here.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestThsztjj::init()
{
    service.clearRoutes();
    service.clearRequests();
}

// Runs the worker once and waits up to 20 seconds for thsztFinished. Failures are counted as soon
// as that signal has arrived, so a failure has to be signalled before the finish to be seen. The
// flags keep the order st, kc, cy, zhuban; as four bools in a row, swapped ones would still
// compile.
TestThsztjj::Result TestThsztjj::runWorker(const QString &date, bool st, bool kc, bool cy, bool zhuban)
{
    testsupport::OnThread<THSZTJJ> worker;
    // Both spies are connected before the start is queued, so that no signal of a quick run is
    // missed.
    QSignalSpy spy(worker.get(), &THSZTJJ::thsztFinished);
    QSignalSpy failed(worker.get(), &THSZTJJ::thsztFailed);
    // The slot is looked up by name and argument types at run time. If its signature changes, this
    // still compiles, but the call does not happen and the wait below times out.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, st),
                              Q_ARG(bool, kc), Q_ARG(bool, cy), Q_ARG(bool, zhuban));
    Result result;
    if (!testsupport::received(spy, 20000))
        return result;
    result.rows = spy.at(0).at(0).value<Rows>();
    result.failures = failed.size();
    return result;
}

// Three pages in effect: page 1 with four stocks, page 2 with one, and the empty reply for any
// other page, which ends a run at page 3.
void TestThsztjj::routePool()
{
    service.routeFile(POOL, {}, "thsztjj/empty.json");
    service.routeFile(POOL, {{"page", "1"}}, "thsztjj/page1.json");
    service.routeFile(POOL, {{"page", "2"}}, "thsztjj/page2.json");
}

void TestThsztjj::poolQueryText()
{
    QCOMPARE(POOL + "?" + thsztjj::poolQuery(1, "2024-03-15"), poolTarget(1, "20240315"));
    // A second page and date show that both are filled in: page 9 of 2024-12-31 must give page=9
    // and date=20241231, with the rest of the text unchanged.
    QCOMPARE(POOL + "?" + thsztjj::poolQuery(9, "2024-12-31"), poolTarget(9, "20241231"));
}

void TestThsztjj::rowColumns_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // Amounts are shortened to two decimals with their unit: 56789 / 10000 gives 5.68万 and
    // 123456789 / 100000000 gives 1.23亿. The success rate is a fraction shown as a whole
    // percentage, so 0.6667 becomes 67. Times stay as seconds, whether they came as text or as a
    // number.
    QTest::newRow("all fields")
        << QByteArray(R"({"code":"600001","name":"甲股份","change_rate":10,"latest":5.5,"reason_type":"机器人+订单",
                          "first_limit_up_time":"1710466200","last_limit_up_time":1710469800,"limit_up_type":"换手板",
                          "open_num":2,"high_days":"3天2板","order_volume":56789,"order_amount":123456789,
                          "turnover_rate":3.456,"currency_value":9876543210,"limit_up_suc_rate":0.6667})")
        << QStringList{"600001", "甲股份", "10.00", "5.5", "机器人+订单", "1710466200", "1710469800", "换手板", "2",
                       "3天2板", "5.68万", "1.23亿", "3.46", "98.77亿", "67"};
    // Numbers sent as text are converted too: "98765" becomes 9.88万 and "0.5" becomes 50. The
    // edges of the shortening are here as well: 1234 gives 0, and 12345678 gives 1235万 without
    // decimals. An empty board text counts as a first board, 首板.
    QTest::newRow("numeric texts, empty board text")
        << QByteArray(R"({"code":"300001","name":"乙科技","change_rate":19.996,"latest":20.1,"first_limit_up_time":1710470000,
                          "order_volume":"1234","order_amount":"98765","currency_value":12345678,"high_days":"",
                          "limit_up_suc_rate":"0.5"})")
        << QStringList{"300001", "乙科技", "20.00", "20.1", "", "1710470000", "0", "", "0", "首板", "0", "9.88万",
                       "0.00", "1235万", "50"};
    // Absent and null fields still fill their columns, so a row keeps its 15 entries and later
    // columns do not shift. The open count is taken from a number only: the text "3" gives 0.
    QTest::newRow("missing and null fields")
        << QByteArray(R"({"code":"000003","high_days":null,"limit_up_suc_rate":null,"open_num":"3"})")
        << QStringList{"000003", "", "0.00", "0", "", "0", "0", "", "0", "首板", "0", "0", "0.00", "0", "0"};
}

void TestThsztjj::rowColumns()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(thsztjj::row(json(stock)), row);
}

void TestThsztjj::pagesUntilAnEmptyOne()
{
    routePool();
    const Result result = runWorker("2024-03-15");
    // The third request is needed because the worker learns that the list has ended from a page
    // without stocks, not from a short page.
    QCOMPARE(service.targets(), (QStringList{poolTarget(1, "20240315"), poolTarget(2, "20240315"), poolTarget(3, "20240315")}));
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    // Rows keep the order of the service, page 1 before page 2.
    QCOMPARE(codesOf(result.rows), (QStringList{"600001", "300001", "688002", "000003", "830004"}));
    QCOMPARE(result.rows.at(0), (QStringList{"600001", "甲股份", "10.00", "5.5", "机器人+订单", "1710466200",
                                             "1710469800", "换手板", "2", "3天2板", "5.68万", "1.23亿", "3.46",
                                             "98.77亿", "67"}));
    QCOMPARE(result.failures, 0);
}

void TestThsztjj::emptyDayNeedsOneRequest()
{
    service.routeFile(POOL, {}, "thsztjj/empty.json");
    const Result result = runWorker("2024-03-15");
    QCOMPARE(service.targets(), QStringList{poolTarget(1, "20240315")});
    QVERIFY(result.rows.isEmpty());
    // A day without stocks is a valid answer, not a failure.
    QCOMPARE(result.failures, 0);
}

// A set flag removes stocks. Of the five codes, kc drops 688002, cy drops 300001, and zhuban drops
// both 600001 and 000003. 830004 belongs to none of these groups and stays in every case.
void TestThsztjj::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("none") << false << false << false << false
                          << QStringList{"600001", "300001", "688002", "000003", "830004"};
    // Drops the same code as the star case, 688002, but through the st flag alone, with kc left
    // off.
    QTest::newRow("st, small letters") << true << false << false << false
                                       << QStringList{"600001", "300001", "000003", "830004"};
    QTest::newRow("star") << false << true << false << false << QStringList{"600001", "300001", "000003", "830004"};
    QTest::newRow("chinext") << false << false << true << false << QStringList{"600001", "688002", "000003", "830004"};
    QTest::newRow("main board alone") << false << false << false << true << QStringList{"300001", "688002", "830004"};
    QTest::newRow("several") << false << true << true << true << QStringList{"830004"};
}

void TestThsztjj::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    routePool();
    const Result result = runWorker("2024-03-15", st, kc, cy, zhuban);
    QCOMPARE(codesOf(result.rows), codes);
    // The service's own filter stays the same whatever the flags.
    for (const RecordedRequest &r : service.requests())
        QCOMPARE(r.queryValue("filter"), QByteArray("HS,GEM2STAR,ST,NEW"));
}

void TestThsztjj::nineFullPagesAtMost()
{
    // A service that ignores the page number: the first page's rows once, as a partial result.
    service.routeFile(POOL, {}, "thsztjj/page2.json");
    Result result = runWorker("2024-03-15");
    // The second request brings the same stock again. The run must notice this, stop there and not
    // add the row twice.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.failures, 1);

    // Pages that differ and never end: the cap.
    service.clearRequests();
    // One page more than the cap is routed, so the run ends because of the cap and not for want of
    // data. The codes differ, 000001, 000002 and so on, since a repeated page would already end
    // the run at the second request.
    for (int n = 1; n <= thsztjj::MAX_PAGES + 1; ++n)
        service.route(POOL, {{"page", QString::number(n)}},
                      QStringLiteral(R"({"data":{"info":[{"code":"%1","name":"甲"}]}})")
                          .arg(n, 6, 10, QLatin1Char('0')).toUtf8());
    result = runWorker("2024-03-15");
    QCOMPARE(service.requests().size(), thsztjj::MAX_PAGES);
    // Ties the cap to 9: changing MAX_PAGES alone makes this line fail.
    QCOMPARE(service.requests().last().target, poolTarget(9, "20240315").toUtf8());
    QCOMPARE(result.rows.size(), thsztjj::MAX_PAGES);
    // Reaching the cap counts as a failure, because the list may go on; the nine rows are still
    // delivered.
    QCOMPARE(result.failures, 1);
}

void TestThsztjj::failedPages_data()
{
    QTest::addColumn<QByteArray>("page2");
    QTest::addColumn<int>("status");
    // The body is a good page, so the status alone must make it fail.
    QTest::newRow("server error") << FakeService::fixture("thsztjj/page2.json") << 500;
    QTest::newRow("not json") << QByteArray("<html>") << 200;
    // A reply without the info list is a failure, unlike the empty page that ends a run normally.
    QTest::newRow("no info") << QByteArray(R"({"status_code":-1,"data":{}})") << 200;
}

void TestThsztjj::failedPages()
{
    QFETCH(QByteArray, page2);
    QFETCH(int, status);
    service.routeFile(POOL, {{"page", "1"}}, "thsztjj/page1.json");
    service.route(POOL, {{"page", "2"}}, page2, status);
    const Result partial = runWorker("2024-03-15");
    // The run stops at the failed page and keeps the rows before it.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(partial.rows.size(), 4);
    QCOMPARE(partial.failures, 1);

    // Clears the routes and records of the first half. Otherwise the old requests would be counted
    // again below.
    init();
    // Now the first page fails, so there is nothing to keep, and page 2 must not be asked for.
    service.route(POOL, {{"page", "1"}}, page2, status);
    const Result none = runWorker("2024-03-15");
    QCOMPARE(service.requests().size(), 1);
    QVERIFY(none.rows.isEmpty());
    QCOMPARE(none.failures, 1);
}

void TestThsztjj::refusedDateIsNotSent()
{
    routePool();
    const Result result = runWorker("20240315");
    QCOMPARE(service.requests().size(), 0);
    QVERIFY(result.rows.isEmpty());
    // The worker expects dashes in the date. A refused date still ends with thsztFinished, or
    // failures would be -1 here.
    QCOMPARE(result.failures, 1);
}

void TestThsztjj::startsDuringARunDoNotMix()
{
    routePool();
    testsupport::OnThread<THSZTJJ> worker;
    QSignalSpy spy(worker.get(), &THSZTJJ::thsztFinished);
    for (const char *date : {"2024-03-15", "2024-03-14", "2024-03-13"})
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, QString::fromLatin1(date)),
                                  Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false));
    // Three starts may give two or three finished runs; the checks below hold for either number.
    QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 2, 20000);
    // Waits for the worker to come to rest, so that no further request arrives between counting
    // the signals and reading the records.
    QVERIFY(workerwaits::runsEnded(worker.get()));
    for (const QList<QVariant> &args : spy)
        QCOMPARE(args.at(0).value<Rows>().size(), 5);
    // Each run asks for its three pages in a row.
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), spy.size() * 3);
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(sent.at(i).queryValue("page"), QByteArray::number(i % 3 + 1));
        // i - i % 3 is the first request of the same run: for i = 4 it is 3, so page 2 of the
        // second run must carry the date of that run's page 1.
        QCOMPARE(sent.at(i).queryValue("date"), sent.at(i - i % 3).queryValue("date"));
    }
}

QTEST_MAIN(TestThsztjj)
#include "tst_thsztjj.moc"
