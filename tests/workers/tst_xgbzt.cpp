/*
 * Runs the XGBZT worker against a local fake HTTP service and checks the requests it sends, the
 * stock rows and plate counts it emits, and its failure signals. The set-up starts the service and
 * fixes the clock, and routes and recorded requests are cleared before each test, so a test must
 * set its routes before it calls runWorker. That helper starts the worker on a thread of its own,
 * waits for its finished signal and hands back rows, plates and the number of failures. The row
 * and plate builders are also called directly, without any request, to pin their number formats
 * and order.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/xgbzt.h"

using testsupport::codesOf;

using Rows = QList<QStringList>;
using Counts = QMap<QString, int>;

namespace {
const QString PATH = QStringLiteral("/api/pool/detail");

// Text that is no JSON object gives an empty object, so a typing slip in a test's JSON shows up as
// a row of default values and not as a parse error.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

}

class TestXgbzt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void stockRowColumns_data();
    void stockRowColumns();
    void plateRowsCompareWithYesterday_data();
    void plateRowsCompareWithYesterday();
    void requestsTodayAndOtherDays_data();
    void requestsTodayAndOtherDays();
    void rowsAndPlateCounts();
    void boardFiltersKeepPlateCounts_data();
    void boardFiltersKeepPlateCounts();
    void failedReplies_data();
    void failedReplies();
    void refusedDatesAreNotSent();

private:
    struct Result
    {
        Rows rows;
        Rows plates;
        // The -1 stays when no finished signal arrives, so a run that timed out cannot pass for
        // one with 0 failures.
        int failures = -1;
    };
    Result runWorker(const QString &date, const QString &yesDate, bool st = false, bool kc = false, bool cy = false,
                     bool zhuban = false);
    void routePools();
    FakeService service;
};

void TestXgbzt::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Replaces the presenter with one that does nothing; the tests count failures by the worker's
    // signal instead.
    FailureNotifier::setPresenter([](const QString &, int) {});
    // Makes 2024-03-15 today. The expected request targets depend on it: the pool of this date is
    // asked for without a date, that of another day with one.
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
}

void TestXgbzt::init()
{
    // Qt Test calls init before each data row too, so the request lists compared below hold the
    // requests of one row.
    service.clearRoutes();
    service.clearRequests();
}

void TestXgbzt::cleanupTestCase()
{
    Clock::reset();
}

// Both spies are connected before the run is queued, as a signal sent earlier would be lost. If
// xgbFinished does not come in time, the default Result goes back, with empty lists and failures
// at -1.
TestXgbzt::Result TestXgbzt::runWorker(const QString &date, const QString &yesDate, bool st, bool kc, bool cy,
                                       bool zhuban)
{
    testsupport::OnThread<XGBZT> worker;
    QSignalSpy spy(worker.get(), &XGBZT::xgbFinished);
    QSignalSpy failed(worker.get(), &XGBZT::xgbFailed);
    // The method is looked up by name and argument types at run time. Renaming run or changing a
    // parameter type still compiles; the call then fails and the wait below runs out.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date),
                              Q_ARG(QString, yesDate), Q_ARG(bool, st), Q_ARG(bool, kc), Q_ARG(bool, cy),
                              Q_ARG(bool, zhuban));
    Result result;
    if (!testsupport::received(spy, 20000))
        return result;
    result.rows = spy.at(0).at(0).value<Rows>();
    result.plates = spy.at(0).at(1).value<Rows>();
    // Counts the xgbFailed signals recorded up to this point, after xgbFinished has come in.
    result.failures = failed.size();
    return result;
}

// A route matches on the query items it names, so the first one also fits requests that carry a
// date. A request for 2024-03-14 fits both, and the plate changes expected below need the dated
// file to be served for it; with the same file for both days they would all be 0.
void TestXgbzt::routePools()
{
    service.routeFile(PATH, {{"pool_name", "limit_up"}}, "xgbzt/today.json");
    service.routeFile(PATH, {{"pool_name", "limit_up"}, {"date", "2024-03-14"}}, "xgbzt/yesterday.json");
}

void TestXgbzt::stockRowColumns_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // Traces the columns: the symbol loses its suffix, fractions become percentages (0.0567 gives
    // 5.67), and 1234567890.6 gives 12.35亿 while 98765432.9 gives 9877万. The reason joins the
    // plate's text and then the stock's with line breaks removed, so "X\nY" and "Z\n" give XYZ. A
    // time may come as a number or as text.
    QTest::newRow("all fields")
        << QByteArray(R"({"symbol":"600001.SS","stock_chi_name":"甲股份","limit_up_days":3,"price":8.5,
                          "change_percent":0.1,"buy_lock_volume_ratio":0.0567,"turnover_ratio":0.0231,
                          "non_restricted_capital":1234567890.6,"total_capital":98765432.9,"first_limit_up":1710466200,
                          "last_limit_up":"1710469800","break_limit_up_times":1,
                          "surge_reason":{"stock_reason":"Z\n","related_plates":[{"plate_name":"A","plate_reason":"X\nY"},
                          {"plate_name":"B"},{"plate_name":"C"}]}})")
        << QStringList{"600001", "甲股份", "3", "A+B+C", "8.5", "10.00", "5.67", "2.31", "12.35亿", "9877万",
                       "1710466200", "1710469800", "1", "XYZ"};
    // The two capital fields are not treated alike: 9999.6 in non_restricted_capital is rounded up
    // to 1.00万, while 9999.9 in total_capital does not reach 10000 and gives 0.
    QTest::newRow("total value cut toward zero")
        << QByteArray(R"({"symbol":"300001","total_capital":9999.9,"non_restricted_capital":9999.6,
                          "surge_reason":{"related_plates":[{"plate_name":"A"}]}})")
        << QStringList{"300001", "", "0", "A", "0", "0.00", "0.00", "0.00", "1.00万", "0", "0", "0", "0", ""};
    // A count must be a whole JSON number: the text "2" and the number 1.5 both give 0, though a
    // time sent as text is accepted in the first case.
    QTest::newRow("ill-typed counts")
        << QByteArray(R"({"symbol":"300002","limit_up_days":"2","break_limit_up_times":1.5,
                          "surge_reason":{"related_plates":[{"plate_name":"A"}]}})")
        << QStringList{"300002", "", "0", "A", "0", "0.00", "0.00", "0.00", "0", "0", "0", "0", "0", ""};
}

void TestXgbzt::stockRowColumns()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(xgbzt::stockRow(json(stock)), row);
}

void TestXgbzt::plateRowsCompareWithYesterday_data()
{
    QTest::addColumn<int>("today");
    QTest::addColumn<int>("yesterday");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("change");
    QTest::newRow("5 after 3") << 5 << 3 << true << "+2";
    QTest::newRow("3 after 3") << 3 << 3 << true << "0";
    QTest::newRow("2 after 4") << 2 << 4 << true << "-2";
    QTest::newRow("absent yesterday") << 4 << 0 << true << "+4";
    // The map does hold 3 for the plate here, yet the change must be empty, so the flag decides
    // and not the map.
    QTest::newRow("yesterday unknown") << 4 << 3 << false << "";
}

void TestXgbzt::plateRowsCompareWithYesterday()
{
    QFETCH(int, today);
    QFETCH(int, yesterday);
    QFETCH(bool, known);
    QFETCH(QString, change);
    Counts before;
    // A 0 is not inserted, so that case tests a plate missing from yesterday's map, which counts
    // as 0: 4 today gives +4.
    if (yesterday)
        before.insert("光伏", yesterday);
    // A plate that was there only yesterday must not get a row, hence the 3 rows expected below.
    before.insert("别的", 9);
    // The counts 7 and 1 enclose the 2 to 5 used for 光伏, so the first and last rows prove the
    // order from high to low in each case.
    const Rows rows = xgbzt::plateRows({{"光伏", today}, {"芯片", 1}, {"机器人", 7}}, before, known);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.first().at(0), QStringLiteral("机器人"));
    QCOMPARE(rows.last().at(0), QStringLiteral("芯片"));
    for (const QStringList &row : rows)
        if (row.at(0) == "光伏")
            QCOMPARE(row, (QStringList{"光伏", QString::number(today), change}));
}

void TestXgbzt::requestsTodayAndOtherDays_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("yesDate");
    QTest::addColumn<QString>("dayTarget");
    QTest::newRow("today: live pool") << "2024-03-15" << "2024-03-14" << "/api/pool/detail?pool_name=limit_up";
    // The date decides, not whether the day is the newest one: 2024-03-14 is not today by the
    // fixed clock, so it is sent.
    QTest::newRow("newest trading day seen on a later day")
        << "2024-03-14" << "2024-03-13" << "/api/pool/detail?pool_name=limit_up&date=2024-03-14";
}

void TestXgbzt::requestsTodayAndOtherDays()
{
    QFETCH(QString, date);
    QFETCH(QString, yesDate);
    QFETCH(QString, dayTarget);
    routePools();
    const Result result = runWorker(date, yesDate);
    // The list comparison also fixes the order: first the day's pool, then yesterday's.
    QCOMPARE(service.targets(), (QStringList{dayTarget, "/api/pool/detail?pool_name=limit_up&date=" + yesDate}));
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(result.failures, 0);
}

void TestXgbzt::rowsAndPlateCounts()
{
    routePools();
    const Result result = runWorker("2024-03-15", "2024-03-14");
    // Stocks without a first plate name are left out.
    QCOMPARE(codesOf(result.rows), (QStringList{"600001", "300001", "000002", "920006"}));
    QCOMPARE(result.rows.at(0), (QStringList{"600001", "甲股份", "3", "机器人+芯片+军工", "8.5", "10.00", "5.67", "2.31",
                                             "12.35亿", "9877万", "1710466200", "1710469800", "1", "政策催化订单增长"}));
    // Fields the stock lacks still fill their columns, so later columns keep their places.
    QCOMPARE(result.rows.at(1), (QStringList{"300001", "乙科技", "1", "机器人", "20.02", "20.00", "0.00", "0.00", "0",
                                             "0", "0", "0", "0", "扩产"}));
    // A stock with plates A, B and C counts for A only; equal counts keep the order of the names.
    QCOMPARE(result.plates, (Rows{{"机器人", "2", "+1"}, {"光伏", "1", "-1"}, {"芯片", "1", "0"}}));
}

void TestXgbzt::boardFiltersKeepPlateCounts_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    // A flag that is true removes its stocks: st takes out 000002, cy takes out 300001, and zhuban
    // takes out 600001 and 000002.
    QTest::newRow("st") << true << false << false << false << QStringList{"600001", "300001", "920006"};
    QTest::newRow("chinext") << false << false << true << false << QStringList{"600001", "000002", "920006"};
    QTest::newRow("main board alone") << false << false << false << true << QStringList{"300001", "920006"};
    QTest::newRow("all four keep Beijing") << true << true << true << true << QStringList{"920006"};
}

void TestXgbzt::boardFiltersKeepPlateCounts()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    routePools();
    const Result result = runWorker("2024-03-15", "2024-03-14", st, kc, cy, zhuban);
    QCOMPARE(codesOf(result.rows), codes);
    // The same plates as without filters: plates are counted before stocks are removed. With
    // zhuban set, 600001 is gone from the rows but 机器人 still counts 2.
    QCOMPARE(result.plates, (Rows{{"机器人", "2", "+1"}, {"光伏", "1", "-1"}, {"芯片", "1", "0"}}));
}

void TestXgbzt::failedReplies_data()
{
    QTest::addColumn<QByteArray>("day");
    QTest::addColumn<int>("dayStatus");
    QTest::addColumn<int>("yesterdayStatus");
    QTest::addColumn<int>("rows");
    QTest::addColumn<Rows>("plates");
    QTest::newRow("day not json") << QByteArray("<html>") << 200 << 200 << 0 << Rows{};
    // The body is a good pool, so this case shows that the status alone makes the reply a failure.
    QTest::newRow("day server error") << FakeService::fixture("xgbzt/today.json") << 500 << 200 << 0 << Rows{};
    // Without yesterday's pool the change is unknown, not "+count".
    QTest::newRow("yesterday server error")
        << FakeService::fixture("xgbzt/today.json") << 200 << 500 << 4
        << Rows{{"机器人", "2", ""}, {"光伏", "1", ""}, {"芯片", "1", ""}};
}

void TestXgbzt::failedReplies()
{
    QFETCH(QByteArray, day);
    QFETCH(int, dayStatus);
    QFETCH(int, yesterdayStatus);
    QFETCH(int, rows);
    QFETCH(Rows, plates);
    // Neither date is today, so both requests carry a date and these routes can tell them apart by
    // it.
    service.route(PATH, {{"date", "2024-03-13"}}, day, dayStatus);
    service.route(PATH, {{"date", "2024-03-12"}}, FakeService::fixture("xgbzt/yesterday.json"), yesterdayStatus);
    const Result result = runWorker("2024-03-13", "2024-03-12");
    // Yesterday's pool is requested even when the day's own reply has failed.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(result.rows.size(), rows);
    QCOMPARE(result.plates, plates);
    QCOMPARE(result.failures, 1);
}

void TestXgbzt::refusedDatesAreNotSent()
{
    routePools();
    // Put into the address as it stands, this text would add a query item. The run sends nothing,
    // not even for the valid previous day, but still finishes and reports one failure.
    const Result bad = runWorker("2024-03-14&x=1", "2024-03-13");
    QCOMPARE(service.requests().size(), 0);
    QVERIFY(bad.rows.isEmpty());
    QVERIFY(bad.plates.isEmpty());
    QCOMPARE(bad.failures, 1);

    // No previous day (an empty text): the day's pool still shows, its changes stay empty.
    const Result noYesterday = runWorker("2024-03-15", "");
    // The refused run sent no request, so the recorded list holds the second run's alone without
    // being cleared.
    QCOMPARE(service.targets(), QStringList{"/api/pool/detail?pool_name=limit_up"});
    QCOMPARE(noYesterday.rows.size(), 4);
    QCOMPARE(noYesterday.plates.value(0), (QStringList{"机器人", "2", ""}));
    // A missing previous day is reported as a failure, just like a failed reply for it.
    QCOMPARE(noYesterday.failures, 1);
}

// The test class is defined in this source file, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(TestXgbzt)
#include "tst_xgbzt.moc"
