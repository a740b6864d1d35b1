/*
 * Tests the CLSZT worker against a local fake HTTP service, first its free helper functions for
 * signing, row building, day-to-day change and reply parsing, then whole runs. A run test sets
 * routes, calls runWorker, which queues the run on the worker's own thread and gathers the signals
 * in a Result, and then compares that Result and the requests the service recorded. Qt Test calls
 * init before every test function and every data row, so routes and requests start empty each
 * time. Anything that repeats runs within one function has to clear the requests itself.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/clszt.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;
using PlateMap = QMap<QString, QStringList>;

namespace {
const QString PATH = QStringLiteral("/v2/quote/a/plate/up_down_analysis");
// Compared byte for byte, so the order of the pairs counts as well as their values. The worker is
// given 2024-05-17 and the query carries 20240517. The sign belongs to this one day and is the
// same as in the first row of signature_data.
const QByteArray DAY_TARGET = "/v2/quote/a/plate/up_down_analysis?date=20240517&sign=7b8c3c8b064b1acffe0ab59ba9a7789e&up_limit=1";
const QByteArray PREVIOUS_TARGET =
    "/v2/quote/a/plate/up_down_analysis?date=20240516&sign=0644957bd4d3139da4666ac3514905a1&up_limit=1";

// Text that is no JSON, or has an array at its top, comes out as an empty object and not as an
// error. parseGroupsStocksByPlate relies on this for "oops" and "[]".
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

struct Result
{
    // True for exactly one finished signal. After a timeout it stays false and the other fields
    // stay empty, so tests that expect empty lists must check this first.
    bool emitted = false;
    Rows plates;
    Rows stocks;
    PlateMap map;
    int failures = 0;
};
}

class TestClszt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void signature_data();
    void signature();
    void stockRow_data();
    void stockRow();
    void changeAgainstPreviousDay_data();
    void changeAgainstPreviousDay();
    void parseGroupsStocksByPlate();
    void runSendsBothSignedRequestsAndEmits();
    void runBoardFilters_data();
    void runBoardFilters();
    void dayWithoutPlates_data();
    void dayWithoutPlates();
    void previousDayUnknown_data();
    void previousDayUnknown();
    void dayThatIsNoDateIsNotSent();

private:
    // A flag set to true leaves that group of stocks out; with the defaults every stock is kept.
    Result runWorker(const QString &dates, const QString &yesdates, bool st = false, bool kc = false, bool cy = false,
                     bool zhuban = false);
    QList<QByteArray> targets() const;
    FakeService service;
};

void TestClszt::initTestCase()
{
    // If this fails, Qt Test runs none of the test functions, so they need not check the service
    // again.
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Several tests provoke failures on purpose. The notices are dropped here, and the tests count
    // clsztFailed signals instead.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestClszt::init()
{
    service.clearRoutes();
    service.clearRequests();
}

Result TestClszt::runWorker(const QString &dates, const QString &yesdates, bool st, bool kc, bool cy, bool zhuban)
{
    testsupport::OnThread<CLSZT> worker;
    // Both spies are attached before the run is queued, or a quick run could emit before anyone
    // listens.
    QSignalSpy spy(worker.get(), &CLSZT::clsztFinished);
    QSignalSpy failed(worker.get(), &CLSZT::clsztFailed);
    // The slot is looked up by name at run time, so the types and order of the arguments must
    // match its signature exactly. A mismatch still compiles; it gives only a warning, and the
    // wait below then runs out.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, dates),
                              Q_ARG(QString, yesdates), Q_ARG(bool, st), Q_ARG(bool, kc), Q_ARG(bool, cy),
                              Q_ARG(bool, zhuban));
    Result result;
    // After 20 seconds without a signal the default Result goes back. The reads further down need
    // this return, as at(0) on an empty spy is out of range.
    if (!testsupport::received(spy, 20000))
        return result;
    // A second result or a failure signal could only come of the run, and it has ended.
    workerwaits::runsEnded(worker.get());
    result.emitted = spy.size() == 1;
    // The signal carries plate rows, stock rows and the map from plate to codes, in that order.
    // value() gives an empty container when the stored type does not convert, so an unexpected
    // empty list can also mean a changed signal type.
    result.plates = spy.at(0).at(0).value<Rows>();
    result.stocks = spy.at(0).at(1).value<Rows>();
    result.map = spy.at(0).at(2).value<PlateMap>();
    result.failures = failed.size();
    return result;
}

// Keeps the order in which the service lists its requests, so a comparison with this list checks
// the sequence too.
QList<QByteArray> TestClszt::targets() const
{
    QList<QByteArray> out;
    for (const RecordedRequest &r : service.requests())
        out << r.target;
    return out;
}

void TestClszt::signature_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("query");
    // The signs are written out and not computed here, so a change to the signed text or to the
    // way it is hashed shows up as a mismatch.
    QTest::newRow("2024-05-17") << "20240517" << "date=20240517&sign=7b8c3c8b064b1acffe0ab59ba9a7789e&up_limit=1";
    QTest::newRow("2024-05-16") << "20240516" << "date=20240516&sign=0644957bd4d3139da4666ac3514905a1&up_limit=1";
    QTest::newRow("year end") << "20231229" << "date=20231229&sign=34bea6f4818c3411be24ccca90ee6a21&up_limit=1";
}

void TestClszt::signature()
{
    QFETCH(QString, day);
    QFETCH(QString, query);
    // The signed text lists date before up_limit: keys in ascending order.
    QCOMPARE(clszt::signingText(day), QStringLiteral("date=%1&up_limit=1").arg(day));
    // The sign is no part of the signed text, yet in the query it takes its alphabetical place
    // between date and up_limit.
    QCOMPARE(clszt::analysisQuery(day), query);
}

void TestClszt::stockRow_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // Traced: 0.1002 times 100 is 10.02, and 1234567890 divided by 100000000 is 12.3456789, shown
    // as 12.35亿. The price loses its trailing zero, the time its date, and the reason is split at
    // the bar into the last two columns.
    QTest::newRow("full") << QByteArray(R"({"secu_code":"sh600001","secu_name":"甲","last_px":12.30,"change":0.1002,
        "time":"2024-05-17 09:31:05","cmc":1234567890,"up_num":"2连板","up_reason":"原因|分析"})")
                          << QStringList{"600001", "甲", "12.3", "10.02", "09:31:05", "12.35亿", "2连板", "原因", "分析"};
    // A change of 0.1 gives 10 without decimals, and the third reason part is dropped. Absent
    // texts become empty and absent numbers become 0, so the row keeps its nine columns.
    QTest::newRow("three reason parts, change 0.1") << QByteArray(R"({"secu_code":"sz000002","change":0.1,
        "up_reason":"a|b|c"})") << QStringList{"000002", "", "0", "10", "", "0", "", "a", "b"};
    // Without a bar neither reason column is filled. A number in up_num is not turned into text,
    // and a cmc of 9999, just short of one 万, shows as 0.
    QTest::newRow("reason without bar, short time, numeric up_num")
        << QByteArray(R"({"secu_code":"bj830001","time":"9:31","up_num":3,"up_reason":"只有原因","cmc":9999})")
        << QStringList{"830001", "", "0", "0", "9:31", "0", "", "", ""};
    QTest::newRow("dot and BJ removed, SH kept")
        << QByteArray(R"({"secu_code":"BJ.920001"})") << QStringList{"920001", "", "0", "0", "", "0", "", "", ""};
    // Here cmc comes as digits in a string and is still read: 123456 divided by 10000 is 12.3456,
    // shown as 12.35万.
    QTest::newRow("upper-case SH stays") << QByteArray(R"({"secu_code":"600000.SH","cmc":"123456"})")
                                         << QStringList{"600000SH", "", "0", "0", "", "12.35万", "", "", ""};
    // Digits in a string do not count for last_px, unlike cmc: "9" gives 0. Each mistyped field
    // falls back to its own empty value without spoiling the rest of the row.
    QTest::newRow("mistyped fields") << QByteArray(R"({"secu_code":5,"secu_name":[],"last_px":"9","change":"x",
        "cmc":true})") << QStringList{"", "", "0", "0", "", "0", "", "", ""};
}

void TestClszt::stockRow()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(clszt::stockRow(json(stock)), row);
}

void TestClszt::changeAgainstPreviousDay_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<int>("count");
    QTest::addColumn<Rows>("previous");
    QTest::addColumn<QString>("change");
    // Name and count as text, the form parseAnalysis gives in bkData. 银行 stands twice with
    // different counts so that the match used can be told: 5 - 5 gives 0, while the second row
    // would give +4.
    const Rows previous{{"芯片", "7"}, {"银行", "5"}, {"银行", "1"}};
    QTest::newRow("absent the day before") << "机器人" << 5 << previous << "+5";
    // The first previous row of the name counts.
    QTest::newRow("same count") << "银行" << 5 << previous << "0";
    // 4 - 7 is -3. A rise gets a plus sign in front, and no change is a bare 0.
    QTest::newRow("fell from 7 to 4") << "芯片" << 4 << previous << "-3";
    // The trailing blank makes this another name, so the plate counts as new: 4 - 0 gives +4.
    QTest::newRow("names match exactly") << "芯片 " << 4 << previous << "+4";
    QTest::newRow("no previous plates") << "芯片" << 3 << Rows{} << "+3";
    QTest::newRow("no previous plates, count 0") << "芯片" << 0 << Rows{} << "0";
}

void TestClszt::changeAgainstPreviousDay()
{
    QFETCH(QString, plate);
    QFETCH(int, count);
    QFETCH(Rows, previous);
    QFETCH(QString, change);
    QCOMPARE(clszt::changeText(count, previous, plate), change);
}

void TestClszt::parseGroupsStocksByPlate()
{
    const clszt::Analysis a = clszt::parseAnalysis(json(FakeService::fixture("clszt/analysis.json")));
    // Two columns only at this stage; the change against the day before is the third column,
    // present in the rows a run emits.
    QCOMPARE(a.bkData, (Rows{{"机器人", "5"}, {"芯片", "4"}, {"银行", "3"}}));
    QStringList codes;
    // Code and first reason part together identify the element a row was built from, which the
    // code alone cannot do for 600001.
    for (const QStringList &row : a.allData)
        codes << row.at(0) + "/" + row.at(7);
    // A stock under two plates gives a row in each group, built from its own element.
    QCOMPARE(codes, (QStringList{"600001/机器人", "300002/", "600001/芯片", "688003/摘帽"}));
    // 银行 keeps its key with an empty list although its count is 3: the count is taken from the
    // reply and not from the number of stocks listed.
    QCOMPARE(a.clsBkData,
             (PlateMap{{"机器人", {"600001", "300002"}}, {"芯片", {"600001", "688003"}}, {"银行", {}}}));
    // A plate that is no object heads no group.
    const clszt::Analysis numbers = clszt::parseAnalysis(
        json(R"({"data":{"plate_stock":[5,{"secu_name":"机器人","plate_stock_up_num":1,"stock_list":[]}]}})"));
    QCOMPARE(numbers.bkData, (Rows{{"机器人", "1"}}));
    // The first and last of these reach the parser as an empty object, just like "{}"; only the
    // third has a data field, of the wrong type.
    for (const QByteArray &text : {QByteArray("[]"), QByteArray("{}"), QByteArray("{\"data\":[]}"), QByteArray("oops")}) {
        const clszt::Analysis none = clszt::parseAnalysis(json(text));
        QVERIFY2(none.bkData.isEmpty() && none.allData.isEmpty() && none.clsBkData.isEmpty(), text.constData());
    }
}

void TestClszt::runSendsBothSignedRequestsAndEmits()
{
    service.routeFile(PATH, {{"date", "20240517"}}, "clszt/analysis.json");
    service.routeFile(PATH, {{"date", "20240516"}}, "clszt/previous.json");
    const Result r = runWorker("2024-05-17", "2024-05-16");
    QVERIFY(r.emitted);
    // The day itself is asked for first, then the day before.
    QCOMPARE(targets(), (QList<QByteArray>{DAY_TARGET, PREVIOUS_TARGET}));
    for (const RecordedRequest &request : service.requests()) {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QVERIFY(request.header("user-agent") != MOBILE_USER_AGENT);
        QVERIFY(request.body.isEmpty());
    }
    // The third column is the day's count minus that of the day before: 芯片 at -3 had 7, 银行 at 0
    // had 3, and 机器人 at +5 had none.
    QCOMPARE(r.plates, (Rows{{"机器人", "5", "+5"}, {"芯片", "4", "-3"}, {"银行", "3", "0"}}));
    // Rows follow the order of the plates. The two rows of 600001 differ only in their reason
    // columns.
    QCOMPARE(r.stocks, (Rows{
        {"600001", "甲股份", "12.3", "10.02", "09:31:05", "12.35亿", "2连板", "机器人", "订单增长"},
        {"300002", "乙科技", "20", "20", "09:45", "0", "", "", ""},
        {"600001", "甲股份", "12.3", "10.02", "09:31:05", "12.35亿", "2连板", "芯片", "国产替代"},
        {"688003", "*ST丙", "5.5", "5", "10:02:00", "12.35万", "首板", "摘帽", ""}}));
    QCOMPARE(r.map.value("芯片"), (QStringList{"600001", "688003"}));
    QCOMPARE(r.failures, 0);
}

// In the fixture 600001 falls to zhuban, 300002 to cy, and 688003 both to kc and, through its *ST
// name, to st.
void TestClszt::runBoardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("robotCodes");
    QTest::newRow("none") << false << false << false << false << QStringList{"600001", "300002", "600001", "688003"}
                          << QStringList{"600001", "300002"};
    QTest::newRow("st") << true << false << false << false << QStringList{"600001", "300002", "600001"}
                        << QStringList{"600001", "300002"};
    QTest::newRow("star") << false << true << false << false << QStringList{"600001", "300002", "600001"}
                          << QStringList{"600001", "300002"};
    QTest::newRow("chinext") << false << false << true << false << QStringList{"600001", "600001", "688003"}
                             << QStringList{"600001"};
    QTest::newRow("main board") << false << false << false << true << QStringList{"300002", "688003"}
                                << QStringList{"300002"};
}

void TestClszt::runBoardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, robotCodes);
    service.routeFile(PATH, {{"date", "20240517"}}, "clszt/analysis.json");
    service.routeFile(PATH, {{"date", "20240516"}}, "clszt/previous.json");
    const Result r = runWorker("2024-05-17", "2024-05-16", st, kc, cy, zhuban);
    QStringList got;
    for (const QStringList &row : r.stocks)
        got << row.at(0);
    QCOMPARE(got, codes);
    // The filter has to reach the map as well as the rows, or the two would disagree about which
    // stocks are shown.
    QCOMPARE(r.map.value("机器人"), robotCodes);
    // Plate counts are the service's own and stay as sent.
    QCOMPARE(r.plates.size(), 3);
    QCOMPARE(r.plates.at(0), (QStringList{"机器人", "5", "+5"}));
}

void TestClszt::dayWithoutPlates_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failures");
    QTest::newRow("empty plate array") << QByteArray("{\"data\":{\"plate_stock\":[]}}") << 200 << 0;
    // A reply without its plates is of the wrong shape, not a day without plates.
    QTest::newRow("no data") << QByteArray("{\"code\":200}") << 200 << 1;
    QTest::newRow("no json") << QByteArray("<html>busy</html>") << 200 << 1;
    // Both the status and the shape are wrong here, yet only one failure is reported.
    QTest::newRow("server error") << QByteArray("{}") << 500 << 1;
}

void TestClszt::dayWithoutPlates()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, failures);
    service.route(PATH, {{"date", "20240517"}}, body, status);
    service.routeFile(PATH, {{"date", "20240516"}}, "clszt/previous.json");
    const Result r = runWorker("2024-05-17", "2024-05-16");
    // The finished signal comes after a failure too, with empty lists; clsztFailed alone tells a
    // failed day from an empty one.
    QVERIFY(r.emitted);
    QVERIFY(r.plates.isEmpty());
    QVERIFY(r.stocks.isEmpty());
    QVERIFY(r.map.isEmpty());
    // The day before is asked for all the same.
    QCOMPARE(targets(), (QList<QByteArray>{DAY_TARGET, PREVIOUS_TARGET}));
    QCOMPARE(r.failures, failures);
}

void TestClszt::previousDayUnknown_data()
{
    QTest::addColumn<QString>("yesdates");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("failures");
    // An empty but valid reply means a known count of 0 for each plate, so 5 - 0 gives +5.
    QTest::newRow("no plates the day before") << "2024-05-16" << QByteArray("{\"data\":{\"plate_stock\":[]}}") << 200
                                              << QStringList{"+5", "+4", "+3"} << 2 << 0;
    // A failed day before is no rise of every plate: the change stays empty.
    QTest::newRow("day before failed") << "2024-05-16" << QByteArray("oops") << 503 << QStringList{"", "", ""} << 2 << 1;
    // Without a usable previous day only one request goes out, and since nothing was tried,
    // nothing counts as failed.
    QTest::newRow("no previous day") << "" << QByteArray() << 200 << QStringList{"", "", ""} << 1 << 0;
    QTest::newRow("previous day is no date") << "2024-05-16&x=1" << QByteArray() << 200 << QStringList{"", "", ""} << 1
                                             << 0;
}

void TestClszt::previousDayUnknown()
{
    QFETCH(QString, yesdates);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, changes);
    QFETCH(int, requests);
    QFETCH(int, failures);
    service.routeFile(PATH, {{"date", "20240517"}}, "clszt/analysis.json");
    service.route(PATH, {{"date", "20240516"}}, body, status);
    const Result r = runWorker("2024-05-17", yesdates);
    QStringList got;
    // value(2) reads a missing third column as empty text, where at(2) would be out of range.
    for (const QStringList &row : r.plates)
        got << row.value(2);
    QCOMPARE(got, changes);
    // Losing the day before costs only the change column; the day's stocks stay complete.
    QCOMPARE(r.stocks.size(), 4);
    QCOMPARE(service.requests().size(), requests);
    QCOMPARE(targets().at(0), DAY_TARGET);
    QCOMPARE(r.failures, failures);
}

void TestClszt::dayThatIsNoDateIsNotSent()
{
    // A route without conditions answers any date, so a malformed day that got through would bring
    // plates and be noticed.
    service.routeFile(PATH, {}, "clszt/analysis.json");
    // No dashes, an extra query pair, a day missing from the calendar (February 2024 has 29 days)
    // and a null string. The valid previous day is not asked for either.
    for (const QString &day : {QString("20240517"), QString("2024-05-17&up_limit=0"), QString("2024-02-30"), QString()}) {
        service.clearRequests();
        const Result r = runWorker(day, "2024-05-16");
        QVERIFY2(r.emitted, qPrintable(day));
        QVERIFY2(r.plates.isEmpty() && r.stocks.isEmpty(), qPrintable(day));
        QVERIFY2(service.requests().isEmpty(), qPrintable(day));
    }
}

QTEST_MAIN(TestClszt)
#include "tst_clszt.moc"
