/*
 * Tests how ZHABAN turns a stock pool reply into rows of text, which boards its flags remove, and
 * what it asks of the service in live and history mode. The column rules are checked directly on
 * zhaban::row, and the filter on capital "ST" on zhaban::parseBrokenPool. The remaining tests run
 * the worker on its own thread and collect its rows together with the number of zhabanFailed
 * signals. A failed run is expected to finish too, with no rows.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/zhaban.h"

using testsupport::codesOf;

using Rows = QList<QStringList>;

namespace {
const QString PATH = QStringLiteral("/api/pool/detail");

// Text that does not parse, or is no object, gives an empty object. A slip in a test's JSON
// therefore shows up as a row of default values and not as a parse error.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Takes the flags in the order in which run expects them. All four are bool, so a swapped pair
// would still compile and only show as wrong codes.
BoardFlags flagsOf(bool st, bool kc, bool cy, bool zhuban)
{
    BoardFlags flags;
    flags.st = st;
    flags.kc = kc;
    flags.cy = cy;
    flags.zhuban = zhuban;
    return flags;
}

}

class TestZhaban : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowColumns_data();
    void rowColumns();
    void capitalStNeverShows();
    void liveAndHistoryRequests_data();
    void liveAndHistoryRequests();
    void boardFilters_data();
    void boardFilters();
    void emptyAndFailedReplies_data();
    void emptyAndFailedReplies();
    void refusedDateIsNotSent();

private:
    struct Result
    {
        Rows rows;
        // Stays -1 when zhabanFinished never comes. No test expects that value, so a timeout
        // cannot pass for a run without failures.
        int failures = -1;
    };
    Result runWorker(bool jxNew, const QString &date, const BoardFlags &flags = BoardFlags());
    FakeService service;
};

void TestZhaban::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestZhaban::init()
{
    service.clearRoutes();
    service.clearRequests();
}

TestZhaban::Result TestZhaban::runWorker(bool jxNew, const QString &date, const BoardFlags &flags)
{
    testsupport::OnThread<ZHABAN> worker;
    QSignalSpy spy(worker.get(), &ZHABAN::zhabanFinished);
    QSignalSpy failed(worker.get(), &ZHABAN::zhabanFailed);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(bool, jxNew), Q_ARG(QString, date),
                              Q_ARG(bool, flags.st), Q_ARG(bool, flags.kc), Q_ARG(bool, flags.cy),
                              Q_ARG(bool, flags.zhuban));
    Result result;
    if (!testsupport::received(spy, 20000))
        return result;
    result.rows = spy.at(0).at(0).value<Rows>();
    // Counted when zhabanFinished has arrived, so a failure has to be signalled before it to be
    // seen here.
    result.failures = failed.size();
    return result;
}

void TestZhaban::rowColumns_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // The market suffix is cut from the symbol, and ratios become percent with two decimals:
    // 0.0523 is "5.23". Amounts are scaled to 亿 or 万, so 1234567890.6 is 12.35亿 and 98765432 is
    // 9877万. Plate names are joined with "+", but only the first plate's reason is used, followed
    // by the stock's own and without line feeds: "X\nY" and "Z\n" give "XYZ", and "no" is left
    // out.
    QTest::newRow("three plates, reasons joined")
        << QByteArray(R"({"symbol":"600001.SS","stock_chi_name":"甲股份","price":12.3,"change_percent":0.0523,
                          "turnover_ratio":0.1,"non_restricted_capital":1234567890.6,"total_capital":98765432,
                          "first_limit_up":1710466200,"last_limit_up":1710469800,"last_break_limit_up":1710474000,
                          "break_limit_up_times":3,"yesterday_limit_up_days":2,
                          "surge_reason":{"stock_reason":"Z\n","related_plates":[{"plate_name":"A","plate_reason":"X\nY"},
                          {"plate_name":"B","plate_reason":"no"},{"plate_name":"C"}]}})")
        << QStringList{"600001", "甲股份", "12.3", "5.23", "10.00", "12.35亿", "9877万", "1710466200", "1710469800",
                       "1710474000", "3", "2", "A+B+C", "XYZ"};
    // Absent numbers still fill their columns: "0.00" for the percent column and "0" for amounts,
    // times and counts. The sign of a fall is kept.
    QTest::newRow("one plate, negative change")
        << QByteArray(R"({"symbol":"300001.SZ","stock_chi_name":"乙","price":8,"change_percent":-0.012,
                          "surge_reason":{"related_plates":[{"plate_name":"光伏","plate_reason":"装机"}]}})")
        << QStringList{"300001", "乙", "8", "-1.20", "0.00", "0", "0", "0", "0", "0", "0", "0", "光伏", "装机"};
    // 1234.567 is cut to six significant digits, 1234.57. Without plates the reason column holds
    // the stock's own reason alone.
    QTest::newRow("no plates, six significant digits")
        << QByteArray(R"({"symbol":"000002","stock_chi_name":"丁","price":1234.567,"surge_reason":{"stock_reason":"自身"}})")
        << QStringList{"000002", "丁", "1234.57", "0.00", "0.00", "0", "0", "0", "0", "0", "0", "0", "", "自身"};
    // A value of the wrong type counts as absent and is not converted: the price "9" gives "0",
    // the symbol 12 gives an empty text, and 1.5 is no whole count. The row keeps its 14 columns.
    QTest::newRow("missing and ill-typed fields")
        << QByteArray(R"({"symbol":12,"price":"9","first_limit_up":"x","break_limit_up_times":1.5,"surge_reason":[]})")
        << QStringList{"", "", "0", "0.00", "0.00", "0", "0", "0", "0", "0", "0", "0", "", ""};
}

void TestZhaban::rowColumns()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(zhaban::row(json(stock)), row);
}

void TestZhaban::capitalStNeverShows()
{
    const QJsonObject reply = json(FakeService::fixture("zhaban/pool.json"));
    // Without the flag a small "st" stays; "*ST" never shows.
    const QStringList codes = codesOf(zhaban::parseBrokenPool(reply, BoardFlags()));
    QVERIFY(codes.contains("300001"));
    QVERIFY(!codes.contains("*ST"));
    // The same six stocks that the "none" row of boardFilters_data lists by code.
    QCOMPARE(codes.size(), 6);
}

void TestZhaban::liveAndHistoryRequests_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("target");
    QTest::newRow("live pool, no date") << true << "2024-03-15" << "/api/pool/detail?pool_name=limit_up_broken";
    // An empty date is no error in live mode, since the date is neither checked nor sent there.
    QTest::newRow("live pool ignores the date text") << true << "" << "/api/pool/detail?pool_name=limit_up_broken";
    QTest::newRow("history day") << false << "2024-03-15"
                                 << "/api/pool/detail?pool_name=limit_up_broken&date=2024-03-15";
}

void TestZhaban::liveAndHistoryRequests()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, date);
    QFETCH(QString, target);
    // The route matches on pool_name alone and answers with or without a date; the comparison of
    // the whole target below is what checks the date.
    service.routeFile(PATH, {{"pool_name", "limit_up_broken"}}, "zhaban/pool.json");
    const Result result = runWorker(jxNew, date);
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(QString::fromUtf8(sent.at(0).target), target);
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(result.failures, 0);
    QCOMPARE(result.rows.size(), 6);
    QCOMPARE(result.rows.at(0), (QStringList{"600001", "甲股份", "12.3", "5.23", "10.00", "12.35亿", "9877万",
                                             "1710466200", "1710469800", "1710474000", "3", "2", "机器人+芯片+军工",
                                             "政策催化订单增长"}));
    // The small "st" in this name stays because no flag is set; the "st, any case" filter removes
    // this same stock.
    QCOMPARE(result.rows.at(1), (QStringList{"300001", "乙st科技", "8", "-1.20", "3.50", "5.68万", "0", "0", "0", "0",
                                             "0", "0", "光伏", "装机"}));
}

// A set flag removes stocks, and the rest keep the order of the reply. st takes 300001 for its
// name, kc takes 688003, cy takes 300001 and 301004, and zhuban takes 600001 and 000002. 830005
// falls under none of them, so it alone is left when all four are set.
void TestZhaban::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("none") << false << false << false << false
                          << QStringList{"600001", "300001", "000002", "688003", "301004", "830005"};
    QTest::newRow("st, any case") << true << false << false << false
                                  << QStringList{"600001", "000002", "688003", "301004", "830005"};
    QTest::newRow("star") << false << true << false << false
                          << QStringList{"600001", "300001", "000002", "301004", "830005"};
    QTest::newRow("chinext 300 and 301") << false << false << true << false
                                         << QStringList{"600001", "000002", "688003", "830005"};
    QTest::newRow("main board alone") << false << false << false << true
                                      << QStringList{"300001", "688003", "301004", "830005"};
    QTest::newRow("union keeps the Beijing code") << true << true << true << true << QStringList{"830005"};
}

void TestZhaban::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    service.routeFile(PATH, {{"pool_name", "limit_up_broken"}}, "zhaban/pool.json");
    QCOMPARE(codesOf(runWorker(false, "2024-03-15", flagsOf(st, kc, cy, zhuban)).rows), codes);
}

void TestZhaban::emptyAndFailedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failures");
    QTest::newRow("empty day") << FakeService::fixture("zhaban/empty.json") << 200 << 0;
    QTest::newRow("not json") << QByteArray("<html>gateway</html>") << 200 << 1;
    QTest::newRow("empty body") << QByteArray() << 200 << 1;
    // Sends the full pool with status 500, so rows would appear if the status were not looked at
    // before the body.
    QTest::newRow("server error") << FakeService::fixture("zhaban/pool.json") << 500 << 1;
}

void TestZhaban::emptyAndFailedReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, failures);
    service.route(PATH, {}, body, status);
    const Result result = runWorker(false, "2024-03-15");
    // One request even when the reply is bad: a failed run does not ask again.
    QCOMPARE(service.requests().size(), 1);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.failures, failures);
}

// The date carries a second pool_name behind an "&". The route has no query condition and would
// answer with the full pool, so a request that did go out would show in the request count. The
// refusal is reported as one failure.
void TestZhaban::refusedDateIsNotSent()
{
    service.routeFile(PATH, {}, "zhaban/pool.json");
    const Result result = runWorker(false, "2024-03-15&pool_name=limit_up");
    QCOMPARE(service.requests().size(), 0);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.failures, 1);
}

QTEST_MAIN(TestZhaban)
#include "tst_zhaban.moc"
