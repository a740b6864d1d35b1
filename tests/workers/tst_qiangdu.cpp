/*
 * Checks the QiangDu worker and its parsers against a local fake service: which requests a live
 * and a history run send and in what order, how replies turn into figures, and when a run counts
 * as failed. The parser tests feed JSON straight to the namespace functions. The run tests
 * register routes and call runWorker, which takes a list of starts for one worker and returns one
 * Figures per finished signal. A worker keeps figures between its starts, so the order of the
 * starts matters. Where a test overrides a fixture, its route must be added before routeLive or
 * routeHistory.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/sentiment/qiangdu.h"

namespace {
const QString STRONG = QStringLiteral("/api/getLiveByStrong");
const QString MINUTES = QStringLiteral("/appstock/app/minute/query");
const QString POOL = QStringLiteral("/api/pool/detail");
const QString CHART = QStringLiteral("/fuyao/market_analysis_api/chart/v1/get_chart_data");

// One finished signal with its ten arguments, plus whether the failure signal came during the same
// start. figures fills it by position, so the order of the members is bound to the order of the
// arguments.
struct Figures
{
    QString strong;
    QString ycln;
    int sz, xd, zt, dt, zb, liangNeng;
    long long bxzj;
    double fbl;
    bool failed;
};

// Needs all ten arguments; at() does not accept an index past the end. bxzj is read as a 64-bit
// number, the counts before it as int.
Figures figures(const QList<QVariant> &args, bool failed)
{
    return {args.at(0).toString(), args.at(1).toString(), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(),
            args.at(5).toInt(),    args.at(6).toInt(),    args.at(7).toInt(), args.at(8).toLongLong(),
            args.at(9).toDouble(), failed};
}

QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Builds a chart reply whose header has the current figure a in place 3 and the figure b it is
// compared with in place 1. The zeros between them keep the places fixed.
QByteArray chart(double a, double b)
{
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"charts", QJsonObject{{"header", QJsonArray{
        QJsonObject{{"val", 0}}, QJsonObject{{"val", b}}, QJsonObject{{"val", 0}}, QJsonObject{{"val", a}}}}}}}}})
        .toJson();
}
}

class TestQiangDu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void forecastText_data();
    void forecastText();
    void indexVolume_data();
    void indexVolume();
    void brokenCountLeavesOutCapitalSt();
    void sealRates();
    void liveRunSendsSevenRequestsInOrder();
    void historyRunSendsFiveRequestsInOrder();
    void firstRunWithEveryServiceFailing();
    void failedStrengthPostStillSumsTheIndices();
    void figuresNotDeliveredKeepTheirValue();
    void historyDateThatIsNoDateIsNotSent();
    void scoreIsAnIntegerText_data();
    void scoreIsAnIntegerText();
    void figuresOfAnotherTypeFailTheRun_data();
    void figuresOfAnotherTypeFailTheRun();

private:
    void routeLive();
    void routeHistory();
    QStringList targets() const;
    FakeService service;
};

void TestQiangDu::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // A presenter that does nothing, so failures set up by the tests show no notice.
    // figuresOfAnotherTypeFailTheRun swaps in a counting one for a while.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestQiangDu::init()
{
    service.clearRoutes();
    service.clearRequests();
}

// One route for each of the seven requests of a live run. Several share a path and differ by their
// keys: the two indices by code, the two HomeDingPan calls by a.
void TestQiangDu::routeLive()
{
    service.routeFile(vrn::PATH, {{"a", "DiskReview"}, {"c", "HomeDingPan"}}, "qiangdu/live_review.json");
    service.routeFile(STRONG, {}, "qiangdu/live_strength.json");
    service.routeFile(MINUTES, {{"code", "sh000001"}}, "qiangdu/index_sh.json");
    service.routeFile(MINUTES, {{"code", "sz399001"}}, "qiangdu/index_sz.json");
    service.routeFile(POOL, {{"pool_name", "limit_up_broken"}}, "qiangdu/broken_pool.json");
    service.routeFile(CHART, {{"chart_key", "turnover_minute"}}, "qiangdu/turnover_chart.json");
    service.routeFile(vrn::PATH, {{"a", "RiseFallAnalysis"}, {"c", "HomeDingPan"}}, "qiangdu/live_rise_fall.json");
}

// The routes of the five history requests. The broken pool is tied to 2024-03-15, so another day
// needs a route of its own; the other four answer for any day.
void TestQiangDu::routeHistory()
{
    service.routeFile(vrn::PATH, {{"a", "DiskReview"}, {"c", "HisHomeDingPan"}}, "qiangdu/history_review.json");
    service.routeFile(vrn::PATH, {{"a", "HisZhangFuDetail"}}, "qiangdu/history_detail.json");
    service.routeFile(POOL, {{"pool_name", "limit_up_broken"}, {"date", "2024-03-15"}},
                      "qiangdu/history_broken_pool.json");
    service.routeFile(vrn::PATH, {{"a", "MarketSCLN"}}, "qiangdu/history_forecast.json");
    service.routeFile(vrn::PATH, {{"a", "RiseFallAnalysis"}, {"c", "HisHomeDingPan"}}, "qiangdu/history_rise_fall.json");
}

// Method and target in one text, in the order received, so a single comparison covers both the
// order and the number of requests.
QStringList TestQiangDu::targets() const
{
    QStringList out;
    for (const RecordedRequest &r : service.requests())
        out << QString::fromUtf8(r.method + ' ' + r.target);
    return out;
}

// Runs the worker once per start, in order, on one thread; the figures of each emission.
static QList<Figures> runWorker(const QList<std::pair<QString, bool>> &starts)
{
    testsupport::OnThread<QiangDu> worker;
    QSignalSpy spy(worker.get(), &QiangDu::qdFinished);
    QSignalSpy failures(worker.get(), &QiangDu::qdFailed);
    QList<Figures> out;
    for (const auto &start : starts) {
        // Taken before the start, so a failure of an earlier start is not counted for this one.
        const int before = failures.size();
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, start.first),
                                  Q_ARG(bool, start.second), Q_ARG(QString, "2024-03-14"));
        // Waits for one signal more than there are results, so the next start is made after the
        // last one has finished. On a timeout the list comes back short, which is why callers
        // check its size.
        if (!testsupport::received(spy, 20000, out.size() + 1))
            return out;
        // The failure signal is looked for once the finished one is in, so it has to be sent
        // before it.
        out.append(figures(spy.last(), failures.size() > before));
    }
    return out;
}

void TestQiangDu::forecastText_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("text");
    QTest::newRow("increase") << 1.1e12 << 1e12 << "11000亿(10.00%,增量1000亿)";
    // The figures go through single precision and are then cut to whole 亿: 8e11 is held as
    // 799999983616, which gives 7999 and not 8000. 1.1e12 is held slightly above its value and
    // stays 11000. A difference of zero is worded as 缩量.
    QTest::newRow("no change") << 8e11 << 8e11 << "7999亿(0.00%,缩量0亿)";
    QTest::newRow("decrease") << 9e11 << 1e12 << "8999亿(-10.00%,缩量-1000亿)";
    QTest::newRow("single precision") << 1e12 << 5e11 << "9999亿(100.00%,增量4999亿)";
    // With 0 to compare with, the percentage is 0.00 instead of a division by zero, and the whole
    // figure counts as the increase.
    QTest::newRow("nothing to compare with") << 5e11 << 0.0 << "4999亿(0.00%,增量4999亿)";
    // Figures past any turnover read as 0, as every reply number out of range does.
    QTest::newRow("a figure out of range reads 0") << 1e300 << 1e12 << "0亿(-100.00%,缩量-9999亿)";
    QTest::newRow("nor one to compare with") << 1.1e12 << -1e300 << "11000亿(0.00%,增量11000亿)";
    QTest::newRow("counts past any turnover read 0") << 3e38 << 1e38 << "0亿(0.00%,缩量0亿)";
}

void TestQiangDu::forecastText()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, text);
    // A change in where the parser looks for its two figures shows here, as chart places them by
    // index.
    QCOMPARE(qiangdu::forecastText(json(chart(a, b))), text);
}

void TestQiangDu::indexVolume_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<double>("volume");
    QTest::newRow("last field of the last minute")
        << QByteArray(R"({"data":{"sh000001":{"data":{"data":["0930 1 2 5","1500 3050.12 123456 123459900.00"]}}}})")
        << 12345.99;
    // The blank at the end makes the last field empty, so the volume is 0 and not 3.
    QTest::newRow("trailing blank") << QByteArray(R"({"data":{"sh000001":{"data":{"data":["1500 1 2 30000 "]}}}})")
                                    << 0.0;
    // The reply is searched under the code asked for; data of another index is not taken instead.
    QTest::newRow("other index") << QByteArray(R"({"data":{"sz399001":{"data":{"data":["1500 1 2 30000"]}}}})") << 0.0;
    QTest::newRow("empty list") << QByteArray(R"({"data":{"sh000001":{"data":{"data":[]}}}})") << 0.0;
    QTest::newRow("no json") << QByteArray("v_sh000001=\"\"") << 0.0;
}

void TestQiangDu::indexVolume()
{
    QFETCH(QByteArray, reply);
    QFETCH(double, volume);
    QCOMPARE(qiangdu::indexVolume(json(reply), "sh000001"), volume);
}

void TestQiangDu::brokenCountLeavesOutCapitalSt()
{
    // The fixture has to yield 3 after names with a capital ST are dropped. An empty list and a
    // reply without data both give 0, so the count by itself does not tell them apart.
    QCOMPARE(qiangdu::brokenCount(json(FakeService::fixture("qiangdu/broken_pool.json"))), 3);
    QCOMPARE(qiangdu::brokenCount(json("{\"data\":[]}")), 0);
    QCOMPARE(qiangdu::brokenCount(QJsonObject()), 0);
}

void TestQiangDu::sealRates()
{
    double fbl = -1;
    QVERIFY(qiangdu::liveSealRate(json(FakeService::fixture("qiangdu/live_rise_fall.json")), &fbl));
    QCOMPARE(fbl, 77.5);
    fbl = -1;
    // Four values are too few, as the live rate comes from the fifth. False tells the caller that
    // no rate was delivered.
    QVERIFY(!qiangdu::liveSealRate(json("{\"info\":[[1,2,3,4]]}"), &fbl));
    QVERIFY(!qiangdu::liveSealRate(json("{\"info\":[]}"), &fbl));
    // A fifth value that is no number still counts as delivered here and gives 100.0. Whether the
    // run fails over such a reply is decided elsewhere, as figuresOfAnotherTypeFailTheRun shows.
    QVERIFY(qiangdu::liveSealRate(json("{\"info\":[[1,2,3,4,\"x\"]]}"), &fbl));
    QCOMPARE(fbl, 100.0);
    const QJsonObject history = json(FakeService::fixture("qiangdu/history_rise_fall.json"));
    // The history list covers several days and the row is picked by date, so 2024-03-18, which has
    // none, gives false.
    QVERIFY(qiangdu::historySealRate(history, "2024-03-15", &fbl));
    QCOMPARE(fbl, 75.0);
    fbl = -1;
    QVERIFY(!qiangdu::historySealRate(history, "2024-03-18", &fbl));
    QVERIFY(!qiangdu::historySealRate(json("{\"info\":[[0,0,0,0,30,0]]}"), "2024-03-15", &fbl));
    // The output is left alone on failure. The worker depends on this to keep an earlier rate.
    QCOMPARE(fbl, -1.0);
}

void TestQiangDu::liveRunSendsSevenRequestsInOrder()
{
    routeLive();
    const QList<Figures> got = runWorker({{"2024-05-17", true}});
    QCOMPARE(got.size(), 1);
    // The strength post comes after DiskReview because its series replaces the strength that reply
    // gave. The r parameter is a fixed text, which lets the targets be compared whole.
    QCOMPARE(targets(), (QStringList{
        "GET /w1/api/index.php?a=DiskReview&c=HomeDingPan&PhoneOSNew=1",
        "POST /api/getLiveByStrong",
        "GET /appstock/app/minute/query?_var=&code=sh000001&r=0.9291712259829141",
        "GET /appstock/app/minute/query?_var=&code=sz399001&r=0.9291712259829141",
        "GET /api/pool/detail?pool_name=limit_up_broken",
        "GET /fuyao/market_analysis_api/chart/v1/get_chart_data?chart_key=turnover_minute&",
        "GET /w1/api/index.php?a=RiseFallAnalysis&c=HomeDingPan&PhoneOSNew=1"}));
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(sent.at(1).header("content-type"), QByteArray("application/json"));
    // The network layer puts its own generic agent on a request without one.
    QVERIFY(sent.at(1).header("user-agent") != MOBILE_USER_AGENT);
    // Compared byte by byte, including the indentation and the final line break.
    QCOMPARE(sent.at(1).body, QByteArray("{\n    \"platelist\": \"\",\n    \"platetype\": \"strong\"\n}\n"));
    // The two minute requests carry neither a content type nor the mobile agent; the three after
    // them carry the agent alone.
    for (int n : {2, 3}) {
        QVERIFY(!sent.at(n).hasHeader("content-type"));
        QVERIFY(sent.at(n).header("user-agent") != MOBILE_USER_AGENT);
    }
    for (int n : {4, 5, 6}) {
        QVERIFY(!sent.at(n).hasHeader("content-type"));
        QCOMPARE(sent.at(n).header("user-agent"), MOBILE_USER_AGENT);
    }
    const Figures f = got.at(0);
    // The live series replaces the review's strength.
    QCOMPARE(f.strong, QStringLiteral("62"));
    QCOMPARE(f.ycln, QStringLiteral("11000亿(10.00%,增量1000亿)"));
    QCOMPARE(f.sz, 2345);
    QCOMPARE(f.xd, 2500);
    QCOMPARE(f.zt, 45);
    QCOMPARE(f.dt, 3);
    QCOMPARE(f.zb, 3);
    // 12345 + 2 = 12347, while adding first and cutting afterwards would give 12348.
    QCOMPARE(f.liangNeng, 12347); // 12345.99 and 2.5, each truncated
    QCOMPARE(f.bxzj, 0LL);
    QCOMPARE(f.fbl, 77.5);
    QVERIFY(!f.failed);
}

void TestQiangDu::historyRunSendsFiveRequestsInOrder()
{
    routeHistory();
    const QList<Figures> got = runWorker({{"2024-03-15", false}});
    QCOMPARE(got.size(), 1);
    // The last target has no day in it: the rate list is fetched whole and the row for 2024-03-15
    // is looked up in the reply.
    QCOMPARE(targets(), (QStringList{
        "GET /w1/api/index.php?a=DiskReview&c=HisHomeDingPan&PhoneOSNew=1&Day=2024-03-15",
        "GET /w1/api/index.php?a=HisZhangFuDetail&c=HisHomeDingPan&PhoneOSNew=1&Day=2024-03-15",
        "GET /api/pool/detail?pool_name=limit_up_broken&date=2024-03-15",
        "GET /w1/api/index.php?a=MarketSCLN&c=HisHomeDingPan&PhoneOSNew=1&Date=2024-03-15&Type=0&",
        "GET /w1/api/index.php?a=RiseFallAnalysis&st=10000&c=HisHomeDingPan&PhoneOSNew=1&Index=0&"}));
    const QList<RecordedRequest> sent = service.requests();
    for (int n : {0, 1})
        QCOMPARE(sent.at(n).header("content-type"), QByteArray("application/json"));
    for (int n : {2, 3, 4})
        QVERIFY(!sent.at(n).hasHeader("content-type"));
    for (int n = 0; n < 5; ++n)
        QCOMPARE(sent.at(n).header("user-agent"), MOBILE_USER_AGENT);
    const Figures f = got.at(0);
    QCOMPARE(f.strong, QStringLiteral("41"));
    QCOMPARE(f.ycln, QStringLiteral("9876亿(缩量)"));
    QCOMPARE(f.sz, 1234);
    QCOMPARE(f.xd, 3900);
    QCOMPARE(f.zt, 55);
    QCOMPARE(f.dt, 12);
    QCOMPARE(f.zb, 2);
    // A history run takes this figure ready from the detail reply and sends no index requests.
    QCOMPARE(f.liangNeng, 98765);
    QCOMPARE(f.fbl, 75.0);
    QVERIFY(!f.failed);
}

void TestQiangDu::firstRunWithEveryServiceFailing()
{
    // The body carries a believable strength of 99 and one pool entry, so a worker that read
    // bodies in spite of status 500 would be caught. Empty keys match any request to the path.
    for (const QString &path : {vrn::PATH, STRONG, MINUTES, POOL, CHART})
        service.route(path, {}, "{\"info\":{\"strong\":\"99\"},\"data\":[{}]}", 500);
    for (const bool live : {false, true}) {
        service.clearRequests();
        // Each pass creates a new worker, so no figure of an earlier run can hide a missing one.
        const QList<Figures> got = runWorker({{"2024-03-15", live}});
        QCOMPARE(got.size(), 1);
        const Figures f = got.at(0);
        // A failed request does not stop the run; the remaining ones are still sent.
        QCOMPARE(service.requests().size(), live ? 7 : 5);
        // The live run turns the missing series into "0", while the history run leaves the text
        // empty.
        QCOMPARE(f.strong, live ? QStringLiteral("0") : QString());
        QCOMPARE(f.ycln, QString());
        QCOMPARE(f.sz + f.xd + f.zt + f.dt + f.zb + f.liangNeng, 0);
        QCOMPARE(f.bxzj, 0LL);
        QCOMPARE(f.fbl, 0.0);
        QVERIFY(f.failed);
    }
}

void TestQiangDu::failedStrengthPostStillSumsTheIndices()
{
    // Routes with equal keys: the first one answers.
    service.route(STRONG, {}, "busy", 503, "text/plain");
    routeLive();
    const QList<Figures> got = runWorker({{"2024-05-17", true}});
    QCOMPARE(got.size(), 1);
    QCOMPARE(service.requestsTo(MINUTES).size(), 2);
    // DiskReview was answered, yet its strength is not kept: the failed post sets the strength to
    // "0" and the four counts to 0. The index volume comes from other requests and is still
    // summed.
    QCOMPARE(got.at(0).strong, QStringLiteral("0"));
    QCOMPARE(got.at(0).sz + got.at(0).xd + got.at(0).zt + got.at(0).dt, 0);
    QCOMPARE(got.at(0).liangNeng, 12347);
    QVERIFY(got.at(0).failed);
}

void TestQiangDu::figuresNotDeliveredKeepTheirValue()
{
    // The second day has no row in the rise-fall list; the live chart header is too short; the live pool fails.
    // Routes with equal keys: the first one answers.
    service.route(CHART, {{"chart_key", "turnover_minute"}}, "{\"data\":{\"charts\":{\"header\":[{},{},{}]}}}");
    // This route also matches dated requests, but those go to the routes that name the date, as
    // more keys win. It therefore fails the live start alone.
    service.route(POOL, {{"pool_name", "limit_up_broken"}}, "", 500);
    service.route(POOL, {{"pool_name", "limit_up_broken"}, {"date", "2024-03-18"}}, "{\"data\":[{}]}");
    routeHistory();
    routeLive();
    // The three starts share one worker, because the test is about what a start leaves for the
    // next.
    const QList<Figures> got = runWorker({{"2024-03-15", false}, {"2024-03-18", false}, {"2024-05-17", true}});
    QCOMPARE(got.size(), 3);
    QCOMPARE(got.at(0).fbl, 75.0);
    // No row for this day in the list, so the 75.0 of the first start remains.
    QCOMPARE(got.at(1).fbl, 75.0);
    // The pool entry is an empty object; an entry without a name still counts as one.
    QCOMPARE(got.at(1).zb, 1);
    // The forecast text stems from the history starts, since the live chart gave none.
    QCOMPARE(got.at(2).ycln, QStringLiteral("9876亿(缩量)"));
    QCOMPARE(got.at(2).zb, 1);
    QVERIFY(got.at(2).failed);
    // The live rate was delivered and replaces the 75.0, so keeping old values is decided figure
    // by figure.
    QCOMPARE(got.at(2).fbl, 77.5);
}

void TestQiangDu::historyDateThatIsNoDateIsNotSent()
{
    routeHistory();
    // Put into a target, this text would add a parameter. No request is sent, and the run still
    // finishes, marked as failed.
    const QList<Figures> got = runWorker({{"2024-03-15&Type=9", false}});
    QCOMPARE(got.size(), 1);
    QVERIFY(service.requests().isEmpty());
    QVERIFY(got.at(0).failed);
}

void TestQiangDu::scoreIsAnIntegerText_data()
{
    QTest::addColumn<QByteArray>("strong");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << QByteArray("\"41\"") << "41";
    QTest::newRow("number") << QByteArray("41") << "41";
    // A fraction is rounded, not cut: 41.6 gives 42.
    QTest::newRow("fraction") << QByteArray("41.6") << "42";
    QTest::newRow("inf") << QByteArray("\"inf\"") << "0";
    QTest::newRow("nan") << QByteArray("\"nan\"") << "0";
    // 1e400 lies beyond the range of a double and 1e300 beyond that of an integer; both read as 0.
    QTest::newRow("1e400 as text") << QByteArray("\"1e400\"") << "0";
    QTest::newRow("1e300") << QByteArray("1e300") << "0";
    QTest::newRow("abc") << QByteArray("\"abc\"") << "0";
    // An empty cell stands for a reply without the key, which gives an empty text and not "0".
    QTest::newRow("missing") << QByteArray() << "";
}

void TestQiangDu::scoreIsAnIntegerText()
{
    QFETCH(QByteArray, strong);
    QFETCH(QString, shown);
    routeHistory();
    // Routes with equal keys: the first one answers.
    service.clearRoutes();
    // The value is put in raw, so the quotes in the table decide whether it goes out as text or as
    // a number.
    const QByteArray info = strong.isEmpty() ? QByteArray("{}") : "{\"strong\":" + strong + "}";
    // Has to precede the routeHistory below, which adds a route with the same keys.
    service.route(vrn::PATH, {{"a", "DiskReview"}, {"c", "HisHomeDingPan"}}, "{\"info\":" + info + "}");
    routeHistory();
    const QList<Figures> got = runWorker({{"2024-03-15", false}});
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.at(0).strong, shown);
}

void TestQiangDu::figuresOfAnotherTypeFailTheRun_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("keys"); // those of the good route it stands for, key and value in turn
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("failed");
    const QString app = vrn::PATH;
    // The same value reads as "0" in scoreIsAnIntegerText; here the run must also be reported as
    // failed.
    QTest::newRow("strength past any figure") << false << app << QStringList{"a", "DiskReview", "c", "HisHomeDingPan"}
                                              << QByteArray(R"({"info":{"strong":1e300}})") << true;
    QTest::newRow("counts that spell no number")
        << false << app << QStringList{"a", "HisZhangFuDetail"}
        << QByteArray(R"({"info":{"SZJS":"abc","XDJS":"abc","SJZT":"abc","SJDT":"abc","qscln":"abc"}})") << true;
    // One unreadable count among good ones does not fail the run, while the row above, with no
    // readable count, does.
    QTest::newRow("one count among figures")
        << false << app << QStringList{"a", "HisZhangFuDetail"}
        << QByteArray(R"({"info":{"SZJS":"--","XDJS":3900,"SJZT":55,"SJDT":12,"qscln":98765}})") << false;
    QTest::newRow("broken boards of no name")
        << false << POOL << QStringList{"pool_name", "limit_up_broken", "date", "2024-03-15"}
        << QByteArray(R"({"data":[{"stock_chi_name":1e300},{"stock_chi_name":7}]})") << true;
    QTest::newRow("forecast that is no text") << false << app << QStringList{"a", "MarketSCLN"}
                                              << QByteArray(R"({"info":{"yclnstr":1e300}})") << true;
    // The date in the seventh place is a number where the parser expects a text, so no row matches
    // the day.
    QTest::newRow("seal rows of no date") << false << app << QStringList{"a", "RiseFallAnalysis", "c", "HisHomeDingPan"}
                                          << QByteArray(R"({"info":[[0,0,0,0,30,0,20240315]]})") << true;
    QTest::newRow("live series that spell no number")
        << true << STRONG << QStringList()
        << QByteArray(R"({"qxlive":{"series":{"SZ":["abc"],"XD":["abc"],"ZT":["abc"],"DT":["abc"],"QX":["abc"]}}})")
        << true;
    // One spoiled index is enough to fail the run, although the other still answers from its
    // fixture.
    QTest::newRow("a minute that is no text") << true << MINUTES << QStringList{"code", "sh000001"}
                                              << QByteArray(R"({"data":{"sh000001":{"data":{"data":[1e300]}}}})") << true;
    QTest::newRow("chart figures that spell no number")
        << true << CHART << QStringList{"chart_key", "turnover_minute"}
        << QByteArray(R"({"data":{"charts":{"header":[{"val":"abc"},{"val":"abc"},{"val":"abc"},{"val":"abc"}]}}})")
        << true;
    // The parser accepts such a value and gives 100.0, yet the run counts as failed.
    QTest::newRow("live seal rate that spells no number")
        << true << app << QStringList{"a", "RiseFallAnalysis", "c", "HomeDingPan"}
        << QByteArray(R"({"info":[[0,0,0,0,"abc"]]})") << true;
}

void TestQiangDu::figuresOfAnotherTypeFailTheRun()
{
    QFETCH(bool, live);
    QFETCH(QString, path);
    QFETCH(QStringList, keys);
    QFETCH(QByteArray, reply);
    QFETCH(bool, failed);
    int notices = 0;
    // Clears the throttle so that a notice from an earlier row cannot hold back the one counted
    // here.
    FailureNotifier::resetThrottle();
    FailureNotifier::setPresenter([&notices](const QString &, int) { ++notices; });
    QMap<QString, QString> routeKeys;
    // Takes the list two by two, so "a", "DiskReview" becomes the key a with that value. The bound
    // i + 1 leaves out a last key without a value.
    for (int i = 0; i + 1 < keys.size(); i += 2)
        routeKeys.insert(keys.at(i), keys.at(i + 1));
    // Routes with equal keys: the first one answers.
    service.route(path, routeKeys, reply);
    // The remaining requests get good fixtures, so a failure can come from the replaced reply
    // alone.
    live ? routeLive() : routeHistory();
    const QList<Figures> got = runWorker({{"2024-03-15", live}});
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.at(0).failed, failed);
    // A failed run gives one notice, however many values in the reply were unreadable.
    QTRY_COMPARE(notices, failed ? 1 : 0);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

QTEST_MAIN(TestQiangDu)
#include "tst_qiangdu.moc"
