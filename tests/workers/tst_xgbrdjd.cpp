/*
 * Checks the xgbrdjd worker, which asks for a day's plates and then its stocks and emits one row
 * per stock and plate together with the row count of each plate. The row and count functions are
 * called directly with small inputs, while the other tests route the two answers on a fake HTTP
 * service and go through runWorker. It returns the first emission's rows and counts and how many
 * emissions there were in all. The service and the failure counter are shared and cleared in init;
 * the clock is fixed once for the whole run.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/sectors/xgbrdjd.h"

using testsupport::codesOf;

using Rows = QList<QStringList>;

namespace {
const QString PLATES = QStringLiteral("/api/surge_stock/plates");
const QString STOCKS = QStringLiteral("/api/surge_stock/stocks");
// 2024-03-15 00:00 on the exchange's clock.
const QString MIDNIGHT = QStringLiteral("1710432000");

// Text that is not a JSON array gives an empty array without an error, so a slip in a test's
// literal shows as a row of default values.
QJsonArray array(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}
}

class TestXgbrdjd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void stockRowColumns_data();
    void stockRowColumns();
    void countRowsLargerFirst();
    void fieldsAreReadByTheirNames();
    void twoRequestsInOrderAndRowsPerPlate();
    void boardFilters_data();
    void boardFilters();
    void failedReplies_data();
    void failedReplies();
    void refusedDateIsNotSent();
    void aStartDuringARunWaitsAndKeepsItsOwnRows();

private:
    // What one run emitted. On a timeout emissions stays 0, which tells a run that never answered
    // from one that answered with no rows.
    struct Result
    {
        Rows rows;
        Rows counts;
        int emissions = 0;
    };
    Result runWorker(const QString &date, bool st = false, bool kc = false, bool cy = false, bool zhuban = false);
    void routeDay();
    FakeService service;
    // Notices of the current test, raised by the presenter and zeroed in init.
    int failures = 0;
};

void TestXgbrdjd::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
}

void TestXgbrdjd::init()
{
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    // The throttle above is reset along with the counter, as data rows that follow one another
    // each expect their own notice.
    failures = 0;
}

void TestXgbrdjd::cleanupTestCase()
{
    Clock::reset();
}

// With all flags left at false no board is filtered out. The worker and its spy live in an inner
// block, so they are gone before the result is returned.
TestXgbrdjd::Result TestXgbrdjd::runWorker(const QString &date, bool st, bool kc, bool cy, bool zhuban)
{
    Result result;
    {
        testsupport::OnThread<XGBRDJD> worker;
        QSignalSpy spy(worker.get(), &XGBRDJD::xgbrdjdFinished);
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, st),
                                  Q_ARG(bool, kc), Q_ARG(bool, cy), Q_ARG(bool, zhuban));
        if (!testsupport::received(spy, 20000))
            return result;
        result.rows = spy.at(0).at(0).value<Rows>();
        result.counts = spy.at(0).at(1).value<Rows>();
        // The thread has to end before the emissions are counted, or a second one that comes late
        // would be missed.
        worker.join();
        result.emissions = spy.size();
    }
    return result;
}

// The two requests write the day differently, as seconds of its midnight and as 20240315, and the
// routes match only these values, so a wrongly computed day gets no data.
void TestXgbrdjd::routeDay()
{
    service.routeFile(PLATES, {{"date", MIDNIGHT}}, "xgbrdjd/plates.json");
    service.routeFile(STOCKS, {{"date", "20240315"}}, "xgbrdjd/stocks.json");
}

void TestXgbrdjd::stockRowColumns_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // The code loses its suffix, the fractions 0.1 and 0.0523 become the percentages "10.00" and
    // "5.23", 523456789 becomes "5.23亿", and the line break and tab are taken out of the text.
    QTest::newRow("limit-up stock")
        << QByteArray(R"(["600001.SS","甲",12.3,0.1,523456789,"a\nb\tc",1710466265,true,[],0,0.0523,"5天3板"])")
        << QStringList{"600001", "甲", "P", "D", "5天3板", "12.30", "10.00", "1710466265", "5.23", "5.23亿", "abc"};
    // Without the limit-up flag the time is "0", whatever position 6 holds.
    QTest::newRow("not limit-up")
        << QByteArray(R"(["300001","乙",8.5,-0.0512,80000000,"x",1710466265,false])")
        << QStringList{"300001", "乙", "P", "D", "", "8.50", "-5.12", "0", "0.00", "8000万", "x"};
    // Positions past the end of the item read as zero or empty text, so a row has its 11 columns
    // whatever the length of the item.
    QTest::newRow("short item")
        << QByteArray(R"(["600002"])")
        << QStringList{"600002", "", "P", "D", "", "0.00", "0.00", "0", "0.00", "0", ""};
    // Numbers written as text are parsed: "7.1" gives "7.10" and "0.5" gives "50.00". "nan" and
    // "1e400", which is too large for a double, count as zero, so neither reaches the page.
    QTest::newRow("numbers as text, no finite number")
        << QByteArray(R"(["600003","丙","7.1","nan","1e400","",1,true,[],0,"0.5","首板"])")
        << QStringList{"600003", "丙", "P", "D", "首板", "7.10", "0.00", "1", "50.00", "0", ""};
}

void TestXgbrdjd::stockRowColumns()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    // "P" and "D" stand for the plate's name and description, which the caller supplies; they land
    // in columns 2 and 3.
    QCOMPARE(xgbrdjd::stockRow(array(stock), "P", "D"), row);
}

void TestXgbrdjd::fieldsAreReadByTheirNames()
{
    // Turns a stored reply into rows with one described plate and no board filter, so that two
    // replies can be compared under the same conditions.
    const auto rowsOf = [](const char *file) {
        const QJsonObject reply = QJsonDocument::fromJson(FakeService::fixture(file)).object();
        return xgbrdjd::stockRows(reply, {{QString::fromUtf8(u8"机器人"), "D"}}, BoardFlags::of(false, false, false, false));
    };
    const Rows named = rowsOf("xgbrdjd/stocks_named.json");
    QCOMPARE(named.size(), 3);
    QCOMPARE(named.at(0), (QStringList{"600001", u8"甲股份", u8"机器人", "D", u8"5天3板", "12.30", "10.00", "1710466265",
                                       "5.23", "5.23亿", u8"订单大增扩产"}));
    // The same stocks with the fields listed in another order give the same rows.
    QCOMPARE(rowsOf("xgbrdjd/stocks_reordered.json"), named);
}

// The plate is read from column 2 and the largest count comes first. A and B both have 2 and stand
// in the order of their names.
void TestXgbrdjd::countRowsLargerFirst()
{
    const Rows rows{{"1", "", "A"}, {"2", "", "B"}, {"3", "", "A"}, {"4", "", "C"}, {"5", "", "B"}};
    QCOMPARE(xgbrdjd::countRows(rows), (Rows{{"A", "2"}, {"B", "2"}, {"C", "1"}}));
    QVERIFY(xgbrdjd::countRows({}).isEmpty());
}

void TestXgbrdjd::twoRequestsInOrderAndRowsPerPlate()
{
    routeDay();
    const Result result = runWorker("2024-03-15");
    // The plates first, asked by the exchange's midnight whatever the machine's zone.
    QCOMPARE(service.targets(), (QStringList{PLATES + "?date=" + MIDNIGHT, STOCKS + "?date=20240315&normal=true&uplimit=true"}));
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    // A stock of three plates gives three rows; stocks without plates give none.
    QCOMPARE(codesOf(result.rows), (QStringList{"600001", "600001", "600001", "300001", "688001", "830002"}));
    QCOMPARE(result.rows.at(0), (QStringList{"600001", "甲股份", "机器人", "人形机器人量产在即", "5天3板", "12.30",
                                             "10.00", "1710466265", "5.23", "5.23亿", "订单大增扩产"}));
    QCOMPARE(result.rows.at(1).mid(2, 2), (QStringList{"芯片", "国产替代加速"}));
    // A plate the plate list does not describe still has its rows and its count.
    QCOMPARE(result.rows.at(2).mid(2, 2), (QStringList{"军工", ""}));
    // From column 4 on the values belong to the stock and not to the plate, so they are the same
    // in each of its rows.
    QCOMPARE(result.rows.at(0).mid(4), result.rows.at(2).mid(4));
    // Row 3 is the first one of 300001, after the three rows of 600001; it has no limit-up time to
    // show.
    QCOMPARE(result.rows.at(3).at(7), QStringLiteral("0"));
    // Plates with equal counts are ordered by name and not by first appearance: 机器人 is in the very
    // first row, yet 光伏 comes before it. The counts add up to the six rows.
    QCOMPARE(result.counts, (Rows{{"光伏", "2"}, {"机器人", "2"}, {"军工", "1"}, {"芯片", "1"}}));
    QCOMPARE(result.emissions, 1);
    QCOMPARE(failures, 0);
}

// A flag set to true removes rows. The main board flag takes out all three rows of 600001, cy
// takes out 300001, and st and kc each take out 688001; 830002 belongs to none of these groups and
// stays.
void TestXgbrdjd::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("none") << false << false << false << false
                          << QStringList{"600001", "600001", "600001", "300001", "688001", "830002"};
    QTest::newRow("st: *ST and lower-case st") << true << false << false << false
                                               << QStringList{"600001", "600001", "600001", "300001", "830002"};
    QTest::newRow("star") << false << true << false << false
                          << QStringList{"600001", "600001", "600001", "300001", "830002"};
    QTest::newRow("chinext") << false << false << true << false
                             << QStringList{"600001", "600001", "600001", "688001", "830002"};
    QTest::newRow("main board") << false << false << false << true << QStringList{"300001", "688001", "830002"};
    QTest::newRow("all four keep Beijing") << true << true << true << true << QStringList{"830002"};
}

void TestXgbrdjd::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    routeDay();
    const Result result = runWorker("2024-03-15", st, kc, cy, zhuban);
    QCOMPARE(codesOf(result.rows), codes);
    // The counts are those of the rows kept.
    int counted = 0;
    // A stock counts once for each of its plates, so the sum has to equal the number of rows and
    // not of stocks: 6 without a filter, 3 without the main board.
    for (const QStringList &count : result.counts)
        counted += count.at(1).toInt();
    QCOMPARE(counted, codes.size());
}

void TestXgbrdjd::failedReplies_data()
{
    QTest::addColumn<QByteArray>("plates");
    QTest::addColumn<int>("platesStatus");
    QTest::addColumn<QByteArray>("stocks");
    QTest::addColumn<int>("stocksStatus");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstReason");
    QTest::addColumn<int>("notices");
    const QByteArray plates = FakeService::fixture("xgbrdjd/plates.json");
    const QByteArray stocks = FakeService::fixture("xgbrdjd/stocks.json");
    // The plates only supply the reasons, so losing them keeps all six rows with an empty reason
    // and raises one notice. Losing the stocks leaves nothing to show.
    QTest::newRow("plates fail: rows without reasons") << plates << 500 << stocks << 200 << 6 << "" << 1;
    QTest::newRow("plates of another shape") << QByteArray(R"({"data":[]})") << 200 << stocks << 200 << 6 << "" << 1;
    QTest::newRow("stocks fail") << plates << 200 << stocks << 502 << 0 << "" << 1;
    QTest::newRow("stocks not json") << plates << 200 << QByteArray("<html>") << 200 << 0 << "" << 1;
    // A well-formed day without stocks is no failure, so it gives no rows and no notice.
    QTest::newRow("empty day") << plates << 200 << FakeService::fixture("xgbrdjd/empty.json") << 200 << 0 << ""
                               << 0;
    // A field list without a column the rows need is a reply of another shape, not a day without stocks.
    const QByteArray named = FakeService::fixture("xgbrdjd/stocks_named.json");
    // The name is changed in a copy, because replace works in place and the row below needs the
    // unchanged reply. A null leaves the list's length as it was.
    QTest::newRow("the plates named null") << plates << 200 << QByteArray(named).replace("\"plates\"", "null") << 200 << 0
                                           << "" << 1;
    // The comma and the blank go with the name, so the list stays valid JSON and is one entry
    // shorter.
    QTest::newRow("no plates in the field list")
        << plates << 200 << QByteArray(named).replace("\"plates\", ", "") << 200 << 0 << "" << 1;
    QTest::newRow("no code in the field list")
        << plates << 200 << QByteArray(named).replace("\"code\", ", "") << 200 << 0 << "" << 1;
}

void TestXgbrdjd::failedReplies()
{
    QFETCH(QByteArray, plates);
    QFETCH(int, platesStatus);
    QFETCH(QByteArray, stocks);
    QFETCH(int, stocksStatus);
    QFETCH(int, rows);
    QFETCH(QString, firstReason);
    QFETCH(int, notices);
    service.route(PLATES, {{"date", MIDNIGHT}}, plates, platesStatus);
    service.route(STOCKS, {{"date", "20240315"}}, stocks, stocksStatus);
    const Result result = runWorker("2024-03-15");
    // The stocks are asked for even when the plates have failed.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(result.emissions, 1);
    QCOMPARE(result.rows.size(), rows);
    // The reason is read only when rows are expected, as at(0) on an empty list would assert.
    if (rows)
        QCOMPARE(result.rows.at(0).at(3), firstReason);
    else
        QVERIFY(result.counts.isEmpty());
    QCOMPARE(failures, notices);
}

// A date with more text behind it is refused before the first request, yet the listener still gets
// one empty emission and the user one notice.
void TestXgbrdjd::refusedDateIsNotSent()
{
    routeDay();
    const Result result = runWorker("2024-03-15&x=1");
    QCOMPARE(service.requests().size(), 0);
    QCOMPARE(result.emissions, 1);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(failures, 1);
}

// A start while a day's plates wait on a reply runs after that run: its rows are its own, in start order.
void TestXgbrdjd::aStartDuringARunWaitsAndKeepsItsOwnRows()
{
    // Ends the request that never gets a reply after 1.5 seconds; the first run would otherwise
    // hold up the second for the usual deadline.
    requestlimits::setWorkerDeadlineMs(1500);
    routeDay();
    // The day before: plates that never come.
    service.hang(PLATES, {{"date", QString::number(QDateTime(QDate(2024, 3, 14), QTime(0, 0), Qt::OffsetFromUTC,
                                                             8 * 3600).toSecsSinceEpoch())}});
    // The same day run by itself gives the rows and counts that the waiting run has to match. They
    // must not be empty, or two empty results would compare as equal.
    const Result alone = runWorker(QStringLiteral("2024-03-15"));
    QVERIFY(!alone.rows.isEmpty());
    // Without this, the requests of the run above would satisfy the wait for one request below at
    // once.
    service.clearRequests();
    testsupport::OnThread<XGBRDJD> worker;
    QSignalSpy spy(worker.get(), &XGBRDJD::xgbrdjdFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("2024-03-14")),
                              Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false));
    // Once the service has the first request, that run is known to be waiting on its plates, so
    // the next start falls in the middle of it.
    QVERIFY(service.waitForRequests(1));
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("2024-03-15")),
                              Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    // No stocks are routed for the 14th, so any row here would have come from the other run.
    QVERIFY(spy.at(0).at(0).value<Rows>().isEmpty());
    QCOMPARE(spy.at(1).at(0).value<Rows>(), alone.rows);
    QCOMPARE(spy.at(1).at(1).value<Rows>(), alone.counts);
    // Counting again after the thread has ended shows that the two starts gave no third emission.
    worker.join();
    QCOMPARE(spy.size(), 2);
    requestlimits::reset();
}

QTEST_MAIN(TestXgbrdjd)
#include "tst_xgbrdjd.moc"
